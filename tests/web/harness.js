// What every browser test of the page shares: the page's folder served by
// `python3 -m http.server` on 127.0.0.1, Debian's chromium driven headless
// through puppeteer-core, the game's scene dumps and frames read from the
// page, taps and keys in design coordinates, and the desktop runner for
// pictures and saves to compare with.
'use strict';
const { spawn, execFileSync } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');

const deps = process.env.SUDOKU_WEB_DEPS || '/opt/sudoku-web';
const puppeteer = require(path.join(deps, 'node/node_modules/puppeteer-core'));

const DESIGN_WIDTH = 480;
const DESIGN_HEIGHT = 800;

function parseArgs(argv) {
  const options = {};
  for (let i = 0; i < argv.length; i += 2) options[argv[i].replace(/^--/, '')] = argv[i + 1];
  for (const required of ['case', 'site', 'out', 'runner', 'content']) {
    if (!options[required]) throw new Error('missing --' + required);
  }
  return options;
}

// The documented server on a free port, its port read from what it prints.
function startServer(site) {
  return new Promise((resolve, reject) => {
    const server = spawn('python3', ['-u', '-m', 'http.server', '--bind', '127.0.0.1', '--directory', site, '0'],
                         { stdio: ['ignore', 'pipe', 'pipe'] });
    let seen = '';
    server.stdout.on('data', (chunk) => {
      seen += chunk;
      const m = /port (\d+)/.exec(seen);
      if (m && !server.port) {
        server.port = Number(m[1]);
        resolve(server);
      }
    });
    server.stderr.on('data', () => {});  // one line per request
    server.on('exit', (code) => { if (!server.port) reject(new Error('the static server ended: ' + code + seen)); });
  });
}

// A content server of the test's own on 127.0.0.1 (a free port): the files of
// a folder, with the header that lets a page of another origin read them
// (CORS, as a catalogue's server for the page must send); a path in `special`
// is answered by its function instead (a broken server). Every path asked for
// is kept in `requested`.
function startFileServer(folder, special) {
  const http = require('http');
  const root = path.resolve(folder);
  const server = http.createServer((request, response) => {
    const asked = decodeURIComponent(new URL(request.url, 'http://127.0.0.1').pathname);
    server.requested.push(asked);
    response.setHeader('Access-Control-Allow-Origin', '*');
    const answer = special && special[asked];
    if (answer) { answer(request, response); return; }
    const file = path.resolve(root, '.' + asked);
    fs.readFile(file, (error, data) => {
      if (error || !file.startsWith(root + path.sep)) {
        response.writeHead(404, { 'Content-Type': 'text/plain' });
        response.end('not here');
        return;
      }
      response.writeHead(200, { 'Content-Length': data.length });
      response.end(data);
    });
  });
  server.requested = [];
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => {
    server.port = server.address().port;
    server.url = (p) => 'http://127.0.0.1:' + server.port + p;
    server.stop = () => { server.closeAllConnections(); server.close(); };
    resolve(server);
  }));
}

async function launchBrowser(extraArgs) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'sudoku-chromium-'));
  const args = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
                '--disable-component-update', '--disable-sync', '--enable-unsafe-swiftshader',
                '--user-data-dir=' + profile, '--window-size=' + DESIGN_WIDTH + ',' + DESIGN_HEIGHT]
    .concat(extraArgs || []);
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({ executablePath: '/usr/bin/chromium', headless: true, args,
                                           defaultViewport: { width: DESIGN_WIDTH, height: DESIGN_HEIGHT },
                                           protocolTimeout: 120000 });
  browser.profile = profile;
  return browser;
}

// Polls until check() gives a value other than false/undefined; the page's own
// state is the proof, the time-out only ends a test that would hang.
async function until(what, check, timeoutMs = 30000) {
  const end = Date.now() + timeoutMs;
  let last;
  for (;;) {
    last = await check();
    if (last !== false && last !== undefined && last !== null) return last;
    if (Date.now() > end) throw new Error('timed out waiting for ' + what);
    await new Promise((r) => setTimeout(r, 25));
  }
}

class Game {
  constructor(page, log) { this.page = page; this.log = log; }

  // `prepare(page)` runs before the page is loaded.
  static async open(browser, url, prepare) {
    const page = await browser.newPage();
    if (prepare) await prepare(page);
    return Game.adopt(page, url);
  }

  // The game loaded into a page of the test's own.
  static async adopt(page, url) {
    const game = new Game(page, []);
    page.on('console', (m) => game.log.push(m.text()));
    page.on('pageerror', (e) => game.log.push('page error: ' + e.message));
    await page.goto(url);
    await game.started();
    return game;
  }

  async started() {
    await until('the game to start', () => this.page.evaluate(
      () => typeof Module !== 'undefined' && Module.webPage && Module.webPage.marks.started !== undefined), 60000);
  }

  dump() { return this.page.evaluate(() => Module.UTF8ToString(Module._web_scene_dump())); }
  frames() { return this.page.evaluate(() => Module._web_frames_run()); }
  async untilDump(what, predicate, timeoutMs) {
    let last = '';
    try {
      return await until(what, async () => { last = await this.dump(); return predicate(last) ? last : false; },
                         timeoutMs);
    } catch (e) {
      throw new Error(e.message + '\nlast dump:\n' + last.substring(0, 4000) + '\nconsole:\n' + this.log.join('\n'));
    }
  }
  // Only the tab in front runs frames: once an event's answer has put
  // another tab in front of the game's (a page the host opens), the frame
  // that took the event has run, and no further frame will.
  async afterFrames(count) {
    const start = await this.frames();
    await until(count + ' frames', async () => (await this.frames()) >= start + count ||
                                                (await this.page.evaluate(() => document.hidden)));
  }
  // Press, one frame, release, as the runner's `tap`; design coordinates (y up).
  async tap(x, y) {
    const px = x;
    const py = DESIGN_HEIGHT - y;
    await this.page.mouse.move(px, py);
    await this.page.mouse.down();
    await this.afterFrames(1);
    await this.page.mouse.up();
    await this.afterFrames(1);
  }
  async key(name, modifiers) {
    const keyboard = this.page.keyboard;
    for (const m of modifiers || []) await keyboard.down(m);
    await keyboard.press(name);
    for (const m of (modifiers || []).slice().reverse()) await keyboard.up(m);
    await this.afterFrames(1);
  }
  shot(file) { return this.page.screenshot({ path: file }); }
}

// The sprites of a dump that are shown (they and every node above them
// visible): [{image, world: 'x,y', line}].
function sprites(dump) {
  const found = [];
  const hiddenDepths = [];
  for (const line of dump.split('\n')) {
    const depth = line.length - line.trimStart().length;
    while (hiddenDepths.length && hiddenDepths[hiddenDepths.length - 1] >= depth) hiddenDepths.pop();
    if (/ visible=0/.test(line)) hiddenDepths.push(depth);
    if (hiddenDepths.length) continue;
    const image = /image=(\S+)/.exec(line);
    const world = /world=(\S+)/.exec(line);
    if (image && world) found.push({ image: image[1], world: world[1], line: line.trim() });
  }
  return found;
}
function has(dump, image) { return sprites(dump).some((s) => s.image === image); }

// A TCP port nobody listens on right now.
function freePort() {
  const net = require('net');
  return new Promise((resolve, reject) => {
    const probe = net.createServer();
    probe.on('error', reject);
    probe.listen(0, '127.0.0.1', () => {
      const port = probe.address().port;
      probe.close(() => resolve(port));
    });
  });
}

// The versus lobby's broker: a real nats-server on the lobby's own
// configuration (desktop/lobby/lobby.conf), its client and WebSocket ports
// free ones, in `dir`; ready once its log says so. A port taken by someone
// else in between ends the server at once: it is started again on others.
async function startLobby(options, dir) {
  fs.mkdirSync(dir, { recursive: true });
  for (let attempt = 1; ; ++attempt) {
    const port = await freePort();
    const wsPort = await freePort();
    const config = fs.readFileSync(options['lobby-conf'], 'utf8')
      .replace(/listen: 127\.0\.0\.1:4280/, 'listen: 127.0.0.1:' + wsPort);
    const conf = path.join(dir, 'lobby.conf');
    fs.writeFileSync(conf, config);
    const log = path.join(dir, 'nats.log');
    fs.rmSync(log, { force: true });
    const server = spawn(options['nats-server'], ['-c', conf, '-p', String(port), '-sd', path.join(dir, 'js'), '-l', log],
                         { stdio: 'ignore' });
    let ended = false;
    server.on('exit', () => { ended = true; });
    const text = () => (fs.existsSync(log) ? fs.readFileSync(log, 'utf8') : '');
    await until('the lobby broker to be ready or to end', () => ended || text().includes('Server is ready'), 15000);
    if (!ended) {
      return { natsUrl: 'nats://127.0.0.1:' + port, wsUrl: 'ws://127.0.0.1:' + wsPort, log,
               kill: () => server.kill('SIGKILL') };
    }
    if (attempt === 5) throw new Error('the lobby broker did not start:\n' + text());
  }
}

// The desktop runner, headless, on a script file, running beside the test:
// `finished` is its exit status.
function startRunner(options, args, script, dir) {
  fs.mkdirSync(dir, { recursive: true });
  const scriptFile = path.join(dir, 'script.txt');
  fs.writeFileSync(scriptFile, script);
  const out = fs.openSync(path.join(dir, 'out.txt'), 'w');
  const err = fs.openSync(path.join(dir, 'err.txt'), 'w');
  const runner = spawn(options.runner, ['--headless'].concat(args, ['--script', scriptFile]),
                       { stdio: ['ignore', out, err] });
  runner.finished = new Promise((resolve) => runner.on('exit', (code, signal) => resolve(signal ? signal : code)));
  runner.errors = () => fs.readFileSync(path.join(dir, 'err.txt'), 'utf8');
  return runner;
}

// The desktop runner, headless, on a script; throws when it fails.
function runRunner(options, args, script) {
  return execFileSync(options.runner, ['--headless'].concat(args, ['--script', '-']),
                      { input: script, stdio: ['pipe', 'pipe', 'pipe'] }).toString();
}

// The share of sample points (a grid over the whole picture) at which two
// PNG pictures of the same size agree within `tolerance` per channel,
// measured in the browser itself.
async function agreement(browser, pngA, pngB, tolerance = 32, columns = 48, rows = 80) {
  const page = await browser.newPage();
  const share = await page.evaluate(async (a, b, tolerance, columns, rows) => {
    async function pixels(base64) {
      const bitmap = await createImageBitmap(await (await fetch('data:image/png;base64,' + base64)).blob());
      const canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
      const ctx = canvas.getContext('2d');
      ctx.drawImage(bitmap, 0, 0);
      return { width: bitmap.width, height: bitmap.height, data: ctx.getImageData(0, 0, bitmap.width, bitmap.height).data };
    }
    const [pa, pb] = [await pixels(a), await pixels(b)];
    if (pa.width !== pb.width || pa.height !== pb.height) return -1;
    let same = 0;
    for (let r = 0; r < rows; ++r) {
      for (let c = 0; c < columns; ++c) {
        const x = Math.floor((c + 0.5) * pa.width / columns);
        const y = Math.floor((r + 0.5) * pa.height / rows);
        const i = 4 * (y * pa.width + x);
        let ok = true;
        for (let k = 0; k < 3; ++k) if (Math.abs(pa.data[i + k] - pb.data[i + k]) > tolerance) ok = false;
        if (ok) ++same;
      }
    }
    return same / (columns * rows);
  }, fs.readFileSync(pngA).toString('base64'), fs.readFileSync(pngB).toString('base64'), tolerance, columns, rows);
  await page.close();
  return share;
}

module.exports = { parseArgs, startServer, startFileServer, launchBrowser, until, Game, sprites, has, runRunner, agreement,
                   startLobby, startRunner, freePort,
                   DESIGN_WIDTH, DESIGN_HEIGHT };
