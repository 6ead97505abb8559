// The browser version played through in headless Chromium on a phone's screen: the page loads, the
// first-run tutorial is played by touch as its scenario script plays it, the save outlives a reload, a
// closed tab and a full storage, the game starts offline from its cache and updates to a new build, a
// second tab neither plays nor writes until the game moves to it, the save goes out and comes back in,
// the back gesture and Quit behave as on a phone; then the figures. One PASS or FAIL line per step,
// exit 1 on any failure.
//
//   node tests/web/browser_test.mjs [--dir DIR] [--port N] [--out DIR]
//
// Needs the browser build in build/web (./run web --no-serve) and Debian's chromium (VX_CHROMIUM names
// another binary). puppeteer-core is installed into build/web-test on first use.
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import { createRequire } from 'node:module';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import zlib from 'node:zlib';

import { startServer } from './serve.mjs';

const HERE = path.dirname(fileURLToPath(import.meta.url));
const ROOT = path.resolve(HERE, '..', '..');

// ---------------------------------------------------------------------------------------------------
// Options and set-up.

let webDir = path.join(ROOT, 'build', 'web');
let outDir = path.join(ROOT, 'build', 'web-test');
let port = 0;
{
  const args = process.argv.slice(2);
  for (let i = 0; i < args.length; i++) {
    const a = args[i];
    const value = () => {
      if (i + 1 >= args.length) usage(`${a} needs a value`);
      return args[++i];
    };
    if (a === '--dir') webDir = path.resolve(value());
    else if (a === '--out') outDir = path.resolve(value());
    else if (a === '--port') port = Number(value());
    else if (a === '--help' || a === '-h') usage();
    else usage(`unknown argument ${a}`);
  }
}

function usage(message) {
  if (message) console.error(message);
  console.error('usage: node tests/web/browser_test.mjs [--dir DIR] [--port N] [--out DIR]');
  process.exit(2);
}

for (const f of ['index.html', 'shell.js', 'sw.js', 'vantorix.js', 'vantorix.wasm', 'vantorix.data', 'version.txt']) {
  if (!fs.existsSync(path.join(webDir, f))) {
    console.error(`${webDir} has no ${f}: build the browser version first (./run web --no-serve)`);
    process.exit(1);
  }
}
fs.mkdirSync(outDir, { recursive: true });

function loadPuppeteer() {
  const require = createRequire(path.join(outDir, 'package.json'));
  try {
    return require('puppeteer-core');
  } catch (e) {
    // Installed here, never globally; the version is the one tests/web/package.json pins.
    fs.copyFileSync(path.join(HERE, 'package.json'), path.join(outDir, 'package.json'));
    execFileSync('npm', ['install', '--prefix', outDir, '--no-audit', '--no-fund', '--no-package-lock',
                         '--loglevel=error'], { stdio: 'inherit' });
    return require('puppeteer-core');
  }
}

function findChromium() {
  if (process.env.VX_CHROMIUM) return process.env.VX_CHROMIUM;
  try {
    return execFileSync('sh', ['-c', 'command -v chromium || command -v chromium-browser'], { encoding: 'utf8' }).trim();
  } catch (e) {
    console.error('No chromium found: install Debian\'s chromium, or name the binary in VX_CHROMIUM');
    process.exit(1);
  }
}

const puppeteer = loadPuppeteer();
const PHONE = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };

// ---------------------------------------------------------------------------------------------------
// The steps: each prints PASS or FAIL; a step whose prerequisite failed is skipped (and says which).

const outcome = new Map();
let passed = 0, failed = 0, skipped = 0;

async function step(name, needs, fn) {
  const missing = needs.filter((n) => outcome.get(n) !== true);
  if (missing.length) {
    skipped++;
    outcome.set(name, false);
    console.log(`SKIP ${name} (needs: ${missing.join(', ')})`);
    return;
  }
  const t0 = Date.now();
  try {
    await fn();
    passed++;
    outcome.set(name, true);
    console.log(`PASS ${name} (${((Date.now() - t0) / 1000).toFixed(1)} s)`);
  } catch (e) {
    failed++;
    outcome.set(name, false);
    console.log(`FAIL ${name}: ${e && e.message ? e.message : e}`);
    // What the phone showed then.
    if (page && !page.isClosed()) await screenshot(page, `failed-${passed + failed + skipped}.png`).catch(() => {});
  }
}

function check(condition, what) {
  if (!condition) throw new Error(what);
}

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// ---------------------------------------------------------------------------------------------------
// The browser and its pages.

const profileDir = fs.mkdtempSync(path.join(outDir, 'profile-'));
const launchArgs = [
  '--headless=new',
  '--use-angle=swiftshader', '--enable-unsafe-swiftshader',   // WebGL without a GPU
  '--disable-quic', '--no-first-run', '--no-default-browser-check',
  '--disable-dev-shm-usage',  // a container's small shared memory is no limit
  '--disable-background-networking', '--disable-component-update', '--disable-sync',
  '--disable-features=Translate,MediaRouter,OptimizationHints',
  '--autoplay-policy=user-gesture-required',
  '--disable-renderer-backgrounding', '--disable-background-timer-throttling',
  '--disable-backgrounding-occluded-windows',
  `--user-data-dir=${profileDir}`,
];
if (process.getuid && process.getuid() === 0) launchArgs.push('--no-sandbox');

const browser = await puppeteer.launch({
  executablePath: findChromium(),
  headless: true,
  args: launchArgs,
  ignoreDefaultArgs: ['--disable-extensions', '--enable-automation'],
  defaultViewport: null,
  protocolTimeout: 240000,
});

let server = await startServer({ dir: webDir, port, host: '127.0.0.1' });
port = server.port;
const ORIGIN = `http://127.0.0.1:${port}`;
const URL0 = `${ORIGIN}/`;

// Everything a page did that the checks look at afterwards.
const pageErrors = [];
const cspViolations = [];

async function newPage(context = browser.defaultBrowserContext(), label = 'page') {
  const page = await context.newPage();
  await page.setViewport(PHONE);
  page.vxRequests = [];
  page.on('request', (r) => page.vxRequests.push(r.url()));
  page.on('pageerror', (e) => pageErrors.push(`${label}: ${e.message}`));
  page.on('console', (m) => {
    const t = m.text();
    if (/Content Security Policy/i.test(t)) cspViolations.push(`${label}: ${t}`);
  });
  page.cdp = await page.createCDPSession();
  return page;
}

// What a page shows, for the failure messages.
async function describe(page) {
  try {
    return await page.evaluate(() => {
      const shown = [...document.querySelectorAll('.screen')].filter((e) => !e.hidden).map((e) => e.innerText.replace(/\s+/g, ' ').trim());
      const banner = document.getElementById('banner');
      return ` [state ${window.vx ? vx.state : 'none'}${shown.length ? '; shows "' + shown.join(' | ') + '"' : ''}` +
             `${banner && !banner.hidden ? '; banner "' + banner.textContent + '"' : ''}]`;
    });
  } catch (e) {
    return ` [page unreadable: ${e.message}]`;
  }
}

async function until(page, what, fn, arg, timeout = 30000) {
  try {
    const handle = await page.waitForFunction(fn, { timeout, polling: 100 }, arg);
    return await handle.jsonValue();
  } catch (e) {
    throw new Error(`${what}: not within ${timeout / 1000} s${await describe(page)}`);
  }
}

const isActive = (p) => {
  const r = window.vx && vx.state === 'running' ? vx.rect(p) : null;
  return !!(r && r.active);
};

async function active(page, p) {
  return page.evaluate(isActive, p);
}

async function waitActive(page, p, timeout = 30000) {
  await until(page, `${p} active`, isActive, p, timeout);
}

async function expectActive(page, p) {
  check(await active(page, p), `${p} is not active${await describe(page)}`);
}

async function expectInactive(page, p) {
  check(!(await active(page, p)), `${p} is active`);
}

async function pref(page, key) {
  return page.evaluate((k) => vx.pref(k), key);
}

async function waitPref(page, key, value, timeout = 15000) {
  await until(page, `${key} = ${value}`, ([k, v]) => window.vx && vx.state === 'running' && vx.pref(k) === v, [key, value], timeout);
}

async function expectPref(page, key, value) {
  const got = await pref(page, key);
  check(got === value, `${key}: expected "${value}", got "${got}"`);
}

const KEYS = ['Key_Vantorix_GoldNumber', 'Key_Vantorix_JewelNumber', 'Key_Vantorix_MergeInfo',
              'Key_Corvane_GuideStatue', 'Key_Corvane_FastBuyTimes'];

// The prefs at a moment when everything committed is stored (so a reload must find at least these).
async function durablePrefs(page) {
  return until(page, 'the save stored', (keys) => {
    if (!window.vx || vx.state !== 'running' || !vx.durable()) return null;
    return Object.fromEntries(keys.map((k) => [k, vx.pref(k)]));
  }, KEYS, 30000);
}

// The game's own pop-ups that come by themselves (a new plane's card, a hint, a prize, the time away):
// each answered as a player would, so that the next step finds the main screen free.
const POPUPS = [
  ['UnLockTip', 'UnLockTip/Panel/CollectButton'],
  ['GuideHintTip', 'GuideHintTip/Panel/SureButton'],
  ['AwardTip', 'AwardTip/Panel/CloseButton'],
  ['OffLineDlg', 'OffLineDlg/Panel/CollectButton'],
];
async function clearPopups(page) {
  for (let round = 0; round < 6; round++) {
    let found = false;
    for (const [dialog, button] of POPUPS) {
      if (!(await active(page, dialog))) continue;
      found = true;
      await sleep(800);  // its opening animation
      await tapAway(page, button, dialog);
      await sleep(500);
    }
    if (!found) return;
  }
}

// Brings the game back to this tab after a step that left it elsewhere or stopped.
async function ensurePlaying(page) {
  const state = await page.evaluate(() => (window.vx ? vx.state : null)).catch(() => null);
  if (state === 'running') {
    // A menu of the page's own left open by a step that failed.
    if (await page.$eval('#save-menu', (m) => !m.hidden).catch(() => false)) await page.click('#save-close');
    return;
  }
  await page.bringToFront();
  if (state === 'elsewhere' && await page.$eval('#message-button', (b) => !b.hidden).catch(() => false)) {
    await tapElement(page, '#message-button');
  } else {
    await page.reload({ waitUntil: 'domcontentloaded' });
  }
  await waitMain(page);
}

// One player action that changes the save: a buy while the board has room, else a merge of two planes
// of a level. Resolves with the stored prefs after it.
async function oneAction(page) {
  await clearPopups(page);
  const before = await durablePrefs(page);
  // The live board decides: a free crate may have landed since the stored copy was read.
  const liveBoard = await pref(page, 'Key_Vantorix_MergeInfo');
  const board = liveBoard.split(';').filter((x) => x !== '').map(Number);
  if (board.includes(0)) {
    await tap(page, 'BuyPanel/BuyButton');
    const times = String(Number(before.Key_Corvane_FastBuyTimes || '0') + 1);
    await waitPref(page, 'Key_Corvane_FastBuyTimes', times).catch(async (e) => {
      // What the game held when the tap went unanswered, for whoever reads the failure.
      const now = async (k) => `${k.replace('Key_', '')} "${await pref(page, k)}"`;
      const held = await Promise.all(['Key_Corvane_FastBuyTimes', 'Key_Vantorix_MergeInfo',
        'Key_Vantorix_GoldNumber', 'Key_Corvane_GuideStatue'].map(now));
      throw new Error(`${e.message}; board before the tap ${board.join(';')}; now ${held.join(', ')}`);
    });
  } else {
    let from = -1, to = -1;
    for (let i = 0; i < board.length && from < 0; i++)
      for (let j = i + 1; j < board.length; j++)
        if (board[i] === board[j]) { to = i; from = j; break; }
    check(from >= 0, `the board ${liveBoard} is full with nothing to merge`);
    await drag(page, `Board/Slot${from}`, `Board/Slot${to}`);
    await until(page, 'the merge stored', (v) => vx.pref('Key_Vantorix_MergeInfo') !== v, liveBoard, 15000);
  }
  // What the action sets off (a new level's celebration, the card of a new plane) settles first.
  await sleep(2500);
  await clearPopups(page);
  const after = await durablePrefs(page);
  check(after.Key_Vantorix_MergeInfo !== before.Key_Vantorix_MergeInfo, `the board did not change: ${after.Key_Vantorix_MergeInfo}`);
  return { before, after };
}

// Two of the page's frames (the game reads input once a frame).
async function frames(page, n = 2) {
  await page.evaluate((count) => new Promise((resolve) => {
    let left = count;
    const tick = () => (--left <= 0 ? resolve() : requestAnimationFrame(tick));
    requestAnimationFrame(tick);
    setTimeout(resolve, 2000);  // a hidden page has no frames
  }), n);
}

async function centre(page, p) {
  const c = await page.evaluate((q) => (window.vx ? vx.center(q) : null), p);
  check(c && c.active, `${p} is not on screen to touch${await describe(page)}`);
  return c;
}

const touch = (page, type, pts) => page.cdp.send('Input.dispatchTouchEvent', {
  type, touchPoints: pts.map((pt) => ({ x: pt.x, y: pt.y, id: 1, radiusX: 4, radiusY: 4, force: 1 })),
});

// A finger's tap, press, lift and drag, as the scenario scripts' tap, press, release and drag.
async function tap(page, p) {
  const c = await centre(page, p);
  await touch(page, 'touchStart', [c]);
  await frames(page);
  await touch(page, 'touchEnd', []);
  await frames(page);
}
let held = null;
async function press(page, p) {
  held = await centre(page, p);
  await touch(page, 'touchStart', [held]);
  await frames(page);
}
async function release(page) {
  await touch(page, 'touchEnd', []);
  held = null;
  await frames(page);
}
async function drag(page, from, to) {
  const a = await centre(page, from), b = await centre(page, to);
  await touch(page, 'touchStart', [a]);
  await frames(page, 1);
  for (let i = 1; i <= 12; i++) {
    const k = i / 12;
    await touch(page, 'touchMove', [{ x: a.x + (b.x - a.x) * k, y: a.y + (b.y - a.y) * k }]);
    await frames(page, 1);
  }
  await touch(page, 'touchEnd', []);
  await frames(page);
}

// Taps `button` until `dialog` has gone, as a player taps again a button that was still opening.
async function tapAway(page, button, dialog, tries = 4) {
  for (let i = 0; i < tries; i++) {
    if (!(await active(page, dialog))) return;
    if (await active(page, button)) await tap(page, button);
    try {
      await until(page, `${dialog} closed`, (p) => { const r = vx.rect(p); return !(r && r.active); }, dialog, 4000);
      return;
    } catch (e) {
      // still there: again
    }
  }
  throw new Error(`${dialog} stays open after ${tries} taps on ${button}${await describe(page)}`);
}

// A finger on a page element (the page's own buttons).
async function tapElement(page, selector) {
  const box = await page.$eval(selector, (e) => {
    const r = e.getBoundingClientRect();
    return { x: r.left + r.width / 2, y: r.top + r.height / 2, shown: r.width > 0 && r.height > 0 };
  });
  check(box.shown, `${selector} is not shown${await describe(page)}`);
  await touch(page, 'touchStart', [box]);
  await touch(page, 'touchEnd', []);
}

async function screenshot(page, file) {
  await page.screenshot({ path: path.join(outDir, file) });
}

// A file of the save as the page keeps it in IndexedDB: written when `text` is given, else read (as text,
// or null when there is none).
async function storedFile(page, name, text) {
  return page.evaluate((name, text) => new Promise((resolve, reject) => {
    const req = indexedDB.open('vantorix', 1);
    req.onupgradeneeded = () => req.result.createObjectStore('save-files');
    req.onerror = () => reject(req.error);
    req.onsuccess = () => {
      const db = req.result;
      const tx = db.transaction('save-files', text === undefined ? 'readonly' : 'readwrite');
      const store = tx.objectStore('save-files');
      let got = null;
      if (text === undefined) {
        const r = store.get(name);
        r.onsuccess = () => { got = r.result ? new TextDecoder().decode(r.result) : null; };
      } else {
        store.put(new TextEncoder().encode(text), name);
      }
      tx.oncomplete = () => { db.close(); resolve(got); };
      tx.onerror = () => reject(tx.error);
    };
  }), name, text);
}

async function waitMain(page, timeout = 90000) {
  await until(page, 'the game running', () => window.vx && vx.ready(), null, timeout);
  await waitActive(page, 'MainWindow', timeout);
  return page.evaluate(() => vx.firstFrameAt);
}

async function open(page, url = URL0) {
  await page.goto(url, { waitUntil: 'domcontentloaded', timeout: 60000 });
}

async function shownText(page) {
  return page.evaluate(() => [...document.querySelectorAll('.screen')].filter((e) => !e.hidden)
    .map((e) => e.innerText.replace(/\s+/g, ' ').trim()).join(' | '));
}

const gameRequests = (page) => page.vxRequests.filter((u) => /\/vantorix\.(js|wasm|data)(\?|$)/.test(u));

// ---------------------------------------------------------------------------------------------------
// The run.

const figures = { build: fs.readFileSync(path.join(webDir, 'version.txt'), 'utf8').trim() };
let page = await newPage(browser.defaultBrowserContext(), 'tab 1');

try {
  await step('load: the page reaches the main screen', [], async () => {
    await open(page);
    const at = await waitMain(page, 120000);
    check(typeof at === 'number' && at > 0, `no first-frame time (${at})`);
    figures.firstFrameMs = Math.round(at);
    check(await page.evaluate(() => vx.state === 'running'), 'state is not running');
    check(!(await page.evaluate(() => !document.getElementById('loading').hidden)), 'the loading screen still shows');
  });

  await step('page: the canvas fills the phone\'s screen, nothing scrolls, the save button clears the game', ['load: the page reaches the main screen'], async () => {
    const m = await page.evaluate(() => {
      const c = document.getElementById('canvas').getBoundingClientRect();
      const s = document.scrollingElement;
      const b = document.getElementById('save-button');
      const br = b.getBoundingClientRect();
      return { c: { x: c.left, y: c.top, w: c.width, h: c.height }, vw: innerWidth, vh: innerHeight,
               sw: s.scrollWidth, sh: s.scrollHeight, button: b.hidden ? null : { x: br.left, y: br.top, w: br.width, h: br.height },
               viewport: document.querySelector('meta[name=viewport]').content,
               touchAction: getComputedStyle(document.getElementById('canvas')).touchAction };
    });
    check(Math.abs(m.c.w - m.vw) < 1 && Math.abs(m.c.h - m.vh) < 1 && m.c.x === 0 && m.c.y === 0,
          `canvas ${JSON.stringify(m.c)} on a ${m.vw}x${m.vh} viewport`);
    check(m.sw <= m.vw && m.sh <= m.vh, `the page scrolls: ${m.sw}x${m.sh} in ${m.vw}x${m.vh}`);
    check(m.touchAction === 'none', `canvas touch-action ${m.touchAction}`);
    check(/user-scalable=no/.test(m.viewport) && /viewport-fit=cover/.test(m.viewport), `viewport meta: ${m.viewport}`);
    check(m.button, 'no save button');
    // The save button keeps off the game's buttons on a tall phone (in the bar under the picture), on a
    // screen of the game's own shape (a thin tab at the bottom edge) and on a wide one (in a side bar).
    const overlaps = (a, b) => a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
    for (const [w, h, outside] of [[390, 844, true], [360, 640, false], [820, 600, true]]) {
      await page.setViewport({ ...PHONE, width: w, height: h });
      await sleep(800);
      await frames(page, 3);
      const b = await page.$eval('#save-button', (e) => { const r = e.getBoundingClientRect(); return { x: r.left, y: r.top, w: r.width, h: r.height }; });
      const game = await page.evaluate(() => vx.rect('MainWindow'));
      check(game && Math.abs(game.w / game.h - 9 / 16) < 0.02, `on ${w}x${h} the game is ${JSON.stringify(game)}`);
      check(b.x >= 0 && b.y >= 0 && b.x + b.w <= w && b.y + b.h <= h, `on ${w}x${h} the save button is off screen: ${JSON.stringify(b)}`);
      if (outside) check(!overlaps(b, game), `on ${w}x${h} the save button ${JSON.stringify(b)} lies on the game ${JSON.stringify(game)}`);
      for (const p of ['TopBar/SettingsButton', 'TopBar/GoldPill', 'BuyPanel/BuyButton', 'BuyPanel/ShopButton', 'BuyPanel/Trash', 'Stand/BattleButton']) {
        const r = await page.evaluate((q) => vx.rect(q), p);
        if (r && r.active) check(!overlaps(b, r), `on ${w}x${h} the save button covers ${p}`);
      }
      if (w === 820) await screenshot(page, 'wide_screen.png');
    }
    await page.setViewport(PHONE);
    await sleep(800);
  });

  await step('manifest and icons: an installable portrait app with the icons it names', ['load: the page reaches the main screen'], async () => {
    const m = await page.evaluate(async () => (await fetch('manifest.webmanifest')).json());
    check(m.name === 'Vantorix' && m.short_name === 'Vantorix' && m.display === 'fullscreen' && m.orientation === 'portrait' &&
          m.start_url === '.' && m.scope === '.' && /^#0e2846$/i.test(m.background_color) && /^#0e2846$/i.test(m.theme_color),
          `manifest: ${JSON.stringify(m)}`);
    const icons = [...m.icons, { src: 'icons/apple-touch-icon-180.png', sizes: '180x180', purpose: 'apple' }];
    check(icons.some((i) => i.purpose === 'maskable' && i.sizes === '512x512'), 'no maskable 512 icon');
    for (const icon of icons) {
      const png = fs.readFileSync(path.join(webDir, icon.src));
      check(png.subarray(1, 4).toString() === 'PNG', `${icon.src} is no PNG`);
      const w = png.readUInt32BE(16), h = png.readUInt32BE(20);
      check(`${w}x${h}` === icon.sizes, `${icon.src} is ${w}x${h}, the manifest says ${icon.sizes}`);
      // The top-left pixel: clear around an "any" icon's rounded tile, the game's navy where the launcher
      // or the phone cuts the shape itself.
      const idat = [];
      for (let at = 8; at < png.length;) {
        const len = png.readUInt32BE(at), type = png.subarray(at + 4, at + 8).toString();
        if (type === 'IDAT') idat.push(png.subarray(at + 8, at + 8 + len));
        at += 12 + len;
      }
      const raw = zlib.inflateSync(Buffer.concat(idat));
      const alpha = raw[4];
      if (icon.purpose === 'any') check(alpha === 0, `${icon.src}: its corner is not clear (alpha ${alpha})`);
      else check(alpha === 255, `${icon.src}: its corner is not opaque (alpha ${alpha})`);
    }
    const links = await page.evaluate(() => ({
      manifest: document.querySelector('link[rel=manifest]')?.getAttribute('href'),
      apple: document.querySelector('link[rel=apple-touch-icon]')?.getAttribute('href'),
      theme: document.querySelector('meta[name=theme-color]')?.content,
    }));
    check(links.manifest === 'manifest.webmanifest' && links.apple === 'icons/apple-touch-icon-180.png' && /#0e2846/i.test(links.theme),
          `the page's links: ${JSON.stringify(links)}`);
  });

  // The scenario tests/scenarios/tutorial_first_run.txt, by touch.
  await step('tutorial: the first run played by touch, as its scenario plays it', ['load: the page reaches the main screen'], async () => {
    await waitActive(page, 'GuidanceTip', 30000);
    await expectActive(page, 'GuidanceTip/Guide1');
    await expectActive(page, 'GuidanceTip/Hand');
    await sleep(1500);  // the hand's first sweep
    await screenshot(page, 'tutorial_step1.png');
    // Off the lifted button the cover takes the taps.
    await tap(page, 'TopBar/KeyPill');
    await sleep(1000);
    await expectInactive(page, 'KeyContainerTip');
    await tap(page, 'BuyPanel/BuyButton');
    await sleep(1000);
    await expectPref(page, 'Key_Vantorix_MergeInfo', '1;0;0;0;');
    await expectActive(page, 'GuidanceTip/Guide1');
    await tap(page, 'Stand/BattleButton');
    await waitPref(page, 'Key_Corvane_GuideStatue', '2');
    await waitActive(page, 'PlayWindow');
    await until(page, 'the tutorial cover gone', (p) => { const r = vx.rect(p); return !(r && r.active); }, 'GuidanceTip', 10000);
    // The battle: the finger stays down until the fight ends, sweeping the craft from side to side as a
    // player does (the scenario's fixed seed is not the browser's, so the craft must meet the viruses).
    await press(page, 'PlayWindow/Pause');
    const field = await page.evaluate(() => vx.rect('PlayWindow'));
    const endOf = () => ['ReviveDlg', 'SuccessDlg', 'DefeateDlg'].find((p) => { const r = vx.rect(p); return r && r.active; }) || null;
    let end = null, shot = false;
    const t0 = Date.now();
    for (let i = 0; !end && Date.now() - t0 < 300000; i++) {
      const x = field.x + field.w * (0.5 + 0.38 * Math.sin(i / 25));
      await touch(page, 'touchMove', [{ x, y: held.y }]);
      await sleep(100);
      if (!shot && Date.now() - t0 > 4000) {
        await screenshot(page, 'battle.png');
        shot = true;
      }
      if (i % 5 === 0) end = await page.evaluate(endOf);
    }
    check(end, `the battle not over within 300 s${await describe(page)}`);
    await release(page);
    if (end === 'ReviveDlg') {
      await sleep(500);
      await tapAway(page, 'ReviveDlg/Panel/CloseButton', 'ReviveDlg');
      await waitActive(page, 'DefeateDlg', 15000);
    }
    if (end === 'ReviveDlg' || end === 'DefeateDlg') {
      await sleep(500);
      await tapAway(page, 'DefeateDlg/Panel/ReturnButton', 'DefeateDlg');
    } else {
      await waitActive(page, 'SuccessDlg/Panel/NormalAward/Card1', 15000);
      await tap(page, 'SuccessDlg/Panel/NormalAward/Card1');
      await waitActive(page, 'SuccessDlg/Panel/ReturnButton', 15000);
      await sleep(1500);
      await tapAway(page, 'SuccessDlg/Panel/ReturnButton', 'SuccessDlg');
    }
    figures.tutorialBattleEnd = end;
    await waitActive(page, 'MainWindow', 20000);
    await waitPref(page, 'Key_Corvane_GuideStatue', '3');
    await waitActive(page, 'GuidanceTip/Guide3');
    await expectInactive(page, 'GuidanceTip/Guide1');
    await expectActive(page, 'GuidanceTip/Hand');
    await sleep(1000);
    await screenshot(page, 'tutorial_step3.png');
    await tap(page, 'Board/Slot0');
    await sleep(500);
    await expectPref(page, 'Key_Corvane_GuideStatue', '3');
    await tap(page, 'BuyPanel/BuyButton');
    await waitPref(page, 'Key_Corvane_GuideStatue', '4');
    await expectPref(page, 'Key_Vantorix_MergeInfo', '1;1;0;0;');
    await waitActive(page, 'GuidanceTip/Guide4');
    await expectActive(page, 'GuidanceTip/Hand');
    await sleep(1200);  // the bought plane lands
    await screenshot(page, 'tutorial_step4.png');
    await drag(page, 'Board/Slot1', 'Board/Slot0');
    await waitPref(page, 'Key_Corvane_GuideStatue', '5');
    await expectPref(page, 'Key_Vantorix_MergeInfo', '2;0;0;0;');
    await until(page, 'the tutorial over', (p) => { const r = vx.rect(p); return !(r && r.active); }, 'GuidanceTip', 10000);
    // The merge made the first level-2 plane: its card comes up once the celebration is over.
    await waitActive(page, 'UnLockTip', 15000);
    await sleep(1000);
    await screenshot(page, 'new_plane.png');
    await tapAway(page, 'UnLockTip/Panel/CollectButton', 'UnLockTip');
    await sleep(1500);
    await clearPopups(page);
    await screenshot(page, 'main_screen.png');
  });

  await step('back gesture: closes the open dialog, the page stays', ['tutorial: the first run played by touch, as its scenario plays it'], async () => {
    await clearPopups(page);
    await tap(page, 'TopBar/SettingsButton');
    await waitActive(page, 'SettingDlg', 10000);
    const before = page.url();
    await page.evaluate(() => history.back());
    await until(page, 'the settings closed by back', (p) => { const r = vx.rect(p); return !(r && r.active); }, 'SettingDlg', 10000);
    await sleep(800);
    await expectInactive(page, 'ExitTip');
    await expectActive(page, 'MainWindow');
    check(page.url() === before, `the page moved to ${page.url()}`);
    check(await page.evaluate(() => vx.state === 'running'), 'the game stopped');
  });

  let snapshot = null;
  await step('reload: the coins and the board are as before', ['tutorial: the first run played by touch, as its scenario plays it'], async () => {
    snapshot = await durablePrefs(page);
    await page.reload({ waitUntil: 'domcontentloaded' });
    await waitMain(page);
    const after = Object.fromEntries(await Promise.all(KEYS.map(async (k) => [k, await pref(page, k)])));
    for (const k of ['Key_Vantorix_MergeInfo', 'Key_Corvane_GuideStatue', 'Key_Vantorix_JewelNumber', 'Key_Corvane_FastBuyTimes'])
      check(after[k] === snapshot[k], `${k}: "${snapshot[k]}" before the reload, "${after[k]}" after`);
    const g0 = Number(snapshot.Key_Vantorix_GoldNumber), g1 = Number(after.Key_Vantorix_GoldNumber);
    // The coins a purchase leaves are saved with it; the planes' income since then is saved with the next
    // action or when the page goes away, so up to a few seconds of it (a few coins) may be missing or added.
    check(Number.isFinite(g0) && Number.isFinite(g1) && Math.abs(g1 - g0) <= 200,
          `coins ${g0} before the reload, ${g1} after`);
    await expectInactive(page, 'GuidanceTip');
  });

  await step('closed tab: a buy stored, the tab closed, a new tab has it', ['tutorial: the first run played by touch, as its scenario plays it'], async () => {
    const { before, after: bought } = await oneAction(page);
    const times = bought.Key_Corvane_FastBuyTimes;
    check(times === String(Number(before.Key_Corvane_FastBuyTimes || '0') + 1), `not a buy: ${JSON.stringify(bought)}`);
    await page.close();
    page = await newPage(browser.defaultBrowserContext(), 'tab 1 again');
    await open(page);
    const at = await waitMain(page);
    figures.firstFrameFromCacheMs = Math.round(at);
    await expectPref(page, 'Key_Corvane_FastBuyTimes', times);
    await expectPref(page, 'Key_Vantorix_MergeInfo', bought.Key_Vantorix_MergeInfo);
    const fromWorker = await page.evaluate(() => !!navigator.serviceWorker.controller);
    figures.firstFrameFromCacheServedByWorker = fromWorker;
  });

  await step('full storage: the player is told the progress can\'t be saved, play goes on, the note goes', ['tutorial: the first run played by touch, as its scenario plays it'], async () => {
    await ensurePlaying(page);
    // The storage refuses every write as a full one does (this browser's quota cannot be lowered from
    // outside: its override is taken and ignored).
    await page.evaluate(() => {
      window.vxRealPut = IDBObjectStore.prototype.put;
      IDBObjectStore.prototype.put = function () {
        throw new DOMException('The quota has been exceeded.', 'QuotaExceededError');
      };
    });
    try {
      const before = await durablePrefs(page);
      const board = before.Key_Vantorix_MergeInfo;
      // A buy (or a merge) while nothing can be stored: the game takes it all the same.
      if (board.split(';').includes('0')) {
        await tap(page, 'BuyPanel/BuyButton');
        await waitPref(page, 'Key_Corvane_FastBuyTimes', String(Number(before.Key_Corvane_FastBuyTimes) + 1));
      }
      const text = await until(page, 'the banner', () => {
        const b = document.getElementById('banner');
        return !b.hidden && b.textContent ? b.textContent : null;
      }, null, 20000);
      check(/^Your progress can't be saved: .+/.test(text), `the banner says "${text}"`);
      figures.fullStorageBanner = text;
      const box = await page.$eval('#banner', (e) => { const r = e.getBoundingClientRect(); return { x: r.left, y: r.top, w: r.width, h: r.height }; });
      check(box.y + box.h < PHONE.height * 0.25, `the banner reaches down to ${box.y + box.h}`);
      await screenshot(page, 'save_failed.png');
      check(await page.evaluate(() => vx.state === 'running' && !vx.durable()), 'the page says the save is stored');
      await expectActive(page, 'MainWindow');
    } finally {
      await page.evaluate(() => { IDBObjectStore.prototype.put = window.vxRealPut; });
    }
    // The next commit (the planes' income is saved as it comes) stores everything and the note goes.
    await until(page, 'the banner gone', () => document.getElementById('banner').hidden && vx.durable(), null, 30000);
  });

  await step('offline: with the server gone the game starts from its cache', ['load: the page reaches the main screen'], async () => {
    await ensurePlaying(page);
    const cached = await until(page, 'the offline cache ready', async () => {
      if (!navigator.serviceWorker.controller) return null;
      const keys = await caches.keys();
      return keys.length ? keys : null;
    }, null, 60000);
    check(cached.includes(`vantorix-${figures.build}`), `caches ${JSON.stringify(cached)} for build ${figures.build}`);
    const before = await durablePrefs(page);
    await server.close();
    await page.setOfflineMode(true);
    try {
      page.vxRequests = [];
      await page.reload({ waitUntil: 'domcontentloaded' });
      const at = await waitMain(page);
      figures.firstFrameOfflineMs = Math.round(at);
      await expectPref(page, 'Key_Corvane_FastBuyTimes', before.Key_Corvane_FastBuyTimes);
      check(gameRequests(page).length >= 3, `the game's files were not asked for: ${gameRequests(page).join(', ')}`);
      await screenshot(page, 'offline.png');
    } finally {
      await page.setOfflineMode(false);
      server = await startServer({ dir: webDir, port, host: '127.0.0.1' });
    }
  });

  await step('update: a new build on the server is cached whole, offered, and taken', ['load: the page reaches the main screen'], async () => {
    await ensurePlaying(page);
    const next = figures.build + '-next';
    server.override('/version.txt', next + '\n');
    try {
      await page.reload({ waitUntil: 'domcontentloaded' });
      await waitMain(page);
      check(await page.evaluate(() => vx.build) === figures.build, 'the page did not start on the cached build');
      const t0 = Date.now();
      await until(page, 'the update note', () => !document.getElementById('update-note').hidden, null, 60000);
      figures.updateNoteAfterStartMs = Date.now() - t0;
      const keys = await page.evaluate(() => caches.keys());
      check(keys.includes(`vantorix-${next}`) && keys.includes(`vantorix-${figures.build}`), `caches during the update: ${JSON.stringify(keys)}`);
      await screenshot(page, 'update_note.png');
      const before = await durablePrefs(page);
      const navigated = page.waitForNavigation({ waitUntil: 'domcontentloaded', timeout: 60000 });
      const t1 = Date.now();
      await tapElement(page, '#update-note');
      await navigated;
      await waitMain(page);
      figures.updateTakenMs = Date.now() - t1;
      check(await page.evaluate(() => vx.build) === next, `the build after the update: ${await page.evaluate(() => vx.build)}`);
      const after = await page.evaluate(() => caches.keys());
      check(after.length === 1 && after[0] === `vantorix-${next}`, `caches after the update: ${JSON.stringify(after)}`);
      await expectPref(page, 'Key_Corvane_FastBuyTimes', before.Key_Corvane_FastBuyTimes);
    } finally {
      server.override('/version.txt', null);
    }
  });

  await step('second tab: it neither plays nor writes until the game moves to it', ['tutorial: the first run played by touch, as its scenario plays it'], async () => {
    await waitMain(page);
    const second = await newPage(browser.defaultBrowserContext(), 'tab 2');
    try {
      await open(second);
      await until(second, 'the "already open" message', () => window.vx && vx.state === 'elsewhere', null, 30000);
      const text = await shownText(second);
      check(text.includes('Vantorix is already open in another tab.') && text.includes('Play here instead'), `tab 2 shows "${text}"`);
      await screenshot(second, 'second_tab.png');
      check(gameRequests(second).length === 0, `tab 2 loaded ${gameRequests(second).join(', ')}`);
      // The first tab plays on and saves.
      await page.bringToFront();
      const { after: latest } = await oneAction(page);
      const times = latest.Key_Corvane_FastBuyTimes;
      check(await second.evaluate(() => vx.state) === 'elsewhere', 'tab 2 started');
      // The game moves to the second tab, with the first one's latest save.
      await second.bringToFront();
      await tapElement(second, '#message-button');
      await waitMain(second);
      await until(page, 'tab 1 told the game moved', () => vx.state === 'elsewhere' &&
                  document.getElementById('message-title').textContent === 'Vantorix moved to another tab.', null, 30000);
      await expectPref(second, 'Key_Corvane_FastBuyTimes', times);
      await expectPref(second, 'Key_Vantorix_MergeInfo', latest.Key_Vantorix_MergeInfo);
      await screenshot(page, 'moved.png');
      // And back: "Play here" in the first tab.
      await page.bringToFront();
      await tapElement(page, '#message-button');
      await waitMain(page);
      await until(second, 'tab 2 told the game moved', () => vx.state === 'elsewhere', null, 30000);
      await expectPref(page, 'Key_Corvane_FastBuyTimes', times);
    } finally {
      await second.close();
      await ensurePlaying(page).catch(() => {});
    }
  });

  await step('export and import: the save goes out and comes back; a malformed text changes nothing', ['tutorial: the first run played by touch, as its scenario plays it'], async () => {
    await ensurePlaying(page);
    await page.bringToFront();
    await waitMain(page);
    const saved = await durablePrefs(page);
    const text = await page.evaluate(() => vx.exportSave());
    check(typeof text === 'string' && text.includes('Key_Vantorix_MergeInfo') && text.includes('Key_Corvane_FastBuyTimes'),
          `the exported text: ${String(text).slice(0, 200)}`);
    fs.writeFileSync(path.join(outDir, 'vantorix-save.txt'), text);
    // An action after the export, then the export taken back in: the action is undone.
    await oneAction(page);
    const navigated = page.waitForNavigation({ waitUntil: 'domcontentloaded', timeout: 60000 });
    const answer = await page.evaluate((t) => vx.importSave(t), text);
    check(answer === '', `the import was refused: ${answer}`);
    await navigated;
    await waitMain(page);
    await expectPref(page, 'Key_Corvane_FastBuyTimes', saved.Key_Corvane_FastBuyTimes);
    await expectPref(page, 'Key_Vantorix_MergeInfo', saved.Key_Vantorix_MergeInfo);
    // A text that is no save is refused with a reason and the game plays on.
    const refused = await page.evaluate(() => vx.importSave('this is not a save\n{"at all": true}\n'));
    check(typeof refused === 'string' && /left as it was/.test(refused), `a malformed text got "${refused}"`);
    figures.malformedImportMessage = refused;
    await sleep(1000);
    check(await page.evaluate(() => vx.state === 'running'), 'the game stopped on a malformed import');
    await expectPref(page, 'Key_Corvane_FastBuyTimes', saved.Key_Corvane_FastBuyTimes);
    await expectPref(page, 'Key_Vantorix_MergeInfo', saved.Key_Vantorix_MergeInfo);
    // The page's own menu: Export downloads the same text, Import of a file that is no save refuses it.
    await page.click('#save-button');
    await until(page, 'the save menu', () => !document.getElementById('save-menu').hidden, null, 5000);
    const downloads = fs.mkdtempSync(path.join(outDir, 'downloads-'));
    const browserCdp = await browser.target().createCDPSession();
    await browserCdp.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: downloads });
    const now = await page.evaluate(() => vx.exportSave());
    await page.click('#save-export');
    const file = path.join(downloads, 'vantorix-save.txt');
    for (let i = 0; i < 100 && !fs.existsSync(file); i++) await sleep(100);
    check(fs.existsSync(file), `no ${path.basename(file)} downloaded (${fs.readdirSync(downloads).join(', ')})`);
    const got = fs.readFileSync(file, 'utf8');
    // (The planes' income may have moved the coins in between.)
    const withoutCoins = (t) => t.split('\n').filter((l) => !l.startsWith('Key_Vantorix_GoldNumber\t')).join('\n');
    check(withoutCoins(got) === withoutCoins(now), 'the downloaded save is not the exported text');
    fs.rmSync(downloads, { recursive: true, force: true });
    const bad = path.join(outDir, 'not-a-save.txt');
    fs.writeFileSync(bad, 'this is not a save\n');
    const [chooser] = await Promise.all([page.waitForFileChooser({ timeout: 10000 }), page.click('#save-import')]);
    await chooser.accept([bad]);
    const shown = await until(page, 'the menu\'s refusal', () => {
      const t = document.getElementById('save-message').textContent;
      return /Saved to/.test(t) ? null : t || null;
    }, null, 10000);
    check(/left as it was/.test(shown), `the menu says "${shown}"`);
    await screenshot(page, 'save_menu.png');
    await page.click('#save-close');
    check(await page.evaluate(() => vx.state === 'running' && document.getElementById('save-menu').hidden), 'the menu did not close');
    await expectPref(page, 'Key_Corvane_FastBuyTimes', saved.Key_Corvane_FastBuyTimes);
  });

  await step('damaged save: set aside, kept in storage and told on screen', ['load: the page reaches the main screen'], async () => {
    const context = await browser.createBrowserContext();
    const damaged = await newPage(context, 'damaged');
    try {
      // A stored save that is no database, put there by a page of the game's origin that runs no game.
      await open(damaged, `${ORIGIN}/manifest.webmanifest`);
      await storedFile(damaged, 'vantorix.db', 'not a save at all');
      await open(damaged);
      await waitMain(damaged);
      const told = 'Your save could not be read; it was kept as vantorix.db.unreadable-1 and a new game was started.';
      await until(damaged, 'the notice', (t) => vx.text('TipText/Text') === t, told, 15000);
      await until(damaged, 'the save stored', () => vx.durable(), null, 15000);
      const kept = await storedFile(damaged, 'vantorix.db.unreadable-1');
      check(kept === 'not a save at all', `the damaged save kept in storage: ${JSON.stringify(kept)}`);
      await screenshot(damaged, 'damaged_save.png');
    } finally {
      await context.close();
    }
  });

  await step('figures: frame script time at rest on the main screen', ['load: the page reaches the main screen'], async () => {
    await ensurePlaying(page);
    await page.bringToFront();
    await waitMain(page);
    await sleep(1000);
    await page.evaluate(() => vx.frameTimesReset());
    await sleep(3000);
    const t = await page.evaluate(() => vx.frameTimes());
    check(t && t.frames > 30, `frame times ${JSON.stringify(t)}`);
    figures.restFrameMs = t;
  });

  await step('figures: frame script time of a battle of 300 viruses and 2,000 bullets', [], async () => {
    // A context of its own: the game's offline worker answers its own pages only.
    const context = await browser.createBrowserContext();
    const bench = await newPage(context, 'battle');
    try {
      await open(bench, `${ORIGIN}/bench/battle.html`);
      await until(bench, 'the crowded battle running', () => window.battleFrames && battleFrames.running(), null, 60000);
      await sleep(1500);  // past the first pictures' painting
      await bench.evaluate(() => battleFrames.reset());
      // Thirty frames or twenty seconds, whichever comes first: a figure, not a pass mark (a machine
      // drawing in software on two cores gives a few frames a second here).
      const t0 = Date.now();
      let t;
      do {
        await sleep(1000);
        t = await bench.evaluate(() => battleFrames.times());
      } while (t && t.frames < 30 && Date.now() - t0 < 20000);
      check(t && t.frames > 0, `frame times ${JSON.stringify(t)}`);
      figures.battleFrameMs = t;
      await screenshot(bench, 'battle_crowd.png');
    } finally {
      await context.close();
    }
  });

  await step('quit: the game\'s Quit leaves a calm page, Play again plays again', ['load: the page reaches the main screen'], async () => {
    await ensurePlaying(page);
    await page.bringToFront();
    await waitMain(page);
    await page.evaluate(() => history.back());
    await waitActive(page, 'ExitTip', 10000);
    await sleep(600);
    await tapAway(page, 'ExitTip/Panel/SureButton', 'ExitTip');
    await until(page, 'the leaving page', () => vx.state === 'exited', null, 15000);
    const text = await shownText(page);
    check(text.includes('You left the airfield') && text.includes('Play again'), `after Quit: "${text}"`);
    await screenshot(page, 'left.png');
    const navigated = page.waitForNavigation({ waitUntil: 'domcontentloaded', timeout: 60000 });
    await tapElement(page, '#message-button');
    await navigated;
    await waitMain(page);
  });

  await step('no WebGL: the page says what the browser lacks and loads nothing', [], async () => {
    const context = await browser.createBrowserContext();
    try {
      const p = await newPage(context, 'no-webgl tab');
      await p.evaluateOnNewDocument(() => {
        const real = HTMLCanvasElement.prototype.getContext;
        HTMLCanvasElement.prototype.getContext = function (type, ...rest) {
          return /webgl/i.test(type) ? null : real.call(this, type, ...rest);
        };
      });
      await open(p);
      await until(p, 'the message', () => window.vx && vx.state === 'error', null, 15000);
      const text = await shownText(p);
      check(text.includes('Vantorix needs a browser with WebAssembly and WebGL') && /no WebGL/.test(text), `shows "${text}"`);
      await sleep(500);
      check(gameRequests(p).length === 0, `it loaded ${gameRequests(p).join(', ')}`);
      await screenshot(p, 'no_webgl.png');
    } finally {
      await context.close();
    }
  });

  await step('download failure: a message and Try again, which then plays', [], async () => {
    const context = await browser.createBrowserContext();
    try {
      const p = await newPage(context, 'failing tab');
      await p.setRequestInterception(true);
      let fail = true;
      p.on('request', (r) => {
        if (fail && /\/vantorix\.wasm(\?|$)/.test(r.url())) r.abort('connectionrefused');
        else r.continue();
      });
      await open(p);
      await until(p, 'the failure message', () => window.vx && vx.state === 'error', null, 60000);
      const text = await shownText(p);
      check(text.includes('The game could not be downloaded') && text.includes('Try again'), `shows "${text}"`);
      await screenshot(p, 'download_failed.png');
      fail = false;
      const navigated = p.waitForNavigation({ waitUntil: 'domcontentloaded', timeout: 60000 });
      await tapElement(p, '#message-button');
      await navigated;
      await waitMain(p, 120000);
    } finally {
      await context.close();
    }
  });

  await step('the page broke no rule of its content security policy and threw no error', ['load: the page reaches the main screen'], async () => {
    check(cspViolations.length === 0, cspViolations.slice(0, 3).join(' / '));
    check(pageErrors.length === 0, pageErrors.slice(0, 3).join(' / '));
  });

  // Sizes of what a phone downloads.
  let raw = 0, gz = 0;
  for (const f of ['vantorix.js', 'vantorix.wasm', 'vantorix.data']) {
    const b = fs.readFileSync(path.join(webDir, f));
    raw += b.length;
    const g = zlib.gzipSync(b, { level: 9 }).length;
    gz += g;
    figures[`${f}Bytes`] = b.length;
    figures[`${f}GzipBytes`] = g;
  }
  figures.downloadBytes = raw;
  figures.downloadGzipBytes = gz;
} finally {
  await browser.close().catch(() => {});
  await server.close().catch(() => {});
  fs.rmSync(profileDir, { recursive: true, force: true });
}

fs.writeFileSync(path.join(outDir, 'figures.json'), JSON.stringify(figures, null, 2) + '\n');
console.log('FIGURES ' + JSON.stringify(figures));
console.log(`${passed} passed, ${failed} failed` + (skipped ? `, ${skipped} skipped` : ''));
process.exit(failed || skipped ? 1 : 0);
