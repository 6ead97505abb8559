// The save in the browser: the game's save folder lives in memory while the game runs, and its files are
// kept in IndexedDB. Every commit of the game ends with a copy of the save's files put into IndexedDB in
// one transaction (all files of that moment, or none of them), so a reload, a closed tab or a phone that
// ends the page finds the last commit there. The game's log and its reports to outside services are not
// kept: they only matter to a developer watching this run.
'use strict';

const VxSaveStore = (() => {
  const DB_NAME = 'vantorix';
  const STORE = 'save-files';
  const SKIP = /(\.log(\.\d+)?|\.jsonl)$/;

  let dbPromise = null;
  function openDb() {
    if (!dbPromise) {
      dbPromise = new Promise((resolve, reject) => {
        const req = indexedDB.open(DB_NAME, 1);
        req.onupgradeneeded = () => req.result.createObjectStore(STORE);
        req.onsuccess = () => resolve(req.result);
        req.onerror = () => reject(req.error || new Error('IndexedDB cannot be opened'));
        req.onblocked = () => reject(new Error('IndexedDB is blocked by another tab'));
      });
    }
    return dbPromise;
  }

  function done(tx) {
    return new Promise((resolve, reject) => {
      tx.oncomplete = () => resolve();
      tx.onabort = tx.onerror = () => reject(tx.error || new Error('the write was refused'));
    });
  }

  // Puts the files kept in IndexedDB into `dir` of the game's file system. Resolves with their count.
  async function load(FS, dir) {
    const db = await openDb();
    const tx = db.transaction(STORE, 'readonly');
    const store = tx.objectStore(STORE);
    const names = await new Promise((resolve, reject) => {
      const r = store.getAllKeys();
      r.onsuccess = () => resolve(r.result);
      r.onerror = () => reject(r.error);
    });
    const files = await Promise.all(names.map((name) => new Promise((resolve, reject) => {
      const r = store.get(name);
      r.onsuccess = () => resolve([name, r.result]);
      r.onerror = () => reject(r.error);
    })));
    for (const [name, bytes] of files) {
      if (typeof name === 'string' && !name.includes('/') && bytes instanceof Uint8Array)
        FS.writeFile(dir + '/' + name, bytes);
    }
    return files.length;
  }

  // The save's files in `dir` as they stand now, read at once (the game may commit again before the
  // transaction runs; this copy is one moment of the save).
  function snapshot(FS, dir) {
    const files = new Map();
    for (const name of FS.readdir(dir)) {
      if (name === '.' || name === '..' || SKIP.test(name)) continue;
      const path = dir + '/' + name;
      if (!FS.isFile(FS.stat(path).mode)) continue;
      files.set(name, FS.readFile(path));
    }
    return files;
  }

  // Writes the snapshot into IndexedDB in one transaction and removes what is no longer in the folder.
  async function persist(files) {
    const db = await openDb();
    const tx = db.transaction(STORE, 'readwrite');
    const store = tx.objectStore(STORE);
    const keys = await new Promise((resolve, reject) => {
      const r = store.getAllKeys();
      r.onsuccess = () => resolve(r.result);
      r.onerror = () => reject(r.error);
    });
    for (const k of keys) if (!files.has(k)) store.delete(k);
    for (const [name, bytes] of files) store.put(bytes, name);
    await done(tx);
  }

  // Keeps the folder durable: after every change one snapshot goes to IndexedDB, one at a time; a change
  // while a write runs is taken by the write after it. `onState(ok, reason)` hears every outcome.
  function keeper(FS, dir, onState) {
    let pending = false, running = false, changes = 0, saved = 0;
    async function run() {
      running = true;
      while (pending) {
        pending = false;
        const upTo = changes;
        try {
          await persist(snapshot(FS, dir));
          saved = upTo;
          onState(true, '');
        } catch (e) {
          onState(false, (e && (e.name === 'QuotaExceededError' ? 'the browser has no room left for it'
                                                                 : e.message)) || String(e));
          break;  // tried again with the next change
        }
      }
      running = false;
    }
    return {
      changed() {
        changes++;
        pending = true;
        if (!running) run();
      },
      // Everything changed so far is in IndexedDB.
      durable() { return !pending && !running && saved === changes; },
      // Resolves once what has changed so far is durable (or the last write failed).
      settle() {
        return new Promise((resolve) => {
          const poll = () => (running || pending ? setTimeout(poll, 10) : resolve(saved === changes));
          poll();
        });
      },
    };
  }

  return { load, keeper, snapshot, persist };
})();
