// The web host's page side (joined to the module as a pre-js): it loads the
// content packs into the module's file system, keeps the data folder in
// IndexedDB, tells the game the browser's language, and shows what the host
// has to say. main() (WebMain.cpp) starts once all of that is in place.
Module.webPage = (function () {
  'use strict';

  const CONTENT = '/content';
  const DATA = '/data';
  const DB_NAME = 'sudoku';
  const STORE = 'files';
  const marks = {};  // performance marks the tests read: navigation to each step
  function mark(name) { marks[name] = performance.now(); }

  // --- what the page says ------------------------------------------------------
  const shown = [];  // everything the page said, in order
  function say(text, kind) {
    shown.push(text);
    const box = document.getElementById('notices');
    if (!box) return;
    const line = document.createElement('div');
    line.className = 'notice' + (kind ? ' ' + kind : '');
    line.textContent = text;
    box.appendChild(line);
    setTimeout(() => line.remove(), 6000);
  }
  function fail(text) {
    const status = document.getElementById('status');
    if (status) { status.textContent = text; status.className = 'failed'; }
    console.error(text);
  }

  // --- the content packs -----------------------------------------------------------
  const MAGIC = 'SUDOKUPACK1\n';
  // [{path, bytes}] of a pack, or an Error naming what is wrong with it.
  function readPack(buffer, name) {
    const bytes = new Uint8Array(buffer);
    const view = new DataView(buffer);
    const bad = (why) => new Error('the content file ' + name + ' is damaged (' + why + ')');
    if (bytes.length < MAGIC.length + 4) return bad('too short');
    for (let i = 0; i < MAGIC.length; ++i) if (bytes[i] !== MAGIC.charCodeAt(i)) return bad('not a pack');
    let at = MAGIC.length;
    const count = view.getUint32(at, true);
    at += 4;
    const entries = [];
    const decoder = new TextDecoder('utf-8', { fatal: true });
    for (let i = 0; i < count; ++i) {
      if (at + 2 > bytes.length) return bad('entry ' + i + ' cut short');
      const length = view.getUint16(at, true);
      at += 2;
      if (at + length + 4 > bytes.length) return bad('entry ' + i + ' cut short');
      let path;
      try { path = decoder.decode(bytes.subarray(at, at + length)); } catch (e) { return bad('a name is not UTF-8'); }
      at += length;
      const size = view.getUint32(at, true);
      at += 4;
      const parts = path.split('/');
      if (!path || parts.some((p) => p === '' || p === '.' || p === '..')) return bad('a name leaves the folder');
      entries.push({ path, size });
    }
    for (const entry of entries) {
      if (at + entry.size > bytes.length) return bad(entry.path + ' cut short');
      entry.bytes = bytes.subarray(at, at + entry.size);
      at += entry.size;
    }
    return entries;
  }
  function writeFile(path, bytes) {
    const folder = path.substring(0, path.lastIndexOf('/'));
    if (folder) FS.mkdirTree(folder);
    FS.writeFile(path, bytes);
  }
  async function fetchPack(name) {
    const response = await fetch('content/' + name);
    if (!response.ok) throw new Error('the content file ' + name + ' did not load (HTTP ' + response.status + ')');
    const entries = readPack(await response.arrayBuffer(), name);
    if (entries instanceof Error) throw entries;
    return entries;
  }
  const pictureTypes = { png: 'image/png', webp: 'image/webp' };
  function extension(path) { return path.substring(path.lastIndexOf('.') + 1).toLowerCase(); }
  // The browser decodes every picture (off the page's thread) before the game asks for one.
  function decodePicture(entry, type) { return Module.webPlatform.decodePicture(entry.bytes, type); }
  let fontCount = 0;
  async function registerFont(entry, path) {
    const family = 'sudoku-font-' + fontCount++;
    try {
      const face = new FontFace(family, entry.bytes);
      await face.load();
      document.fonts.add(face);
      Module.webPlatform.registerFont(path, family);
    } catch (e) {
      console.warn('font ' + path + ' does not load: ' + e);
    }
  }
  async function loadContent() {
    const [levels, assets] = await Promise.all([fetchPack('levels.pack'), fetchPack('assets.pack')]);
    mark('contentFetched');
    const work = [];
    for (const entry of levels.concat(assets)) {
      const path = CONTENT + '/' + entry.path;
      writeFile(path, entry.bytes);
      const ext = extension(entry.path);
      if (pictureTypes[ext]) work.push(decodePicture(entry, pictureTypes[ext]));
      else if (ext === 'ttf' || ext === 'otf') work.push(registerFont(entry, path));
    }
    await Promise.all(work);
    mark('contentDecoded');
  }

  // --- the data folder in IndexedDB ---------------------------------------------
  // Every file of the data folder is a record (path -> bytes). The files a
  // frame changed are written in one transaction at its end, so the store
  // holds each frame's whole result or the one before it: a move and its
  // group of files never land half.
  const storage = { db: null, refused: false, said: false, changed: false, saved: new Map(), pending: 0,
                    commits: 0 };
  function storageRefused(why) {
    storage.refused = true;
    console.warn('storage refused: ' + why);
    if (!storage.said) {
      storage.said = true;
      const text = 'This browser does not let the game keep anything: progress will not be kept.';
      say(text, 'storage');
      const flag = document.getElementById('storage-state');
      if (flag) flag.textContent = 'refused';
    }
  }
  function openDatabase() {
    return new Promise((resolve) => {
      let request;
      try {
        request = indexedDB.open(DB_NAME, 1);
      } catch (e) {
        resolve(null);
        return;
      }
      request.onupgradeneeded = () => request.result.createObjectStore(STORE);
      request.onsuccess = () => resolve(request.result);
      request.onerror = () => resolve(null);
      request.onblocked = () => resolve(null);
    });
  }
  async function loadData() {
    FS.mkdirTree(DATA);
    if (typeof indexedDB === 'undefined') { storageRefused('no IndexedDB'); return; }
    const db = await openDatabase();
    if (!db) { storageRefused('IndexedDB does not open'); return; }
    storage.db = db;
    const records = await new Promise((resolve) => {
      try {
        const tx = db.transaction(STORE, 'readonly');
        const store = tx.objectStore(STORE);
        const keys = store.getAllKeys();
        const values = store.getAll();
        tx.oncomplete = () => resolve(keys.result.map((k, i) => [k, values.result[i]]));
        tx.onerror = () => resolve(null);
        tx.onabort = () => resolve(null);
      } catch (e) {
        resolve(null);
      }
    });
    if (!records) { storageRefused('IndexedDB does not read'); return; }
    // (No destructuring in for-of: the build's JavaScript optimiser drops it.)
    for (const record of records) {
      const path = record[0];
      const bytes = record[1];
      // Only files of the data folder; anything else in the store is not ours.
      if (typeof path !== 'string' || !path.startsWith(DATA + '/') || path.includes('/../') ||
          !(bytes instanceof Uint8Array)) continue;
      try { writeFile(path, bytes); } catch (e) { console.warn('cannot restore ' + path); }
    }
    // Pictures the game downloaded and kept (the more-games cache) are decoded before it starts, as the content's.
    await Promise.all(records.filter((r) => r[1] instanceof Uint8Array)
      .map((r) => Module.webPlatform.decodeIfPicture(r[1])));
    for (const record of records) if (record[1] instanceof Uint8Array) storage.saved.set(record[0], record[1]);
    // From here on any change to the file system marks the data folder for a look.
    for (const name of ['write', 'rename', 'unlink', 'rmdir', 'truncate', 'ftruncate', 'mkdir', 'symlink']) {
      const original = FS[name];
      FS[name] = function () { storage.changed = true; return original.apply(this, arguments); };
    }
  }
  // The files of the data folder now: path -> bytes.
  function dataFiles() {
    const files = new Map();
    const walk = (folder) => {
      for (const name of FS.readdir(folder)) {
        if (name === '.' || name === '..') continue;
        const path = folder + '/' + name;
        const stat = FS.lstat(path);
        if (FS.isDir(stat.mode)) walk(path);
        else if (FS.isFile(stat.mode)) files.set(path, FS.readFile(path));
      }
    };
    walk(DATA);
    return files;
  }
  // Called at the end of every frame: what differs from the store goes in one transaction.
  function saveChanges() {
    if (!storage.changed || !storage.db || storage.refused) return;
    storage.changed = false;
    const now = dataFiles();
    const puts = [];
    const deletes = [];
    now.forEach((bytes, path) => {
      const before = storage.saved.get(path);
      if (!before || !Module.webPlatform.sameBytes(before, bytes)) puts.push([path, bytes]);
    });
    for (const path of storage.saved.keys()) if (!now.has(path)) deletes.push(path);
    if (puts.length === 0 && deletes.length === 0) return;
    let tx;
    try {
      tx = storage.db.transaction(STORE, 'readwrite', { durability: 'strict' });
      const store = tx.objectStore(STORE);
      for (const put of puts) store.put(put[1], put[0]);
      for (const path of deletes) store.delete(path);
    } catch (e) {
      storageRefused('IndexedDB does not write: ' + e);
      return;
    }
    storage.saved = now;
    storage.pending++;
    tx.oncomplete = () => { storage.pending--; storage.commits++; };
    tx.onabort = () => {
      storage.pending--;
      storageRefused('IndexedDB refused a write: ' + (tx.error ? tx.error.name : 'aborted'));
    };
  }

  // --- the browser's language as the device's locale ----------------------------------
  const known = ['en', 'ko', 'ja', 'zh', 'es', 'ru', 'pt', 'de', 'fr', 'it', 'th', 'id', 'in', 'vi', 'hi', 'tr'];
  function localeFromBrowser() {
    const tags = (navigator.languages && navigator.languages.length) ? navigator.languages
                                                                     : [navigator.language || 'en'];
    const tag = tags.find((t) => known.includes(t.split('-')[0].toLowerCase())) || tags[0] || 'en';
    return tag.replace(/-/g, '_') + '.UTF-8';
  }

  // --- settings ----------------------------------------------------------------------------
  // What the runner takes as options, the page takes from its address
  // (?NAME=VALUE), otherwise from the site's index.html (<meta
  // name="sudoku-NAME" content="VALUE">): "catalogue", the more-games
  // catalogue's address (none, no catalogue); "lobby", the versus lobby's
  // (ws://HOST:PORT or wss://..., none: VS MATCH says versus needs a room), and
  // "lobby-room", a code to pair only with friends who gave it.
  function pageSetting(name) {
    const asked = new URLSearchParams(location.search).get(name);
    if (asked) return asked;
    const meta = document.querySelector('meta[name="sudoku-' + name + '"]');
    return (meta && meta.content.trim()) || '';
  }

  // --- the versus lobby ------------------------------------------------------------------
  // The broker's WebSocket, for the lobby client (web/WebLobby.cpp): the bytes
  // that arrive wait here until the game takes them; a connection that holds
  // more than the client would ever let pile up is closed as a flood.
  const lobbySocket = (function () {
    const MOST_WAITING = 8 * 1024 * 1024;
    const sockets = new Map();
    let nextId = 1;
    function wake(entry) {
      const waiters = entry.waiters.splice(0);
      for (const w of waiters) w();
    }
    function open(url) {
      const id = nextId++;
      const entry = { state: 0, chunks: [], waiting: 0, waiters: [], socket: null };
      sockets.set(id, entry);
      const closed = () => { entry.state = 2; wake(entry); };
      try {
        const socket = new WebSocket(url);
        socket.binaryType = 'arraybuffer';
        socket.onopen = () => { entry.state = 1; wake(entry); };
        socket.onmessage = (event) => {
          const bytes = typeof event.data === 'string' ? new TextEncoder().encode(event.data)
                                                       : new Uint8Array(event.data);
          entry.chunks.push(bytes);
          entry.waiting += bytes.length;
          if (entry.waiting > MOST_WAITING) socket.close();
          wake(entry);
        };
        socket.onclose = closed;
        socket.onerror = closed;
        entry.socket = socket;
      } catch (e) {
        console.warn('lobby: ' + e.message);
        entry.state = 2;
      }
      return id;
    }
    function state(id) {
      const entry = sockets.get(id);
      return entry ? entry.state : 2;
    }
    function send(id, bytes) {
      const entry = sockets.get(id);
      if (!entry || entry.state !== 1) return 0;
      try {
        entry.socket.send(bytes.slice());
      } catch (e) {
        return 0;
      }
      return 1;
    }
    function receive(id, into) {
      const entry = sockets.get(id);
      if (!entry) return 0;
      let filled = 0;
      while (entry.chunks.length && filled < into.length) {
        const chunk = entry.chunks[0];
        const take = Math.min(chunk.length, into.length - filled);
        into.set(chunk.subarray(0, take), filled);
        filled += take;
        if (take === chunk.length) entry.chunks.shift();
        else entry.chunks[0] = chunk.subarray(take);
      }
      entry.waiting -= filled;
      return filled;
    }
    function close(id) {
      const entry = sockets.get(id);
      if (!entry) return;
      sockets.delete(id);
      if (entry.socket) {
        entry.socket.onclose = entry.socket.onerror = entry.socket.onmessage = entry.socket.onopen = null;
        try { entry.socket.close(); } catch (e) { /* closed already */ }
      }
      wake(entry);
    }
    // Until something arrives on the socket (or it opens or closes), at most `ms`.
    function wait(id, ms) {
      const entry = sockets.get(id);
      return new Promise((resolve) => {
        const timer = setTimeout(resolve, ms);
        if (!entry || entry.chunks.length || entry.state === 2) { clearTimeout(timer); setTimeout(resolve, 0); return; }
        entry.waiters.push(() => { clearTimeout(timer); resolve(); });
      });
    }
    return { open, state, send, receive, close, wait };
  })();

  // --- start ---------------------------------------------------------------------------
  Module.preRun = Module.preRun || [];
  Module.preRun.push(() => {
    mark('moduleReady');
    ENV.LANG = localeFromBrowser();
    const catalogue = pageSetting('catalogue');
    if (catalogue) ENV.SUDOKU_CATALOGUE = catalogue;
    const lobby = pageSetting('lobby');
    if (lobby) ENV.SUDOKU_LOBBY = lobby;
    const lobbyRoom = pageSetting('lobby-room');
    if (lobby && lobbyRoom) ENV.SUDOKU_LOBBY_ROOM = lobbyRoom;
    addRunDependency('sudoku-content');
    Promise.all([loadContent(), loadData()]).then(
      () => removeRunDependency('sudoku-content'),
      (e) => fail(String(e.message || e)));
  });
  // What the web host prints: its answers to the game's requests are shown in the page.
  Module.print = (text) => {
    console.log(text);
    if (text.startsWith('host: ')) say(text.substring(6));
  };
  Module.printErr = (text) => console.warn(text);

  return {
    marks, mark, say, shown, saveChanges, storage, lobbySocket,
    started() {
      mark('started');
      const status = document.getElementById('status');
      if (status) status.remove();
    },
  };
})();
