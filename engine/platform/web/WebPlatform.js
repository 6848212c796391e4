// The JavaScript half of the engine's web platform (joined to the module as a
// pre-js): what the C++ half asks the browser for, on the page's one thread.
// The page (web/) fills the pictures and fonts in before main runs.
Module.webPlatform = (function () {
  'use strict';

  // --- pictures: decoded by the browser before the game starts -------------
  const pictures = new Map();  // file size -> [{bytes, width, height, rgba}]
  function sameBytes(a, b) {
    if (a.length !== b.length) return false;
    for (let i = 0; i < a.length; ++i) if (a[i] !== b[i]) return false;
    return true;
  }
  function addPicture(bytes, width, height, rgba) {
    const list = pictures.get(bytes.length) || [];
    if (!list.some((p) => sameBytes(p.bytes, bytes))) list.push({ bytes, width, height, rgba });
    pictures.set(bytes.length, list);
  }
  function findPicture(bytes) {
    const list = pictures.get(bytes.length);
    return (list && list.find((p) => sameBytes(p.bytes, bytes))) || null;
  }
  // The browser decodes (off the page's thread); the pixels are kept by the file's bytes.
  async function decodePicture(bytes, type) {
    let bitmap;
    try {
      bitmap = await createImageBitmap(new Blob([bytes], { type }),
                                       { premultiplyAlpha: 'none', colorSpaceConversion: 'none' });
    } catch (e) {
      return;  // the engine reports the picture as one that does not decode
    }
    const canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
    const ctx = canvas.getContext('2d', { willReadFrequently: true });
    ctx.drawImage(bitmap, 0, 0);
    const rgba = ctx.getImageData(0, 0, bitmap.width, bitmap.height).data;
    addPicture(bytes, bitmap.width, bitmap.height, new Uint8Array(rgba.buffer));
    bitmap.close();
  }
  // The type and size a PNG or WebP file's header gives, or null.
  function pictureHeader(b) {
    const u32 = (at) => ((b[at] << 24) | (b[at + 1] << 16) | (b[at + 2] << 8) | b[at + 3]) >>> 0;
    const ascii = (at, text) => text.split('').every((ch, i) => b[at + i] === ch.charCodeAt(0));
    if (b.length >= 24 && b[0] === 0x89 && ascii(1, 'PNG') && ascii(12, 'IHDR')) {
      return { type: 'image/png', width: u32(16), height: u32(20) };
    }
    if (b.length < 30 || !ascii(0, 'RIFF') || !ascii(8, 'WEBP')) return null;
    if (ascii(12, 'VP8 ')) return { type: 'image/webp', width: (b[26] | (b[27] << 8)) & 0x3fff,
                                    height: (b[28] | (b[29] << 8)) & 0x3fff };
    if (ascii(12, 'VP8L')) {
      const bits = (b[21] | (b[22] << 8) | (b[23] << 16) | (b[24] << 24)) >>> 0;
      return { type: 'image/webp', width: (bits & 0x3fff) + 1, height: ((bits >>> 14) & 0x3fff) + 1 };
    }
    if (ascii(12, 'VP8X')) return { type: 'image/webp', width: (b[24] | (b[25] << 8) | (b[26] << 16)) + 1,
                                    height: (b[27] | (b[28] << 8) | (b[29] << 16)) + 1 };
    return null;
  }
  // The most pixels the engine decodes (Image::kMaxPixels): a larger picture is refused by its header.
  const MAX_PICTURE_PIXELS = 2048 * 2048;
  // Decodes a picture whose header the engine could accept; anything else is left alone.
  async function decodeIfPicture(bytes) {
    const header = pictureHeader(bytes);
    if (!header || header.width < 1 || header.height < 1 || header.width * header.height > MAX_PICTURE_PIXELS) return;
    if (!findPicture(bytes)) await decodePicture(bytes, header.type);
  }

  // --- HTTP: fetch, with the answers of the desktop's transport ---------------
  // Each transfer ends with its whole body read (or failed); a picture in it is
  // decoded first, since the engine decodes synchronously. The page then tells
  // the C++ half (web_http_done), on this thread, between frames.
  const http = {
    results: new Map(),  // id -> {transferred, status, tooLarge, body, error}
    log: [],  // the latest ended transfers (at most 256), without their bodies: what a test reads
    start(id, url, timeoutMs, maxBytes) {
      this.transfer(url, timeoutMs, maxBytes).then((r) => {
        this.results.set(id, r);
        if (this.log.length >= 256) this.log.shift();
        this.log.push({ url, transferred: r.transferred, status: r.status, tooLarge: r.tooLarge,
                        bytes: r.body ? r.body.length : 0, error: r.error });
        Module._web_http_done(id);
      });
    },
    result(id) { return this.results.get(id); },
    forget(id) { this.results.delete(id); },
    async transfer(url, timeoutMs, maxBytes) {
      const r = { transferred: false, status: 0, tooLarge: false, body: null, error: '' };
      let address;
      try { address = new URL(url); } catch (e) { r.error = 'malformed address: ' + url; return r; }
      if (address.protocol !== 'http:' && address.protocol !== 'https:') {
        r.error = 'only http and https addresses are fetched: ' + url;
        return r;
      }
      // The time-out covers connecting and the whole body, as the desktop's.
      const abort = new AbortController();
      let timedOut = false;
      const timer = setTimeout(() => { timedOut = true; abort.abort(); }, timeoutMs);
      try {
        const response = await fetch(address.href, { signal: abort.signal, credentials: 'omit', cache: 'no-store',
                                                     redirect: 'follow' });
        r.status = response.status;
        const tooLarge = () => {
          r.tooLarge = true;
          r.error = 'response body larger than ' + maxBytes + ' bytes';
          abort.abort();
          return r;
        };
        const announced = Number(response.headers.get('Content-Length'));
        if (announced > maxBytes) return tooLarge();
        const chunks = [];
        let size = 0;
        if (response.body) {
          const reader = response.body.getReader();
          for (;;) {
            const part = await reader.read();
            if (part.done) break;
            size += part.value.length;
            if (size > maxBytes) return tooLarge();
            chunks.push(part.value);
          }
        }
        const body = new Uint8Array(size);
        let at = 0;
        for (const chunk of chunks) { body.set(chunk, at); at += chunk.length; }
        r.body = body;
        r.transferred = true;
        if (r.status >= 200 && r.status < 300) await decodeIfPicture(body);
      } catch (e) {
        r.transferred = false;
        r.body = null;
        r.error = timedOut ? 'timed out after ' + timeoutMs + ' ms' : String((e && e.message) || e);
      } finally {
        clearTimeout(timer);
      }
      return r;
    },
  };

  // --- fonts: CSS fonts, the browser's sans-serif always last --------------
  const fontFamilies = new Map();  // font file path -> registered family
  const FAMILY = 'family:';
  function quoted(name) { return '"' + name.replace(/["\\]/g, '') + '"'; }
  function fontCss(path) {
    if (fontFamilies.has(path)) return quoted(fontFamilies.get(path)) + ', sans-serif';
    if (!path.startsWith(FAMILY)) return null;
    const name = path.substring(FAMILY.length);
    if (name === '' || name === 'sans-serif') return 'sans-serif';
    if (name === 'monospace' || /^courier/i.test(name)) return quoted(name) + ', monospace';
    return quoted(name) + ', sans-serif';
  }
  let textCanvas = null;
  let textContext = null;
  function context2d() {
    if (!textContext) {
      textCanvas = typeof OffscreenCanvas !== 'undefined' ? new OffscreenCanvas(1, 1) : document.createElement('canvas');
      textContext = textCanvas.getContext('2d', { willReadFrequently: true });
    }
    return textContext;
  }
  function setFont(ctx, css, px, rtl) {
    ctx.font = px + 'px ' + css;
    ctx.direction = rtl ? 'rtl' : 'ltr';
    ctx.textBaseline = 'alphabetic';
    ctx.textAlign = 'left';
  }
  const metricsCache = new Map();
  function fontMetrics(css, px) {
    const key = px + ' ' + css;
    let m = metricsCache.get(key);
    if (!m) {
      const ctx = context2d();
      setFont(ctx, css, px, false);
      const t = ctx.measureText('Hg');
      const ascent = Math.ceil(t.fontBoundingBoxAscent);
      const descent = Math.ceil(t.fontBoundingBoxDescent);
      m = { ascent, descent, lineSkip: ascent + descent };
      metricsCache.set(key, m);
    }
    return m;
  }
  function measureText(css, px, rtl, text) {
    const ctx = context2d();
    setFont(ctx, css, px, rtl);
    return Math.round(ctx.measureText(text).width);
  }
  let lastTextPixels = new Uint8Array(0);
  function renderText(css, px, rtl, text, r, g, b) {
    const m = fontMetrics(css, px);
    const ctx = context2d();
    setFont(ctx, css, px, rtl);
    const width = Math.max(1, Math.round(ctx.measureText(text).width));
    const height = Math.max(1, m.ascent + m.descent);
    if (textCanvas.width < width || textCanvas.height < height) {
      textCanvas.width = Math.max(textCanvas.width, width);
      textCanvas.height = Math.max(textCanvas.height, height);
    }
    ctx.clearRect(0, 0, width, height);
    setFont(ctx, css, px, rtl);  // resizing the canvas resets its state
    ctx.fillStyle = 'rgb(' + r + ',' + g + ',' + b + ')';
    ctx.fillText(text, rtl ? width : 0, m.ascent);
    lastTextPixels = ctx.getImageData(0, 0, width, height).data;
    return { width, height };
  }

  // --- sound: Web Audio ------------------------------------------------------
  const audio = {
    ctx: null, sounds: new Map(), nextId: 1, music: null, musicGain: null, effectsGain: null,
    effects: new Set(),
    open() {
      const Context = window.AudioContext || window.webkitAudioContext;
      if (!Context) return false;
      try { this.ctx = new Context(); } catch (e) { return false; }
      this.musicGain = this.ctx.createGain();
      this.musicGain.connect(this.ctx.destination);
      this.effectsGain = this.ctx.createGain();
      this.effectsGain.connect(this.ctx.destination);
      return true;
    },
    // Browsers start sound only from a user's gesture.
    unlock() { if (this.ctx && this.ctx.state === 'suspended') this.ctx.resume(); },
    close() {
      this.stopMusic();
      this.stopEffects();
      if (this.ctx) this.ctx.close();
      this.ctx = null;
      this.sounds.clear();
    },
    load(path) {
      if (!this.ctx) return 0;
      let bytes;
      try { bytes = FS.readFile(path); } catch (e) { return 0; }
      const id = this.nextId++;
      const sound = { buffer: null, failed: false, ready: null };
      this.sounds.set(id, sound);
      this.ctx.decodeAudioData(bytes.buffer.slice(bytes.byteOffset, bytes.byteOffset + bytes.length)).then(
        (buffer) => { sound.buffer = buffer; if (sound.ready) sound.ready(); },
        () => { sound.failed = true; });
      return id;
    },
    unload(id) { this.sounds.delete(id); },
    startMusic() {
      const m = this.music;
      const sound = this.sounds.get(m.id);
      if (!sound || !sound.buffer || !this.ctx) return;
      const source = this.ctx.createBufferSource();
      source.buffer = sound.buffer;
      source.loop = m.loop;
      source.connect(this.musicGain);
      const offset = m.offset % sound.buffer.duration;
      source.start(0, offset);
      m.startedAt = this.ctx.currentTime - offset;
      m.source = source;
      source.onended = () => { if (this.music === m && m.source === source && !m.loop) m.ended = true; };
    },
    playMusic(id, loop) {
      const sound = this.sounds.get(id);
      if (!sound || sound.failed) return false;
      this.stopMusic();
      const m = { id, loop, source: null, startedAt: 0, offset: 0, paused: false, ended: false };
      this.music = m;
      if (sound.buffer) this.startMusic();
      else sound.ready = () => { if (this.music === m && !m.paused) this.startMusic(); };
      return true;
    },
    stopMusic() {
      if (this.music && this.music.source) { try { this.music.source.stop(); } catch (e) {} }
      this.music = null;
    },
    pauseMusic() {
      const m = this.music;
      if (!m || m.paused) return;
      m.paused = true;
      if (m.source) {
        m.offset = this.ctx.currentTime - m.startedAt;
        try { m.source.stop(); } catch (e) {}
        m.source = null;
      }
    },
    resumeMusic() {
      const m = this.music;
      if (!m || !m.paused) return;
      m.paused = false;
      this.startMusic();
    },
    musicPlaying() { return this.music !== null && !this.music.ended; },
    setMusicVolume(volume) { if (this.musicGain) this.musicGain.gain.value = volume; },
    playEffect(id, loop, gain, pan) {
      const sound = this.sounds.get(id);
      if (!sound || !sound.buffer || !this.ctx || this.effectsPaused) return false;
      const source = this.ctx.createBufferSource();
      source.buffer = sound.buffer;
      source.loop = loop;
      const level = this.ctx.createGain();
      level.gain.value = gain;
      let last = level;
      if (this.ctx.createStereoPanner && pan !== 0) {
        const panner = this.ctx.createStereoPanner();
        panner.pan.value = pan;
        level.connect(panner);
        last = panner;
      }
      last.connect(this.effectsGain);
      source.connect(level);
      source.start();
      this.effects.add(source);
      source.onended = () => this.effects.delete(source);
      return true;
    },
    // Effects are short: paused ones are dropped, and new ones wait for the resume.
    pauseEffects() { this.effectsPaused = true; this.stopEffects(); },
    resumeEffects() { this.effectsPaused = false; },
    stopEffects() {
      for (const source of this.effects) { try { source.stop(); } catch (e) {} }
      this.effects.clear();
    },
  };

  // --- the canvas and its input ---------------------------------------------
  const EventKind = { Other: 0, PointerDown: 1, PointerMove: 2, PointerUp: 3, Wheel: 4, Key: 5, Resized: 6,
                      Minimized: 7, Restored: 8, FocusLost: 9, FocusGained: 10, CloseRequested: 11 };
  const events = [];
  let urgent = null;  // runs a frame at once (the tab is being hidden, so no frame may follow)
  function canvas() { return document.getElementById('canvas'); }
  function canvasSize() {
    const c = canvas();
    const box = c.getBoundingClientRect();
    const ratio = window.devicePixelRatio || 1;
    const pixelWidth = Math.max(1, Math.round(box.width * ratio));
    const pixelHeight = Math.max(1, Math.round(box.height * ratio));
    if (c.width !== pixelWidth) c.width = pixelWidth;
    if (c.height !== pixelHeight) c.height = pixelHeight;
    return { width: box.width, height: box.height, pixelWidth, pixelHeight };
  }
  // Keys whose browser default (scrolling, leaving the page's focus) the game replaces.
  const ownKeys = new Set(['ArrowLeft', 'ArrowRight', 'ArrowUp', 'ArrowDown', ' ', 'Backspace', 'Tab', 'Escape']);
  function startInput() {
    const c = canvas();
    const held = new Map();  // key -> modifiers at its press
    function at(e) {
      const box = c.getBoundingClientRect();
      return { x: e.clientX - box.left, y: e.clientY - box.top };
    }
    c.addEventListener('pointerdown', (e) => {
      audio.unlock();
      if (c.setPointerCapture) { try { c.setPointerCapture(e.pointerId); } catch (err) {} }
      events.push(Object.assign({ kind: EventKind.PointerDown, primary: e.isPrimary && e.button === 0 }, at(e)));
      e.preventDefault();
    });
    c.addEventListener('pointermove', (e) => {
      if (!e.isPrimary) return;
      events.push(Object.assign({ kind: EventKind.PointerMove, held: (e.buttons & 1) !== 0 }, at(e)));
    });
    const up = (e) => {
      events.push(Object.assign({ kind: EventKind.PointerUp, primary: e.isPrimary && e.button === 0 }, at(e)));
    };
    c.addEventListener('pointerup', up);
    c.addEventListener('pointercancel', up);
    c.addEventListener('wheel', (e) => {
      // Notches away from the user are positive, as a desktop wheel's.
      const perNotch = e.deltaMode === 1 ? 3 : e.deltaMode === 2 ? 1 : 100;
      events.push(Object.assign({ kind: EventKind.Wheel, wheel: -e.deltaY / perNotch }, at(e)));
      e.preventDefault();
    }, { passive: false });
    c.addEventListener('contextmenu', (e) => e.preventDefault());
    const key = (e, pressed) => {
      if (pressed) audio.unlock();
      let mods = { ctrl: e.ctrlKey || e.metaKey, shift: e.shiftKey, alt: e.altKey };
      if (pressed) held.set(e.key, mods);
      else if (held.has(e.key)) { mods = held.get(e.key); held.delete(e.key); }
      events.push(Object.assign({ kind: EventKind.Key, key: e.key, pressed }, mods));
      const shortcut = mods.ctrl && /^[zyZY]$/.test(e.key);
      if (ownKeys.has(e.key) || shortcut) e.preventDefault();
    };
    window.addEventListener('keydown', (e) => key(e, true));
    window.addEventListener('keyup', (e) => key(e, false));
    window.addEventListener('resize', () => events.push({ kind: EventKind.Resized }));
    document.addEventListener('visibilitychange', () => {
      events.push({ kind: document.hidden ? EventKind.Minimized : EventKind.Restored });
      if (urgent) urgent();
    });
    if (document.hidden) events.push({ kind: EventKind.Minimized });
  }
  function nextEvent() { return events.length ? events.shift() : null; }

  // --- files: the module's memory file system ---------------------------------
  // Its rename (emscripten 3.1.6) keeps a file it replaces in its name cache:
  // once the new file is deleted, the replaced one is found again, old bytes
  // and all (a removed record would come back). The replaced file leaves the
  // cache with the rename.
  function mendRename() {
    const rename = FS.rename;
    const nodeAt = (path) => {
      try { return FS.lookupNode(FS.lookupPath(path, { parent: true }).node, PATH.basename(path)); } catch (e) {
        return null;
      }
    };
    FS.rename = function (oldPath, newPath) {
      const replaced = nodeAt(newPath);
      const result = rename.apply(this, arguments);
      if (replaced && nodeAt(newPath) !== replaced) FS.hashRemoveNode(replaced);
      return result;
    };
  }
  Module.preRun = Module.preRun || [];
  Module.preRun.push(mendRename);

  return {
    addPicture, findPicture, sameBytes, decodePicture, decodeIfPicture, http,
    registerFont(path, family) { fontFamilies.set(path, family); },
    fontCss, fontMetrics, measureText, renderText,
    lastText() { return lastTextPixels; },
    audio,
    canvasSize, startInput, nextEvent,
    setUrgentFrame(run) { urgent = run; },
  };
})();
