// The page around the game in the browser: it checks that the browser can run the game, makes sure only
// one tab plays on the save at a time, downloads the game with a progress bar, keeps the save folder in
// the browser's storage after every commit, and gives the phone's back gesture, the sound unlock, the
// save's export and import, the offline cache and its updates. `window.vx` holds what the end-to-end
// test of the page reads and drives.
'use strict';

(() => {
  const SAVE_DIR = '/save';
  const LOCK = 'vantorix-save';
  const CLAIM_FLAG = 'vantorix-claim';       // sessionStorage: this tab asked to play here, then reloaded
  const NO_PROGRESS_MS = 45000;              // a download with no news for this long has failed
  const MAX_IMPORT_BYTES = 4 << 20;

  const $ = (id) => document.getElementById(id);
  const canvas = $('canvas');

  const vx = {
    state: 'loading',        // 'loading', 'running', 'elsewhere', 'exited', 'error'
    build: null,             // the running build's id (version.txt)
    firstFrameAt: null,      // performance.now() when the main window was first up
    loadError: null,         // why the save could not be read at start, if it could not
    saveError: null,         // why the latest save to storage failed, while it stands
  };
  window.vx = vx;

  // ---------------------------------------------------------------------------------------------------
  // Screens: the loading screen, and one message screen for everything that stands instead of the game.

  function showLoading(text) {
    $('message').hidden = true;
    $('loading').hidden = false;
    if (text !== undefined) $('load-status').textContent = text;
  }

  function showMessage(title, text, buttonLabel, onButton) {
    $('loading').hidden = true;
    $('message-title').textContent = title;
    $('message-text').textContent = text || '';
    const b = $('message-button');
    b.hidden = !buttonLabel;
    b.textContent = buttonLabel || '';
    b.onclick = onButton || null;
    $('message').hidden = false;
    $('save-button').hidden = true;
    $('save-menu').hidden = true;
    $('update-note').hidden = true;
  }

  function hideScreens() {
    $('loading').hidden = true;
    $('message').hidden = true;
  }

  const reload = () => location.reload();

  // The small note at the top edge: a save that failed stands over a save that could not be read.
  function updateBanner() {
    const b = $('banner');
    const text = vx.saveError ? "Your progress can't be saved: " + vx.saveError
      : vx.loadError ? 'Your saved progress could not be read: ' + vx.loadError : '';
    b.textContent = text;
    b.hidden = !text || vx.state !== 'running';
  }

  // ---------------------------------------------------------------------------------------------------
  // Feature checks.

  function missingFeatures() {
    const missing = [];
    if (typeof WebAssembly !== 'object' || typeof WebAssembly.instantiate !== 'function')
      missing.push('WebAssembly');
    let gl = null;
    try {
      const c = document.createElement('canvas');
      gl = c.getContext('webgl') || c.getContext('experimental-webgl');
    } catch (e) {
      gl = null;
    }
    if (!gl) missing.push('WebGL');
    else {
      const lose = gl.getExtension('WEBGL_lose_context');
      if (lose) lose.loseContext();
    }
    return missing;
  }

  function showUnsupported(missing) {
    vx.state = 'error';
    showMessage("This browser can't run Vantorix",
                'Vantorix needs a browser with WebAssembly and WebGL, such as a recent Chrome, Safari, ' +
                'Firefox or Edge. This one has no ' + missing.join(' and no ') + '.');
  }

  // ---------------------------------------------------------------------------------------------------
  // The save's storage. The game's save folder lives in memory while the game runs; its files are kept
  // in IndexedDB by save_store.js: loaded before main(), and stored again, as one snapshot of the folder
  // in one transaction, after every frame that committed.

  function saveReason(e) {
    if (!e) return 'the browser refused to store it';
    if (e.name === 'QuotaExceededError') return 'the browser has no room left for it';
    return e.message || e.name || String(e);
  }

  function makeStore(FS) {
    if (typeof VxSaveStore !== 'object' || !VxSaveStore) throw new Error('this page has no save storage');
    FS.mkdir(SAVE_DIR);
    let changes = 0, saved = 0, running = false, again = false;
    let waiters = [];
    let unread = null;  // why the stored save could not be read: it is then never written over

    function finished(err, upTo) {
      running = false;
      if (err) {
        vx.saveError = saveReason(err);
        console.warn('Vantorix: the save could not be stored:', err);
      } else {
        saved = upTo;
        vx.saveError = null;
      }
      updateBanner();
      // The game hears it too, as of a save of its own that failed (it keeps the count of failures).
      if (vx.state === 'running') {
        if (err) callGame('vx_storage_failed', [vx.saveError]);
        else callGame('vx_storage_kept', []);
      }
      // A failed store is tried again with the next change, as the game does with its own writes.
      if (again && !err) return run();
      again = false;
      const w = waiters;
      waiters = [];
      w.forEach((f) => f());
    }

    function run() {
      running = true;
      again = false;
      const upTo = changes;
      let files;
      try {
        files = VxSaveStore.snapshot(FS, SAVE_DIR);  // the folder as it is at this moment
      } catch (e) {
        return finished(e, upTo);
      }
      VxSaveStore.persist(files).then(() => finished(null, upTo), (e) => finished(e || null, upTo));
    }

    return {
      load(done) {
        VxSaveStore.load(FS, SAVE_DIR).then(() => done(null), (e) => {
          unread = saveReason(e || new Error('the storage did not answer'));
          done(e || new Error('the storage did not answer'));
        });
      },
      // The game committed: one store at a time, a change during a store brings one more after it.
      changed() {
        changes++;
        if (unread) {
          vx.saveError = 'what is stored could not be read, so it is left as it was (' + unread + ')';
          updateBanner();
        } else if (running) {
          again = true;
        } else {
          run();
        }
      },
      // Tries again what is not stored yet (a failed store), unless a store is under way.
      retry() {
        if (!unread && !running && saved !== changes) {
          changes++;
          run();
        }
      },
      // Everything committed so far is in storage.
      durable() { return !running && !again && saved === changes; },
      // Resolves, once no store is under way or due, with whether everything is stored.
      settle() {
        return new Promise((resolve) => {
          if (!running && !again) resolve(saved === changes);
          else waiters.push(() => resolve(saved === changes));
        });
      },
    };
  }

  // ---------------------------------------------------------------------------------------------------
  // One writer: the tab that holds the lock plays; another tab may ask for the game.

  const channel = typeof BroadcastChannel === 'function' ? new BroadcastChannel('vantorix') : null;
  let releaseLock = null;     // set while this tab holds the lock
  let handOverWhenRunning = false;

  function holdLockAndLoad() {
    return new Promise((release) => {
      releaseLock = release;
      loadGame();
    });
  }

  function letGo() {
    if (releaseLock) {
      const r = releaseLock;
      releaseLock = null;
      r();
    }
  }

  function showElsewhere(moved) {
    vx.state = 'elsewhere';
    updateBanner();
    showMessage(moved ? 'Vantorix moved to another tab.' : 'Vantorix is already open in another tab.',
                moved ? 'You are playing there now.' : 'Play on there, or move the game to this tab.',
                moved ? 'Play here' : 'Play here instead',
                moved ? playHereAfterMove : claimGame);
  }

  // Takes the lock with `options`, loads the game once it is granted and holds it for the page's life.
  // `taken` runs when an ifAvailable request finds it held elsewhere. A lock taken from this tab by
  // another (one that waited too long for an answer) ends this tab's game.
  let granted = false;
  function requestLock(options, taken) {
    return navigator.locks.request(LOCK, options, (lock) => {
      if (!lock) {
        if (taken) taken();
        return undefined;
      }
      if (granted) return undefined;  // a second request of this tab: the first one plays
      granted = true;
      return holdLockAndLoad();
    }).catch((e) => {
      if (e && e.name === 'AbortError') lockStolen();
      else if (!granted && vx.state === 'loading') loadGame();  // no locks here after all: just play
    });
  }

  // Asks the tab that plays to hand the game over, and waits for its lock.
  function claimGame() {
    showMessage('Moving the game to this tab…', '');
    if (channel) channel.postMessage({ type: 'take-over' });
    requestLock({});
    // A tab that does not answer (frozen in the background of a phone) loses the lock after a while.
    setTimeout(() => {
      if (!granted) requestLock({ steal: true });
    }, 8000);
  }

  // This tab's game has stopped for good: a new one starts in a reloaded page.
  function playHereAfterMove() {
    try { sessionStorage.setItem(CLAIM_FLAG, '1'); } catch (e) { /* private mode: asked again */ }
    reload();
  }

  async function handOver() {
    if (!releaseLock) return;
    if (vx.state === 'loading') {
      handOverWhenRunning = true;
      return;
    }
    if (vx.state === 'running') {
      vx.state = 'elsewhere';
      try { Module.ccall('vx_hand_over', null, [], []); } catch (e) { console.warn(e); }
    }
    if (store) await store.settle();
    letGo();
    showElsewhere(true);
  }

  if (channel) {
    channel.onmessage = (e) => {
      if (e.data && e.data.type === 'take-over') handOver();
    };
  }

  // The lock was taken from this tab while it did not answer: its game stops and writes nothing more.
  function lockStolen() {
    releaseLock = null;
    if (vx.state === 'running') {
      store = null;
      vx.state = 'elsewhere';
      try { Module.ccall('vx_hand_over', null, [], []); } catch (e) { /* stopping anyway */ }
    }
    showElsewhere(true);
  }

  // ---------------------------------------------------------------------------------------------------
  // Loading the game.

  let store = null;
  let lastNews = 0;
  let watchdog = 0;
  const bytes = { wasm: 0, wasmTotal: 0, data: 0, dataTotal: 0 };

  function news() {
    lastNews = performance.now();
  }

  function showProgress() {
    news();
    const total = bytes.wasmTotal + bytes.dataTotal;
    const done = Math.min(bytes.wasm, bytes.wasmTotal || bytes.wasm) + Math.min(bytes.data, bytes.dataTotal || bytes.data);
    const bar = $('load-bar');
    if (total > 0 && bytes.wasmTotal > 0 && bytes.dataTotal > 0) {
      bar.classList.remove('waiting');
      bar.firstElementChild.style.width = Math.min(100, Math.round(100 * done / total)) + '%';
      $('load-status').textContent = 'Downloading… ' + (done / 1048576).toFixed(1) + ' of ' +
        (total / 1048576).toFixed(1) + ' MB';
    }
  }

  function downloadFailed(why) {
    if (vx.state !== 'loading') return;
    vx.state = 'error';
    clearInterval(watchdog);
    console.warn('Vantorix: the download failed:', why);
    showMessage('The game could not be downloaded',
                'Check the connection and try again.', 'Try again', reload);
  }

  function gameStopped(why) {
    if (vx.state === 'loading') return downloadFailed(why);
    if (vx.state !== 'running') return;
    vx.state = 'error';
    updateBanner();
    console.error('Vantorix stopped:', why);
    showMessage('Vantorix stopped', 'Something went wrong. Your progress up to your last move is kept.',
                'Start again', reload);
  }

  const versioned = (file) => (vx.build ? file + '?v=' + encodeURIComponent(vx.build) : file);

  // The wasm is fetched here rather than by emscripten, to show its progress on the bar.
  function instantiateWasm(imports, receive) {
    const url = versioned('vantorix.wasm');
    fetch(url, { credentials: 'same-origin' }).then((response) => {
      if (!response.ok) throw new Error(url + ': ' + response.status);
      bytes.wasmTotal = Number(response.headers.get('Content-Length')) || 0;
      showProgress();
      const reader = response.body && response.body.getReader ? response.body.getReader() : null;
      if (!reader || typeof WebAssembly.instantiateStreaming !== 'function') {
        return response.arrayBuffer().then((buf) => {
          bytes.wasm = buf.byteLength;
          showProgress();
          return WebAssembly.instantiate(buf, imports);
        });
      }
      const counted = new ReadableStream({
        async pull(controller) {
          const { done, value } = await reader.read();
          if (done) {
            controller.close();
            return;
          }
          bytes.wasm += value.byteLength;
          showProgress();
          controller.enqueue(value);
        },
      });
      const streamed = new Response(counted, { headers: { 'Content-Type': 'application/wasm' } });
      return WebAssembly.instantiateStreaming(streamed, imports);
    }).then((result) => {
      news();
      $('load-status').textContent = 'Starting…';
      receive(result.instance, result.module);
    }).catch((e) => downloadFailed(e));
    return {};  // the exports come through `receive`
  }

  function prepareSave() {
    const FS = Module.FS || window.FS;
    const add = Module.addRunDependency || window.addRunDependency;
    const remove = Module.removeRunDependency || window.removeRunDependency;
    try {
      store = makeStore(FS);
    } catch (e) {
      // No storage at all: play from an empty folder, and say that nothing is kept.
      vx.loadError = saveReason(e);
      try { FS.mkdir(SAVE_DIR); } catch (e2) { /* there already */ }
      return;
    }
    add('vx-save');
    store.load((err) => {
      if (err) {
        vx.loadError = saveReason(err);
        console.warn('Vantorix: the save could not be read:', err);
      }
      news();
      remove('vx-save');
    });
  }

  function started() {
    if (vx.state !== 'loading') return;
    clearInterval(watchdog);
    vx.state = 'running';
    hideScreens();
    updateBanner();
    canvas.focus({ preventScroll: true });
    armBack();
    placeSaveButton();
    $('save-button').hidden = false;
    watchFirstFrame();
    if (navigator.storage && navigator.storage.persist) navigator.storage.persist().catch(() => {});
    registerWorker();
    if (vx.loadError) setTimeout(() => { vx.loadError = null; updateBanner(); }, 12000);
    if (handOverWhenRunning) handOver();
  }

  function loadGame() {
    vx.state = 'loading';
    showLoading('Loading…');
    news();
    watchdog = setInterval(() => {
      if (vx.state === 'loading' && performance.now() - lastNews > NO_PROGRESS_MS)
        downloadFailed('no progress for ' + NO_PROGRESS_MS / 1000 + ' s');
    }, 1000);
    window.addEventListener('error', (e) => {
      if (vx.state === 'loading') downloadFailed(e.message || e.error);
      else if (vx.state === 'running' && e.error &&
               (e.error instanceof WebAssembly.RuntimeError || /abort/i.test(String(e.error))))
        gameStopped(e.error);
    });
    window.addEventListener('unhandledrejection', (e) => {
      if (vx.state === 'loading') downloadFailed(e.reason);
    });

    buildId().then((id) => {
      vx.build = id;
      window.Module = {
        canvas,
        arguments: ['--save-dir', SAVE_DIR],
        preRun: [prepareSave],
        postRun: [started],
        locateFile: (path) => versioned(path),
        instantiateWasm,
        setStatus(text) {
          news();
          const m = /\((\d+(?:\.\d+)?)\/(\d+(?:\.\d+)?)\)/.exec(text || '');
          if (m) {
            bytes.data = Number(m[1]);
            bytes.dataTotal = Number(m[2]);
            showProgress();
          }
        },
        monitorRunDependencies() { news(); },
        print: (t) => console.log(t),
        printErr: (t) => console.warn(t),
        onAbort: (what) => gameStopped(what),
        vxSaveChanged() {
          if (store) store.changed();
        },
        vxExited() {
          vx.state = 'exited';
          updateBanner();
          showMessage('You left the airfield', 'Your progress is saved.', 'Play again', async () => {
            if (store) await store.settle();
            reload();
          });
          if (store) {
            store.settle().then((ok) => {
              if (!ok) $('message-text').textContent = "Your latest progress can't be saved: " + vx.saveError;
            });
          }
        },
      };
      const script = document.createElement('script');
      script.src = versioned('vantorix.js');
      script.async = true;
      script.onerror = () => downloadFailed(script.src);
      document.body.appendChild(script);
    }, downloadFailed);
  }

  // The id of the build to play: from the offline cache when it serves this page (so every file comes
  // from one build), else from the server. A server without one plays unversioned, without the cache.
  async function buildId() {
    const r = await fetch('version.txt', { cache: 'no-store' });
    if (r.status === 404) return '';
    if (!r.ok) throw new Error('version.txt: ' + r.status);
    const id = (await r.text()).trim();
    return /^[\w.-]{1,64}$/.test(id) ? id : '';
  }

  // ---------------------------------------------------------------------------------------------------
  // The calls the page makes into the running game.

  // A call into the game that returns nothing, when this build has it.
  function callGame(name, args) {
    if (!window.Module || typeof Module['_' + name] !== 'function') return;
    try {
      Module.ccall(name, null, args.map(() => 'string'), args);
    } catch (e) {
      console.warn('Vantorix:', name, e);
    }
  }

  function callText(name, args) {
    if (vx.state !== 'running') return null;
    const types = args.map(() => 'string');
    const ptr = Module.ccall(name, 'number', types, args);
    return ptr ? Module.UTF8ToString(ptr) : null;
  }

  vx.ready = () => vx.state === 'running';
  vx.durable = () => !store || store.durable();
  vx.settle = () => (store ? store.settle() : Promise.resolve(true));
  vx.pref = (key) => callText('vx_pref', [String(key)]);
  vx.text = (path) => callText('vx_text', [String(path)]);
  vx.frameTimes = () => {
    const t = callText('vx_frame_times', []);
    return t ? JSON.parse(t) : null;
  };
  vx.frameTimesReset = () => {
    if (vx.state === 'running') Module.ccall('vx_frame_times_reset', null, [], []);
  };
  // An interface element's rectangle in the page's CSS pixels, or null.
  vx.rect = (path) => {
    const t = callText('vx_rect', [String(path)]);
    if (!t || t === 'null') return null;
    const r = JSON.parse(t);
    const b = canvas.getBoundingClientRect();
    const sx = b.width / (canvas.width || b.width), sy = b.height / (canvas.height || b.height);
    return { x: b.left + r.x * sx, y: b.top + r.y * sy, w: r.w * sx, h: r.h * sy, active: !!r.active };
  };
  vx.center = (path) => {
    const r = vx.rect(path);
    return r ? { x: r.x + r.w / 2, y: r.y + r.h / 2, active: r.active } : null;
  };
  vx.exportSave = () => callText('vx_export_save', []);
  // Replaces the save by `text`: resolves with '' when it was taken (the page then reloads on it), else
  // with the reason it was refused, the save left as it was.
  vx.importSave = async (text) => {
    if (vx.state !== 'running') return 'The game is not running.';
    if (typeof text !== 'string' || text.length > MAX_IMPORT_BYTES)
      return 'That file is too big to be a Vantorix save; your save was left as it was.';
    const answer = callText('vx_import_save', [text]);
    if (answer) return answer;
    vx.state = 'exited';
    showLoading('Loading your save…');
    $('save-button').hidden = true;
    if (store) {
      store.changed();
      await store.settle();
    }
    setTimeout(reload, 100);
    return '';
  };

  // ---------------------------------------------------------------------------------------------------
  // The first frame of the main window, for the start-up figure.

  function watchFirstFrame() {
    const look = () => {
      if (vx.state !== 'running' || vx.firstFrameAt !== null) return;
      const r = vx.rect('MainWindow');
      if (r && r.active) {
        vx.firstFrameAt = performance.now();
        placeSaveButton();
      } else {
        requestAnimationFrame(look);
      }
    };
    requestAnimationFrame(look);
  }

  // ---------------------------------------------------------------------------------------------------
  // The phone's back gesture closes the game's top dialog (the game's back key) instead of leaving.

  function armBack() {
    history.pushState({ vantorix: true }, '');
  }

  window.addEventListener('popstate', () => {
    if (vx.state !== 'running') return;
    Module.ccall('vx_back', null, [], []);
    armBack();
  });

  // ---------------------------------------------------------------------------------------------------
  // Sound: browsers keep audio silent until the player's first gesture.

  function unlockAudio() {
    const ctx = window.Module && Module.SDL2 && Module.SDL2.audioContext;
    if (ctx && ctx.state !== 'running' && ctx.state !== 'closed' && ctx.resume) ctx.resume().catch(() => {});
  }
  for (const type of ['pointerdown', 'touchend', 'keydown', 'mousedown'])
    window.addEventListener(type, unlockAudio, { capture: true, passive: true });

  // ---------------------------------------------------------------------------------------------------
  // The page itself: no zoom, no context menu, no scrolling; the save kept when the page goes away.

  canvas.addEventListener('contextmenu', (e) => e.preventDefault());
  document.addEventListener('dblclick', (e) => e.preventDefault(), { passive: false });
  document.addEventListener('gesturestart', (e) => e.preventDefault(), { passive: false });
  document.addEventListener('touchmove', (e) => {
    if (e.touches.length > 1 || (e.scale !== undefined && e.scale !== 1)) e.preventDefault();
  }, { passive: false });

  document.addEventListener('visibilitychange', () => {
    if (document.visibilityState === 'hidden') {
      // The browser stops the frames now: the game pauses and saves in one last frame, then it is stored.
      if (vx.state === 'running') callGame('vx_background', []);
      if (store) store.retry();
    } else if (vx.state === 'running') {
      checkForUpdate(false);
    }
  });
  window.addEventListener('pagehide', () => {
    if (store) store.retry();
  });

  // ---------------------------------------------------------------------------------------------------
  // The save menu: a small button outside the game's 9:16 picture where there is room for it.

  function placeSaveButton() {
    const button = $('save-button');
    const b = canvas.getBoundingClientRect();
    const probe = document.createElement('div');
    probe.style.position = 'fixed';
    probe.style.paddingBottom = 'env(safe-area-inset-bottom)';
    probe.style.paddingRight = 'env(safe-area-inset-right)';
    document.body.appendChild(probe);
    const safeBottom = parseFloat(getComputedStyle(probe).paddingBottom) || 0;
    const safeRight = parseFloat(getComputedStyle(probe).paddingRight) || 0;
    probe.remove();
    const gw = Math.min(b.width, b.height * 9 / 16), gh = gw * 16 / 9;
    const gx = b.left + (b.width - gw) / 2, gy = b.top + (b.height - gh) / 2;
    const side = (b.width - gw) / 2 - safeRight, below = (b.height - gh) / 2 - safeBottom;
    const size = 36;
    let left, top;
    button.classList.remove('tight');
    if (side >= size + 8) {
      left = gx + gw + (side - size) / 2;
      top = gy + gh - size - 12 - safeBottom;
    } else if (below >= size + 8) {
      left = gx + gw / 2 - size / 2;
      top = gy + gh + (below - size) / 2;
    } else {
      // No bar to stand in: a thin tab at the bottom edge's middle, in the strip under the game's big
      // buy button (as tall as that strip allows).
      button.classList.add('tight');
      const buy = vx.rect('BuyPanel/BuyButton');
      const room = buy ? b.bottom - safeBottom - (buy.y + buy.h) - 2 : 14;
      const h = Math.max(8, Math.min(16, Math.floor(room)));
      button.style.height = h + 'px';
      button.firstElementChild.style.display = h >= 12 ? '' : 'none';
      left = b.left + b.width / 2 - 22;
      top = b.bottom - h - safeBottom;
    }
    if (!button.classList.contains('tight')) {
      button.style.height = '';
      button.firstElementChild.style.display = '';
    }
    button.style.left = Math.round(left) + 'px';
    button.style.top = Math.round(top) + 'px';
  }
  // The game fits its picture to the new size in its next frame: the button follows after it.
  window.addEventListener('resize', () => {
    if (vx.state !== 'running') return;
    placeSaveButton();
    requestAnimationFrame(() => requestAnimationFrame(placeSaveButton));
    setTimeout(placeSaveButton, 300);
  });

  function saveMessage(text, ok) {
    const m = $('save-message');
    m.textContent = text;
    m.classList.toggle('ok', !!ok);
  }

  $('save-button').addEventListener('click', () => {
    saveMessage('');
    $('save-menu').hidden = false;
  });
  function closeSaveMenu() {
    $('save-menu').hidden = true;
    canvas.focus({ preventScroll: true });
  }
  $('save-close').addEventListener('click', closeSaveMenu);
  // A tap beside the panel closes it too.
  $('save-menu').addEventListener('click', (e) => {
    if (e.target === $('save-menu')) closeSaveMenu();
  });
  $('save-export').addEventListener('click', () => {
    const text = vx.exportSave();
    if (text === null) return saveMessage('The game is not running.');
    const url = URL.createObjectURL(new Blob([text], { type: 'text/plain' }));
    const a = document.createElement('a');
    a.href = url;
    a.download = 'vantorix-save.txt';
    document.body.appendChild(a);
    a.click();
    a.remove();
    setTimeout(() => URL.revokeObjectURL(url), 10000);
    saveMessage('Saved to vantorix-save.txt.', true);
  });
  $('save-import').addEventListener('click', () => {
    saveMessage('');
    $('save-file').click();
  });
  $('save-file').addEventListener('change', async () => {
    const input = $('save-file');
    const file = input.files && input.files[0];
    input.value = '';
    if (!file) return;
    if (file.size > MAX_IMPORT_BYTES)
      return saveMessage('That file is too big to be a Vantorix save; your save was left as it was.');
    const answer = await vx.importSave(await file.text());
    if (answer) saveMessage(answer);
  });

  // ---------------------------------------------------------------------------------------------------
  // The offline cache: a service worker per build, and the note of a newer one.

  let registration = null;
  let lastUpdateCheck = 0;
  let updating = false;

  function workerBuild(worker) {
    try { return new URL(worker.scriptURL).searchParams.get('v'); } catch (e) { return null; }
  }

  function offerUpdate(worker) {
    if (!worker || workerBuild(worker) === vx.build || vx.state !== 'running') return;
    const note = $('update-note');
    note.hidden = false;
    note.onclick = async () => {
      if (updating) return;
      updating = true;
      note.hidden = true;
      if (vx.state === 'running') {
        vx.state = 'exited';
        showLoading('Updating…');
        try { Module.ccall('vx_hand_over', null, [], []); } catch (e) { /* reloading anyway */ }
        if (store) await store.settle();
      }
      const waiting = registration && registration.waiting;
      if (waiting) {
        navigator.serviceWorker.addEventListener('controllerchange', reload);
        waiting.postMessage({ type: 'skip-waiting' });
      } else {
        reload();
      }
    };
  }

  function watchWorker(worker) {
    if (!worker) return;
    const look = () => {
      if (worker.state === 'installed' || worker.state === 'activated') offerUpdate(worker);
    };
    worker.addEventListener('statechange', look);
    look();
  }

  function registerWorker() {
    if (!('serviceWorker' in navigator) || !vx.build) return;
    navigator.serviceWorker.register('sw.js?v=' + encodeURIComponent(vx.build)).then((reg) => {
      registration = reg;
      if (reg.waiting) watchWorker(reg.waiting);
      reg.addEventListener('updatefound', () => watchWorker(reg.installing));
      checkForUpdate(true);
      setInterval(() => checkForUpdate(false), 3600 * 1000);
    }).catch((e) => console.warn('Vantorix: no offline cache:', e && e.message));
  }

  // A newer build on the server gets its own worker and cache; the page offers it once it is complete.
  async function checkForUpdate(now) {
    if (!registration || !vx.build || !navigator.onLine) return;
    if (!now && performance.now() - lastUpdateCheck < 10 * 60 * 1000) return;
    lastUpdateCheck = performance.now();
    try {
      const r = await fetch('version.txt?latest=' + Date.now(), { cache: 'no-store' });
      if (!r.ok) return;
      const latest = (await r.text()).trim();
      if (!/^[\w.-]{1,64}$/.test(latest) || latest === vx.build) return;
      const reg = await navigator.serviceWorker.register('sw.js?v=' + encodeURIComponent(latest));
      registration = reg;
      if (reg.waiting) watchWorker(reg.waiting);
      if (reg.installing) watchWorker(reg.installing);
    } catch (e) {
      // Offline, or the server is away: the next check tries again.
    }
  }

  // ---------------------------------------------------------------------------------------------------
  // Start.

  function start() {
    const missing = missingFeatures();
    if (missing.length) return showUnsupported(missing);
    if (!navigator.locks || !navigator.locks.request) return loadGame();
    let claim = false;
    try {
      claim = sessionStorage.getItem(CLAIM_FLAG) === '1';
      sessionStorage.removeItem(CLAIM_FLAG);
    } catch (e) { /* no session storage */ }
    if (claim) return claimGame();
    // Held elsewhere: say so, and wait in the lock's queue, so that this tab plays once the other one is
    // closed (or has just been closed, and its lock is on its way back).
    requestLock({ ifAvailable: true }, () => {
      showElsewhere(false);
      requestLock({});
    });
  }

  start();
})();
