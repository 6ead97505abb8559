// The offline cache. One worker per build: the page registers `sw.js?v=<build id>`, so a new build brings
// a new worker, and each worker keeps every file of its own build in one cache named by that id. The
// worker serves those files from its cache first (the game starts without a network), and a new build's
// files are all in its own cache before it serves a single one: an old script never meets a new wasm.
'use strict';

const BUILD = new URL(self.location.href).searchParams.get('v') || '';
const PREFIX = 'vantorix-';
const CACHE = PREFIX + BUILD;

const v = (file) => file + '?v=' + encodeURIComponent(BUILD);
// Paths relative to the worker's folder (the page's scope).
const FILES = [
  'index.html', 'shell.js', 'save_store.js', 'manifest.webmanifest', 'version.txt',
  v('vantorix.js'), v('vantorix.wasm'), v('vantorix.data'),
  'icons/icon-192.png', 'icons/icon-512.png', 'icons/icon-maskable-512.png', 'icons/apple-touch-icon-180.png',
];

const scopeUrl = (file) => new URL(file, self.registration.scope).href;

async function serverBuild() {
  const r = await fetch(scopeUrl('version.txt'), { cache: 'no-store' });
  if (!r.ok) throw new Error('version.txt: ' + r.status);
  return (await r.text()).trim();
}

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    if (!BUILD) throw new Error('a worker without a build id caches nothing');
    // The server must hold this worker's build, before and after the files are fetched; a build that
    // changes on the server meanwhile fails this install, and the page registers the newer one.
    if ((await serverBuild()) !== BUILD) throw new Error('the server holds another build');
    const responses = await Promise.all(FILES.map(async (file) => {
      const r = await fetch(new Request(scopeUrl(file), { cache: 'no-cache' }));
      if (!r.ok) throw new Error(file + ': ' + r.status);
      return [file, r];
    }));
    if ((await serverBuild()) !== BUILD) throw new Error('the server build changed during the install');
    await caches.delete(CACHE);  // a half-filled cache of an earlier try
    const cache = await caches.open(CACHE);
    for (const [file, response] of responses) await cache.put(scopeUrl(file), response);
  })());
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys())
      if (name.startsWith(PREFIX) && name !== CACHE) await caches.delete(name);
    await self.clients.claim();
  })());
});

// The page asks a waiting worker to take over when the player taps the update note.
self.addEventListener('message', (event) => {
  if (event.data && event.data.type === 'skip-waiting') self.skipWaiting();
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET') return;
  const url = new URL(request.url);
  const scope = new URL(self.registration.scope);
  if (url.origin !== scope.origin || !url.pathname.startsWith(scope.pathname)) return;
  if (request.mode === 'navigate') {
    // Every page of the scope is the game's page: from the cache, else from the network.
    event.respondWith((async () => {
      const cache = await caches.open(CACHE);
      const cached = await cache.match(scopeUrl('index.html'));
      return cached || fetch(request);
    })());
    return;
  }
  url.hash = '';
  const key = url.href;
  if (!FILES.some((f) => scopeUrl(f) === key)) return;  // not a file of this build: the network's
  event.respondWith((async () => {
    const cache = await caches.open(CACHE);
    return (await cache.match(key)) || fetch(request);
  })());
});
