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

  // The answer of one IndexedDB request.
  function answer(r) {
    return new Promise((resolve, reject) => {
      r.onsuccess = () => resolve(r.result);
      r.onerror = () => reject(r.error);
    });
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
    const names = await answer(store.getAllKeys());
    const files = await Promise.all(names.map(async (name) => [name, await answer(store.get(name))]));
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

  // The snapshot last written: a commit that left every byte of the save as it was is not written again.
  let lastWritten = null;
  function sameAsWritten(files) {
    if (!lastWritten || lastWritten.size !== files.size) return false;
    for (const [name, bytes] of files) {
      const before = lastWritten.get(name);
      if (!before || before.length !== bytes.length) return false;
      for (let i = 0; i < bytes.length; i++) if (before[i] !== bytes[i]) return false;
    }
    return true;
  }

  // Writes the snapshot into IndexedDB in one transaction and removes what is no longer in the folder.
  async function persist(files) {
    if (sameAsWritten(files)) return;
    const db = await openDb();
    const tx = db.transaction(STORE, 'readwrite');
    const store = tx.objectStore(STORE);
    const keys = await answer(store.getAllKeys());
    for (const k of keys) if (!files.has(k)) store.delete(k);
    for (const [name, bytes] of files) store.put(bytes, name);
    await done(tx);
    lastWritten = files;
  }

  return { load, snapshot, persist };
})();
