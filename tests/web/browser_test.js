// The page in a real browser: one case per run, named by --case (ctest runs
// each as its own test). See harness.js for what they share.
'use strict';
const fs = require('fs');
const path = require('path');
const { parseArgs, startServer, startFileServer, launchBrowser, until, Game, sprites, has, runRunner, agreement,
        startLobby, startRunner, freePort } = require('./harness.js');

const GIFT_OK = [240, 284];
const EASY = [123, 465];
const STAGE_ONE = [60, 75];
const NEXT = [391, 90];
const YES = [330, 182];
const MEMO = [50, 44];
const HINT = [50, 133];
const ERASE = [431, 89];
const UNDO = [355, 695];
const VS_MATCH = [360, 275];
const REDO = [405, 695];
const MENU_MORE = [55, 30];

// The board of the content pack: cells of 50 points from (14, 651), a point between boxes.
function cellCentre(x, y) { return [14 + 50 * x + 25 + Math.floor(x / 3), 651 - 50 * y - 25 - Math.floor(y / 3)]; }
function worldOf(x, y) { const [cx, cy] = cellCentre(x, y); return cx.toFixed(1) + ',' + cy.toFixed(1); }
function keypad(digit) { const k = digit - 1; return [146 + 95 * (k % 3), 147 - 58 * Math.floor(k / 3)]; }

function readLevel(options, stage) {
  const text = fs.readFileSync(path.join(options.content, 'Level/Easy/Easy' + stage), 'latin1').substring(0, 81);
  const cells = [];
  for (let i = 0; i < 81; ++i) {
    const b = text[i];
    cells.push({ x: i % 9, y: Math.floor(i / 9), answer: b >= 'A' && b <= 'I' ? b.charCodeAt(0) - 64 : 0,
                 given: b >= '1' && b <= '9' ? Number(b) : 0 });
  }
  return cells;
}
// The digit pictures at a cell, sorted.
function digitsAt(dump, x, y) {
  const at = worldOf(x, y);
  return sprites(dump).filter((s) => s.world === at && /^ingame\/(num\d|cell_memo\d)\.png$/.test(s.image)).map((s) => s.image).sort();
}
// The board as the dump shows it: every cell's digit and memo pictures.
function boardOf(dump) {
  const rows = [];
  for (let y = 0; y < 9; ++y) for (let x = 0; x < 9; ++x) rows.push(digitsAt(dump, x, y).join('+'));
  return rows.join('|');
}
function clockOf(dump) {
  return sprites(dump).filter((s) => s.image.startsWith('ingame/time_num')).map((s) => s.image.substring(15, s.image.length - 4))
    .map((d) => (d === '10' ? ':' : d)).join('');
}
// Seconds on the clock (its sprites come right to left).
function secondsOf(dump) {
  const digits = clockOf(dump).split('').reverse().join('').split(':').map(Number);
  return digits.reduce((total, part) => total * 60 + part, 0);
}
function check(condition, message) { if (!condition) throw new Error(message); }
const isPuzzle = (d) => d.includes('SudokuGame') && has(d, 'ingame/board.png');
const isResult = (d) => sprites(d).some((s) => s.image.startsWith('result/'));

async function toMainMenu(game) {
  await game.untilDump('the main menu', (d) => d.includes('MainMenu'));
  await game.afterFrames(40);  // the splash's fade into it has ended
  const menu = await game.dump();
  if (has(menu, 'item/text_everyday.png')) {
    await game.tap(...GIFT_OK);
    await game.untilDump('the gift to close', (d) => !has(d, 'item/text_everyday.png'));
  }
}
async function toStageOne(game) {
  await toMainMenu(game);
  await game.tap(...EASY);
  await game.untilDump('the stage select', (d) => d.includes('StageSelectLayer'));
  await game.tap(...STAGE_ONE);
}

// Enters every answer by taps on the board and the keypad.
async function solveByTaps(game, cells) {
  for (const c of cells.filter((c) => c.answer)) {
    await game.tap(...cellCentre(c.x, c.y));
    await game.tap(...keypad(c.answer));
  }
}
// The selected cell: [x, y].
function selectedCell(dump) {
  const cursor = sprites(dump).find((s) => s.image === 'ingame/cursor1.png');
  for (let y = 0; y < 9; ++y) for (let x = 0; x < 9; ++x) if (cursor && cursor.world === worldOf(x, y)) return [x, y];
  return null;
}
// Enters every answer by keys alone, from the top left cell, row by row in a snake; afterDigit(cell, index)
// runs after each entry.
async function solveByKeys(game, cells, afterDigit) {
  const [x, y] = selectedCell(await game.dump()) || [4, 4];
  for (let i = 0; i < x; ++i) await game.key('ArrowLeft');
  for (let i = 0; i < y; ++i) await game.key('ArrowUp');
  let entered = 0;
  for (let row = 0; row < 9; ++row) {
    for (let step = 0; step < 9; ++step) {
      const column = row % 2 === 0 ? step : 8 - step;
      const c = cells[9 * row + column];
      if (c.answer) {
        await game.key(String(c.answer));
        if (afterDigit) await afterDigit(c, entered++);
      }
      if (step < 8) await game.key(row % 2 === 0 ? 'ArrowRight' : 'ArrowLeft');
    }
    if (row < 8) await game.key('ArrowDown');
  }
}


// --- the more-games catalogue ------------------------------------------------------
// PNGs drawn by the browser, one colour each with a darker border: {name: Buffer}.
async function drawPngs(browser, specs) {
  const page = await browser.newPage();
  const drawn = await page.evaluate(async (specs) => {
    const out = {};
    for (const s of specs) {
      const canvas = new OffscreenCanvas(s.width, s.height);
      const ctx = canvas.getContext('2d');
      ctx.fillStyle = s.border;
      ctx.fillRect(0, 0, s.width, s.height);
      const b = Math.max(1, Math.floor(Math.min(s.width, s.height) / 12));
      ctx.fillStyle = s.fill;
      ctx.fillRect(b, b, s.width - 2 * b, s.height - 2 * b);
      const bytes = new Uint8Array(await (await canvas.convertToBlob({ type: 'image/png' })).arrayBuffer());
      let text = '';
      for (const byte of bytes) text += String.fromCharCode(byte);
      out[s.name] = btoa(text);
    }
    return out;
  }, specs);
  await page.close();
  const pictures = {};
  for (const name of Object.keys(drawn)) pictures[name] = Buffer.from(drawn[name], 'base64');
  return pictures;
}
// A catalogue folder as the maker's content server holds one (the desktop's catalogue tests serve the same
// shape): the six screen pictures under pic/, one icon per app under icon/, catalogue.json naming them at `base`.
async function writeCatalogue(browser, folder, base, appIds, rate) {
  fs.rmSync(folder, { recursive: true, force: true });
  const specs = [['pic/bg_row', 480, 800], ['pic/bg_col', 480, 800], ['pic/gotit', 80, 30], ['pic/iconback', 140, 150],
                 ['pic/more', 150, 60], ['pic/start', 200, 70], ['pic/x', 50, 50]]
    .concat(appIds.map((id) => ['icon/' + id, 96, 96]))
    .map(([name, width, height], i) => ({ name, width, height, fill: 'hsl(' + (i * 47) % 360 + ',70%,55%)',
                                          border: 'hsl(' + (i * 47) % 360 + ',70%,25%)' }));
  const pictures = await drawPngs(browser, specs);
  for (const name of Object.keys(pictures)) {
    fs.mkdirSync(path.join(folder, path.dirname(name)), { recursive: true });
    fs.writeFileSync(path.join(folder, name + '.png'), pictures[name]);
  }
  const catalogue = {
    DENY_APPID: 'empty', RATE: rate, BG_IMG_URL_ROW: base + '/pic/bg_row', BG_IMG_URL_COL: base + '/pic/bg_col',
    GOTIT_IMG_URL: base + '/pic/gotit', ICONBACK_IMG_URL: base + '/pic/iconback', MORE_IMG_URL: base + '/pic/more',
    START_IMG_URL: base + '/pic/start', X_IMG_URL: base + '/pic/x',
    PACKAGE: appIds.map((id) => ({ AOS_ALLOW_CONTRY_CODE: 'all', AOS_DENY_CONTRY_CODE: 'empty', AOS_PACKAGE: id,
                                   IMG_URL: base + '/icon/' + id })),
  };
  fs.writeFileSync(path.join(folder, 'catalogue.json'), JSON.stringify(catalogue));
}
function httpLog(game) { return game.page.evaluate(() => Module.webPlatform.http.log); }
// The apps whose icons the more-games screen shows, and its icon frames.
function moreScreen(dump) {
  const shown = sprites(dump);
  return {
    frames: shown.filter((s) => s.image.endsWith('_iconback.png')).length,
    apps: shown.map((s) => /_(com\.maker\.[a-z0-9]+)\.png$/.exec(s.image)).filter((m) => m).map((m) => m[1]),
  };
}
const isMoreScreen = (d) => /\n {2}MoreScene /.test(d);
// The more-games screen, once every transfer the catalogue started has ended and the readiness check (one
// picture a frame) has had its frames: after the splash when it offered the screen, else from the menu's button.
async function toMoreScreen(game, transfers) {
  await until(transfers + ' transfers to end', async () => (await httpLog(game)).length >= transfers);
  await game.afterFrames(40);
  const d = await game.untilDump('the splash to end', (d) => isMoreScreen(d) || d.includes('MainMenu'));
  if (isMoreScreen(d)) return d;
  await toMainMenu(game);
  await game.tap(...MENU_MORE);
  return game.untilDump('the more-games screen', isMoreScreen);
}

// The board the dump shows, solved: every cell with its given or its answer.
function solvedFromDump(dump) {
  const grid = [];
  for (let y = 0; y < 9; ++y) {
    for (let x = 0; x < 9; ++x) {
      // Givens are drawn bold (num_bN) in a versus match, plain (numN) otherwise.
      const at = worldOf(x, y);
      const digit = sprites(dump).filter((s) => s.world === at).map((s) => /^ingame\/num(?:_b)?(\d)\.png$/.exec(s.image))
        .find((m) => m);
      grid.push(digit ? Number(digit[1]) : 0);
    }
  }
  const givens = grid.slice();
  const fits = (i, d) => {
    const x = i % 9, y = Math.floor(i / 9);
    for (let k = 0; k < 9; ++k) {
      if (grid[9 * y + k] === d || grid[9 * k + x] === d) return false;
      const bx = 3 * Math.floor(x / 3) + (k % 3), by = 3 * Math.floor(y / 3) + Math.floor(k / 3);
      if (grid[9 * by + bx] === d) return false;
    }
    return true;
  };
  const solve = (i) => {
    if (i === 81) return true;
    if (grid[i]) return solve(i + 1);
    for (let d = 1; d <= 9; ++d) {
      if (!fits(i, d)) continue;
      grid[i] = d;
      if (solve(i + 1)) return true;
    }
    grid[i] = 0;
    return false;
  };
  check(solve(0), 'the board in the dump has no solution:\n' + boardOf(dump));
  return grid.map((d, i) => ({ x: i % 9, y: Math.floor(i / 9), given: givens[i], answer: givens[i] ? 0 : d }));
}

// The desktop runner's way into a lobby match, as its own lobby tests script it.
const RUNNER_TO_MATCH = 'wait 3\ntap 240 284\nwait 0.5\ntap ' + VS_MATCH.join(' ') +
  '\nawait peer b 120\nwait 5\nawait peer f 120\nwait 1.5\n';

const cases = {
  // No lobby set for the page: VS MATCH says in the page that versus needs a room.
  async noroom(env) {
    const game = await Game.open(env.browser, env.url);
    await toMainMenu(game);
    await game.tap(...VS_MATCH);
    await until('the page to say versus needs a room', () => game.page.evaluate(
      () => Module.webPage.shown.some((t) => t.startsWith('Versus needs a room'))));
  },

  // A lobby set, but no broker there: VS MATCH says it cannot be reached, and the page plays on.
  async lobbygone(env) {
    const port = await freePort();
    const game = await Game.open(env.browser, env.url + '?lobby=ws://127.0.0.1:' + port);
    await toMainMenu(game);
    await game.tap(...VS_MATCH);
    await until('the page to say the lobby cannot be reached',
                () => game.log.some((t) => t.includes('the lobby at ws://127.0.0.1:' + port + ' cannot be reached')));
    check(!(await game.page.evaluate(() => Module.webPage.shown.some((t) => t.startsWith('Versus needs a room')))),
          'a page with a lobby said versus needs a room');
    await game.tap(...EASY);
    await game.untilDump('the stage select', (d) => d.includes('StageSelectLayer'));
  },

  // The page and a desktop runner press VS MATCH in one lobby (a real
  // nats-server: the runner on its NATS port, the page on its WebSocket) and
  // race: the page solves the board, wins, and the runner loses.
  async versus(env) {
    const lobby = await startLobby(env.options, path.join(env.out, 'lobby'));
    try {
      const bobDir = path.join(env.out, 'Bob');
      fs.rmSync(bobDir, { recursive: true, force: true });
      fs.mkdirSync(path.join(bobDir, 'data'), { recursive: true });
      const bobResult = path.join(bobDir, 'result.txt');
      const bob = startRunner(env.options, ['--data', path.join(bobDir, 'data'), '--name', 'Bob', '--country', 'US',
                                            '--now', '1750000000', '--host-log', path.join(bobDir, 'host.log'),
                                            '--lobby', lobby.natsUrl],
                              RUNNER_TO_MATCH + 'dump ' + path.join(bobDir, 'race.txt') +
                              '\nawait peer l 300\nwait 1\ndump ' + bobResult + '\n', bobDir);
      const game = await Game.open(env.browser, env.url + '?lobby=' + encodeURIComponent(lobby.wsUrl));
      await toMainMenu(game);
      await game.tap(...VS_MATCH);
      // The givens come onto the board when the race starts.
      const givens = (d) => sprites(d).filter((s) => /^ingame\/num_b\d\.png$/.test(s.image)).length;
      await game.untilDump('the race to begin', (d) => isPuzzle(d) && d.includes('text="Bob"') && givens(d) >= 17, 120000);
      await game.afterFrames(2);
      const race = await game.dump();
      fs.writeFileSync(path.join(env.out, 'race.txt'), race);
      const cells = solvedFromDump(race);
      const blanks = cells.filter((c) => c.answer);
      // The board takes keys once the race has started: the first answer shows that it does.
      const first = blanks[0];
      await until('the board to take the first answer', async () => {
        await game.tap(...cellCentre(first.x, first.y));
        await game.tap(...keypad(first.answer));
        return digitsAt(await game.dump(), first.x, first.y).includes('ingame/num' + first.answer + '.png');
      }, 60000);
      await solveByTaps(game, blanks.slice(1));
      await game.untilDump('the page to win', (d) => has(d, 'result/win.png'), 60000);
      await game.shot(path.join(env.out, 'web-won.png'));
      const status = await bob.finished;
      check(status === 0, 'the desktop runner failed (' + status + '):\n' + bob.errors());
      check(has(fs.readFileSync(bobResult, 'utf8'), 'result/lose.png'), 'the desktop runner did not lose');
      check(fs.readFileSync(path.join(bobDir, 'host.log'), 'utf8').includes('doJniMessage (III)V 117 0 1'),
            'the desktop runner did not record its loss');
    } finally {
      lobby.kill();
    }
  },


  // The splash, then the main menu with the daily gift, drawn as the desktop draws it.
  async menu(env) {
    const game = await Game.open(env.browser, env.url);
    await game.untilDump('the splash', (d) => d.includes('InitScene'));
    await game.untilDump('the main menu with the daily gift',
                         (d) => d.includes('MainMenu') && has(d, 'item/text_everyday.png'));
    await game.afterFrames(90);  // the popup's opening has ended
    const webShot = path.join(env.out, 'web-menu.png');
    await game.shot(webShot);
    const desktopShot = path.join(env.out, 'desktop-menu.png');
    const data = path.join(env.out, 'desktop-data');
    fs.rmSync(data, { recursive: true, force: true });  // a first start, as the page's
    runRunner(env.options, ['--data', data], 'wait 4\nshot ' + desktopShot + '\n');
    const share = await agreement(env.browser, webShot, desktopShot);
    console.log('sample points agreeing with the desktop: ' + (100 * share).toFixed(1) + ' %');
    check(share >= 0.95, 'only ' + (100 * share).toFixed(1) + ' % of the sample points agree with the desktop shot');
  },

  // Stage 1 by taps (with a memo, a conflict, erase, undo, redo and a hint on the way), then stage 2 by keys.
  async play(env) {
    const game = await Game.open(env.browser, env.url);
    // The page's file system: a file replaced by a rename and then deleted stays deleted (the game replaces
    // its records so, and deletes the game in progress's record at a clear; its older text came back, and
    // the next stage took the cleared stage's board and history).
    const back = await game.page.evaluate(() => {
      Module.FS.writeFile('/tmp/record', 'older');
      Module.FS.writeFile('/tmp/record.new', 'newer');
      Module.FS.rename('/tmp/record.new', '/tmp/record');
      Module.FS.unlink('/tmp/record');
      try { return new TextDecoder().decode(Module.FS.readFile('/tmp/record')); } catch (e) { return null; }
    });
    check(back === null, 'a deleted file came back as "' + back + '"');
    await toStageOne(game);
    await game.untilDump('the puzzle', isPuzzle);
    const cells = readLevel(env.options, 1);
    const blanks = cells.filter((c) => c.answer);
    const first = blanks[0];
    // A memo: memo mode, two digits pencilled in, memo mode off.
    await game.tap(...cellCentre(first.x, first.y));
    await game.tap(...MEMO);
    await game.tap(...keypad(first.answer));
    await game.tap(...keypad(first.answer === 9 ? 1 : first.answer + 1));
    await game.tap(...MEMO);
    let d = await game.untilDump('two memos', (d) => digitsAt(d, first.x, first.y).length === 2);
    check(digitsAt(d, first.x, first.y).every((i) => i.includes('cell_memo')), 'memos drawn: ' + digitsAt(d, first.x, first.y));
    // A conflict: a digit the row already has.
    const rowGiven = cells.find((c) => c.y === first.y && c.given);
    await game.tap(...keypad(rowGiven.given));
    d = await game.untilDump('the conflict', (d) => has(d, 'ingame/cursor_warning.png'));
    // Erased, and the conflict goes with it.
    await game.tap(...ERASE);
    await game.untilDump('the erased cell without the conflict',
                         (d) => digitsAt(d, first.x, first.y).length === 0 && !has(d, 'ingame/cursor_warning.png'));
    // Undo brings the conflicting digit back, redo erases it again.
    await game.tap(...UNDO);
    await game.untilDump('the undone erase', (d) => digitsAt(d, first.x, first.y).join() === 'ingame/num' + rowGiven.given + '.png');
    await game.tap(...REDO);
    await game.untilDump('the redone erase', (d) => digitsAt(d, first.x, first.y).length === 0);
    // A hint fills the selected cell with its answer.
    await game.tap(...HINT);
    await game.untilDump('the hint', (d) => digitsAt(d, first.x, first.y).join() === 'ingame/num' + first.answer + '.png');
    const clockBefore = secondsOf(await game.dump());
    await solveByTaps(game, blanks.slice(1));
    d = await game.untilDump('the result screen of stage 1', isResult);
    console.log('stage 1 solved by taps, clock ' + clockBefore + ' s when the taps began');
    await game.shot(path.join(env.out, 'result-1.png'));
    // Stage 2 by keys alone, with undo and redo by their keys on the way.
    await game.tap(...NEXT);
    await game.untilDump('stage 2', (d) => isPuzzle(d) && !isResult(d) && has(d, 'ingame/mode_num2.png'));
    await game.afterFrames(60);  // the fade into it has ended
    const cells2 = readLevel(env.options, 2);
    await solveByKeys(game, cells2, async (c, index) => {
      if (index !== 2) return;
      const entered = await game.untilDump('the third key entry', (d) => digitsAt(d, c.x, c.y).length === 1);
      // Q undoes the entry (the selection goes back with it), E redoes it, as the runner's keys do.
      await game.key('q');
      await game.untilDump('the undone key entry', (d) => digitsAt(d, c.x, c.y).length === 0);
      await game.key('e');
      const redone = await game.untilDump('the redone key entry',
                                          (d) => digitsAt(d, c.x, c.y).join() === 'ingame/num' + c.answer + '.png');
      check(boardOf(redone) === boardOf(entered) && String(selectedCell(redone)) === String([c.x, c.y]),
            'the redo did not bring back the board and the selection of the entry');
      // Ctrl+Z and Ctrl+Y do the same.
      await game.key('z', ['Control']);
      await game.untilDump('the entry undone by Ctrl+Z', (d) => digitsAt(d, c.x, c.y).length === 0);
      await game.key('y', ['Control']);
      await game.untilDump('the entry redone by Ctrl+Y', (d) => boardOf(d) === boardOf(entered));
    });
    await game.untilDump('the result screen of stage 2', isResult);
    await game.shot(path.join(env.out, 'result-2.png'));
  },

  // Reload in the middle of a game: the resume question, then the board, the clock and the undo history back.
  async reload(env) {
    const game = await Game.open(env.browser, env.url);
    await toStageOne(game);
    await game.untilDump('the puzzle', isPuzzle);
    const blanks = readLevel(env.options, 1).filter((c) => c.answer);
    await game.tap(...cellCentre(blanks[0].x, blanks[0].y));
    await game.tap(...MEMO);
    await game.tap(...keypad(blanks[0].answer));
    await game.tap(...MEMO);
    const boards = [];
    for (const c of blanks.slice(1, 4)) {
      boards.push(boardOf(await game.dump()));
      await game.tap(...cellCentre(c.x, c.y));
      await game.tap(...keypad(c.answer));
    }
    await game.untilDump('the clock at 2 s', (d) => secondsOf(d) >= 2);
    // One more move: the clock is saved with it, so it comes back at least at the time shown just before
    // the move (a dump after the move may already show a later second on a busy machine).
    const last = blanks[4];
    const beforeLastMove = await game.dump();
    boards.push(boardOf(beforeLastMove));
    await game.tap(...cellCentre(last.x, last.y));
    await game.tap(...keypad(last.answer));
    const before = await game.untilDump('the last move', (d) => digitsAt(d, last.x, last.y).length === 1);
    const seconds = secondsOf(beforeLastMove);
    // The last move's files are in the browser's storage.
    await until('the saves to land', () => game.page.evaluate(
      () => Module.webPage.storage.pending === 0 && Module.webPage.storage.commits > 0));
    await game.page.reload();
    await game.started();
    await toMainMenu(game);
    // Easy asks first whether to go on with the saved game.
    await game.tap(...EASY);
    await game.untilDump('the resume question', (d) => d.includes('NoticePopup') && d.includes('saved game'));
    await game.afterFrames(20);
    await game.tap(...YES);
    const resumed = await game.untilDump('the resumed puzzle', (d) => isPuzzle(d) && !d.includes('NoticePopup'));
    check(boardOf(resumed) === boardOf(before), 'the board did not come back:\n' + boardOf(resumed) + '\n' + boardOf(before));
    check(secondsOf(resumed) >= seconds, 'the clock came back as ' + clockOf(resumed) + ', was ' + clockOf(beforeLastMove) + ' before the last move');
    await game.tap(...UNDO);
    await game.untilDump('the undo of the last move before the reload', (d) => boardOf(d) === boards[boards.length - 1]);
  },

  // The tab hidden: the game goes to the background and its clock stops, even with frames running; shown, it runs on.
  async hidden(env) {
    const game = await Game.open(env.browser, env.url);
    await toStageOne(game);
    await game.untilDump('the puzzle', isPuzzle);
    await game.untilDump('the clock at 2 s', (d) => secondsOf(d) >= 2);
    const other = await env.browser.newPage();
    await other.bringToFront();
    await until('the game tab to be hidden', () => game.page.evaluate(() => document.hidden));
    const atHide = secondsOf(await game.dump());
    // Frames go on (as a browser may run them for a hidden tab) for three seconds of real time.
    const end = Date.now() + 3000;
    while (Date.now() < end) {
      await game.page.evaluate(() => Module._web_frame_now());
      await new Promise((r) => setTimeout(r, 50));  // lets real time pass: the clock is what is measured
    }
    const whileHidden = secondsOf(await game.dump());
    check(whileHidden <= atHide + 1, 'the clock ran while hidden: ' + atHide + ' s -> ' + whileHidden + ' s');
    await game.page.bringToFront();
    await until('the game tab to be shown', () => game.page.evaluate(() => !document.hidden));
    await game.untilDump('the clock to run again', (d) => secondsOf(d) >= whileHidden + 2);
    await other.close();
  },

  // No storage: the game plays, and the page says once that progress will not be kept. First a real refusal:
  // chromium's own quota for the site (a context of its own, quota cut to one byte through DevTools) refuses
  // every write the page makes. Then a stand-in for what chromium never does, an IndexedDB that does not
  // open at all (as private windows of some other browsers have): a script makes the page's open fail.
  async refused(env) {
    async function playsAndSaysOnce(game, what) {
      await toStageOne(game);
      await game.untilDump(what + ': the puzzle', isPuzzle);
      const blanks = readLevel(env.options, 1).filter((c) => c.answer);
      for (const c of blanks.slice(0, 4)) {
        await game.tap(...cellCentre(c.x, c.y));
        await game.tap(...keypad(c.answer));
      }
      await game.untilDump(what + ': four digits',
                           (d) => blanks.slice(0, 4).every((c) => digitsAt(d, c.x, c.y).length === 1));
      const said = await until(what + ': the page to say it', async () => {
        const shown = await game.page.evaluate(() => Module.webPage.shown);
        const about = shown.filter((t) => t.includes('progress will not be kept'));
        return about.length > 0 ? about : false;
      });
      check(said.length === 1, what + ': said ' + said.length + ' times');
    }

    const context = await env.browser.createBrowserContext();
    try {
      const page = await context.newPage();
      const session = await page.createCDPSession();
      await session.send('Storage.overrideQuotaForOrigin', { origin: env.url.replace(/\/$/, ''), quotaSize: 1 });
      const game = await Game.adopt(page, env.url);
      await playsAndSaysOnce(game, 'quota');
      const why = game.log.filter((l) => l.startsWith('storage refused'));
      check(why.some((l) => l.includes('QuotaExceededError')), 'refused for another reason: ' + why.join(' | '));
      await game.shot(path.join(env.out, 'refused-quota.png'));
    } finally {
      await context.close();
    }

    const game = await Game.open(env.browser, env.url, (page) => page.evaluateOnNewDocument(() => {
      Object.defineProperty(IDBFactory.prototype, 'open', {
        value() {
          const request = {};
          setTimeout(() => {
            request.error = new DOMException('The user denied permission to access the database.', 'InvalidStateError');
            if (request.onerror) request.onerror(new Event('error'));
          }, 0);
          return request;
        },
      });
    }));
    await playsAndSaysOnce(game, 'no IndexedDB');
    await game.shot(path.join(env.out, 'refused.png'));
  },

  // The catalogue in the page: fetched with the browser's fetch from a content server on another origin, its
  // pictures decoded by the browser and kept in the data folder; the screen shows twelve of its apps (never the
  // game itself), and after a reload the kept pictures are used without fetching them again.
  async catalogue(env) {
    const folder = path.join(env.out, 'content-server');
    const server = await startFileServer(folder);
    try {
      const apps = [];
      // Twelve apps and the game itself: the screen shows the twelve, each time (kept pictures are found again).
      for (let i = 0; i < 12; ++i) apps.push('com.maker.app' + i);
      await writeCatalogue(env.browser, folder, server.url(''), apps.concat(['com.velmora.sudokuGame']), 100);
      const url = env.url + '?catalogue=' + encodeURIComponent(server.url('/catalogue.json'));
      const game = await Game.open(env.browser, url);
      // The catalogue, six screen pictures and the twelve icons the screen can show.
      let d = await toMoreScreen(game, 1 + 6 + 12);
      let shown = moreScreen(d);
      check(shown.frames === 12, shown.frames + ' icon frames');
      check(shown.apps.length === 12 && new Set(shown.apps).size === 12 && shown.apps.every((a) => apps.includes(a)),
            'icons shown: ' + shown.apps.join(' '));
      const log = await httpLog(game);
      check(log.every((t) => t.transferred && t.status === 200), 'transfers: ' + JSON.stringify(log));
      check(server.requested.filter((p) => p.startsWith('/icon/')).length === 12,
            'icons asked for: ' + server.requested.join(' '));
      await game.shot(path.join(env.out, 'more.png'));
      // Reload: the kept pictures come from the browser's storage; only the catalogue is fetched again.
      await until('the pictures to be kept', () => game.page.evaluate(
        () => Module.webPage.storage.pending === 0 && Module.webPage.storage.commits > 0));
      const before = server.requested.length;
      await game.page.reload();
      await game.started();
      d = await toMoreScreen(game, 1);
      shown = moreScreen(d);
      check(shown.frames === 12 && new Set(shown.apps).size === 12, 'after the reload: ' + shown.apps.join(' '));
      const again = server.requested.slice(before);
      check(again.length === 1 && again[0] === '/catalogue.json', 'asked for after the reload: ' + again.join(' '));
    } finally {
      server.stop();
    }
  },

  // A broken catalogue server: each transfer gets the answer the desktop's HTTP client gives for the same
  // server (tests/engine/services/HttpClientTest.cpp), the splash goes on to the main menu, and its more
  // button asks the host for its own page.
  async catalogue_broken(env) {
    const folder = path.join(env.out, 'content-server');
    const held = [];
    const server = await startFileServer(folder, {
      '/cut-short.json': (request, response) => {
        response.writeHead(200, { 'Content-Length': 5000 });
        response.write('{"RATE":100,"PACKAGE":[');
        setImmediate(() => response.destroy());
      },
      '/too-large.json': (request, response) => {
        response.writeHead(200, { 'Content-Length': 1024 * 1024 + 1 });
        response.end(' '.repeat(1024 * 1024 + 1));
      },
      '/too-large-streamed.json': (request, response) => {
        response.writeHead(200);  // chunked: no length announced
        response.end(' '.repeat(1024 * 1024 + 1));
      },
      '/not-json.json': (request, response) => { response.writeHead(200); response.end('{"RATE": 100, "PACK'); },
      '/stalled.json': (request, response) => { held.push(response); },
    });
    const unused = await startFileServer(folder);
    const nowhere = unused.url('/catalogue.json');
    unused.stop();
    try {
      const apps = [];
      for (let i = 0; i < 12; ++i) apps.push('com.maker.app' + i);
      await writeCatalogue(env.browser, folder, server.url(''), apps, 100);
      const table = [
        { name: 'not found', url: server.url('/missing.json'), transferred: true, status: 404 },
        { name: 'cut short', url: server.url('/cut-short.json'), transferred: false, status: 200 },
        { name: 'too large', url: server.url('/too-large.json'), transferred: false, status: 200, tooLarge: true },
        { name: 'too large, streamed', url: server.url('/too-large-streamed.json'), transferred: false, status: 200,
          tooLarge: true },
        { name: 'not JSON', url: server.url('/not-json.json'), transferred: true, status: 200 },
        { name: 'no server', url: nowhere, transferred: false, status: 0 },
        { name: 'never answers', url: server.url('/stalled.json'), transferred: false, status: 0, error: /timed out/ },
      ];
      // Each case in a context of its own, three at a time. The page's window.open only notes the address the
      // host opens (a stand-in for the tab): a new tab would come in front of the games, whose frames then stop.
      async function runCase(c) {
        const context = await env.browser.createBrowserContext();
        try {
          const game = await Game.open(context, env.url + '?catalogue=' + encodeURIComponent(c.url),
                                       (page) => page.evaluateOnNewDocument(() => {
                                         window.opened = [];
                                         window.open = (address) => { window.opened.push(address); return null; };
                                       }));
          const ended = await until(c.name + ': the catalogue transfer to end', async () => {
            const log = await httpLog(game);
            return log.length > 0 ? log : false;
          }, 60000);
          check(ended.length === 1, c.name + ': transfers ' + JSON.stringify(ended));
          const t = ended[0];
          check(t.transferred === c.transferred && t.status === c.status && t.tooLarge === Boolean(c.tooLarge) &&
                (t.transferred || (t.bytes === 0 && t.error !== '')) && (!c.error || c.error.test(t.error)),
                c.name + ': the transfer ended as ' + JSON.stringify(t));
          await toMainMenu(game);
          check(!isMoreScreen(await game.dump()), c.name + ': the more-games screen opened');
          await game.tap(...MENU_MORE);
          const opened = await until(c.name + ': the host to open its own more-games page', async () => {
            const page = await game.page.evaluate(() => window.opened);
            return page.length > 0 ? page : false;
          }, 60000);
          check(opened.length === 1 && /^https:\/\/play\.google\.com\//.test(opened[0]), c.name + ': opened ' + opened);
          check((await game.page.evaluate(() => Module.webPage.shown)).some((t) => /more games/i.test(t)),
                c.name + ': the page did not say so');
          check(!isMoreScreen(await game.dump()), c.name + ': the more-games screen opened from the menu');
          console.log(c.name + ': ' + JSON.stringify(t));
        } finally {
          await context.close();
        }
      }
      let next = 0;
      const worker = async () => { while (next < table.length) await runCase(table[next++]); };
      await Promise.all([worker(), worker(), worker()]);
    } finally {
      for (const response of held) response.destroy();
      server.stop();
    }
  },

  // The Hindi and the Thai notice (a locked difficulty), shaped by the browser as HarfBuzz shapes them on the desktop.
  async scripts(env) {
    for (const [tag, index] of [['hi-IN', 14], ['th-TH', 11]]) {
      const browser = await launchBrowser(['--lang=' + tag, '--accept-lang=' + tag]);
      try {
        const game = await Game.open(browser, env.url);
        const languages = await game.page.evaluate(() => navigator.languages.join(','));
        check(languages.startsWith(tag), 'the browser reports ' + languages);
        await toMainMenu(game);
        await game.tap(123, 371);  // Hard, locked
        await game.untilDump('the lock notice', (d) => d.includes('NoticePopup') || d.includes('PopupLayer'));
        await game.afterFrames(60);
        const webShot = path.join(env.out, 'web-' + tag + '.png');
        await game.shot(webShot);
        const desktopShot = path.join(env.out, 'desktop-' + tag + '.png');
        const data = path.join(env.out, 'data-' + tag);
        fs.rmSync(data, { recursive: true, force: true });  // a first start, as the page's
        runRunner(env.options, ['--data', data, '--language', String(index)],
                  'wait 3\ntap 240 284\nframes 10\ntap 123 371\nwait 1\nshot ' + desktopShot + '\n');
        const share = await agreement(browser, webShot, desktopShot);
        console.log(tag + ': sample points agreeing with the desktop: ' + (100 * share).toFixed(1) + ' %');
        check(share >= 0.95, tag + ': only ' + (100 * share).toFixed(1) + ' % agree');
      } finally {
        await browser.close();
        fs.rmSync(browser.profile, { recursive: true, force: true });
      }
    }
  },

  // The tab killed at 50 random instants of a scripted game: what the browser kept always resumes, in the
  // desktop runner, as the board before or after one of the moves, with the history of that board.
  async kills(env) {
    const blanks = readLevel(env.options, 1).filter((c) => c.answer);
    const kills = Number(env.options.kills || 50);
    const workers = Number(env.options.workers || 3);
    let seed = Number(env.options.seed || Date.now() % 100000);
    console.log('seed ' + seed);
    const random = () => { seed = (seed * 1103515245 + 12345) % 2147483648; return seed / 2147483648; };
    const plans = [];
    for (let i = 0; i < kills; ++i) {
      plans.push({ moves: 1 + Math.floor(random() * 6), frames: Math.floor(random() * 4), half: random() < 0.5 });
    }
    let next = 0;
    const outcomes = [];
    async function runOne(plan, index) {
      const context = await env.browser.createBrowserContext();
      try {
        const game = await Game.open(context, env.url);
        await toStageOne(game);
        await game.untilDump('the puzzle', isPuzzle);
        const boards = [boardOf(await game.dump())];
        let m = 0;
        for (; m < plan.moves; ++m) {
          const c = blanks[m];
          await game.tap(...cellCentre(c.x, c.y));
          if (m === plan.moves - 1) break;
          await game.tap(...keypad(c.answer));
          boards.push(boardOf(await game.untilDump('move ' + m, (d) => digitsAt(d, c.x, c.y).length === 1)));
        }
        // The moves before the last are in the browser's storage; the kill falls on the last one:
        // its tap, then the kill a few frames later (or before its release).
        await until('the earlier moves to land', () => game.page.evaluate(() => Module.webPage.storage.pending === 0));
        const c = blanks[m];
        const [kx, ky] = keypad(c.answer);
        await game.page.mouse.move(kx, 800 - ky);
        await game.page.mouse.down();
        if (!plan.half) {
          await game.afterFrames(1);
          await game.page.mouse.up();
        }
        if (plan.frames > 0) await game.afterFrames(plan.frames);
        // The renderer dies at once; the page reports its crash (the command itself is never answered).
        const session = await game.page.createCDPSession();
        const crashed = new Promise((resolve) => game.page.once('error', resolve));
        session.send('Page.crash').catch(() => {});
        await crashed;
        const after = boards.slice();
        // What the board would show after the last move.
        const cells = after[after.length - 1].split('|');
        cells[9 * c.y + c.x] = 'ingame/num' + c.answer + '.png';
        after.push(cells.join('|'));
        // What the browser kept, read on a page of the same site.
        const reader = await context.newPage();
        await reader.goto(env.url + 'content/');
        const files = await reader.evaluate(() => new Promise((resolve, reject) => {
          const open = indexedDB.open('sudoku', 1);
          open.onupgradeneeded = () => open.result.createObjectStore('files');
          open.onsuccess = () => {
            const tx = open.result.transaction('files', 'readonly');
            const keys = tx.objectStore('files').getAllKeys();
            const values = tx.objectStore('files').getAll();
            tx.oncomplete = () => resolve(keys.result.map((k, i) => [k, Array.from(values.result[i])]));
            tx.onerror = () => reject(tx.error);
          };
          open.onerror = () => reject(open.error);
        }));
        const data = path.join(env.out, 'kill-' + index);
        fs.rmSync(data, { recursive: true, force: true });
        for (const file of files) {
          const target = path.join(data, file[0].substring('/data/'.length));
          fs.mkdirSync(path.dirname(target), { recursive: true });
          fs.writeFileSync(target, Buffer.from(file[1]));
        }
        fs.mkdirSync(data, { recursive: true });
        const resumedDump = path.join(data, '..', 'kill-' + index + '-resumed.txt');
        const undoneDump = path.join(data, '..', 'kill-' + index + '-undone.txt');
        runRunner(env.options, ['--data', data, '--play', '10', '1'],
                  'frames 2\ndump ' + resumedDump + '\ntap ' + UNDO.join(' ') + '\nframes 2\ndump ' + undoneDump + '\n');
        const resumed = boardOf(fs.readFileSync(resumedDump, 'utf8'));
        const undone = boardOf(fs.readFileSync(undoneDump, 'utf8'));
        const j = after.indexOf(resumed);
        check(j >= 0, 'kill ' + index + ' resumed a board no move made:\n' + resumed);
        check(j === 0 ? undone === after[0] : undone === after[j - 1],
              'kill ' + index + ': the history does not belong to the board (after undo):\n' + undone);
        check(j >= boards.length - 1, 'kill ' + index + ': a move saved before the kill was lost (' + j + ' of ' +
              (boards.length - 1) + ')');
        outcomes.push(j === after.length - 1 ? 'after' : 'before');
      } finally {
        await context.close();
      }
    }
    async function worker() {
      while (next < plans.length) {
        const index = next++;
        await runOne(plans[index], index);
      }
    }
    const running = [];
    for (let w = 0; w < workers; ++w) running.push(worker());
    await Promise.all(running);
    console.log(kills + ' kills: ' + outcomes.filter((o) => o === 'after').length + ' resumed after the last move, ' +
                outcomes.filter((o) => o === 'before').length + ' before it');
  },
};

async function main() {
  const options = parseArgs(process.argv.slice(2));
  fs.mkdirSync(options.out, { recursive: true });
  const server = await startServer(options.site);
  const browser = await launchBrowser();
  const env = { options, browser, server, out: options.out, url: 'http://127.0.0.1:' + server.port + '/' };
  let status = 0;
  try {
    const run = cases[options.case];
    if (!run) throw new Error('no case ' + options.case);
    await run(env);
    console.log('1 passed, 0 failed');
  } catch (e) {
    console.error(e.stack || String(e));
    status = 1;
  } finally {
    await browser.close();
    fs.rmSync(browser.profile, { recursive: true, force: true });
    server.kill();
  }
  process.exit(status);
}

main();
