// The page in a real browser: one case per run, named by --case (ctest runs
// each as its own test). See harness.js for what they share.
'use strict';
const fs = require('fs');
const path = require('path');
const { parseArgs, startServer, launchBrowser, until, Game, sprites, has, runRunner, agreement } =
  require('./harness.js');

const GIFT_OK = [240, 284];
const EASY = [123, 465];
const STAGE_ONE = [60, 75];
const NEXT = [391, 90];
const YES = [330, 182];
const MEMO = [50, 44];
const HINT = [50, 133];
const ERASE = [431, 89];
const UNDO = [355, 695];
const REDO = [405, 695];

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
  const menu = await game.untilDump('the main menu', (d) => d.includes('MainMenu'));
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
// Enters every answer by keys alone, from the top left cell, row by row in a snake.
async function solveByKeys(game, cells, afterDigit) {
  let entered = 0;
  const [x, y] = selectedCell(await game.dump()) || [4, 4];
  console.log('keys start at cell ' + x + ',' + y);
  for (let i = 0; i < x; ++i) await game.key('ArrowLeft');
  for (let i = 0; i < y; ++i) await game.key('ArrowUp');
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

const cases = {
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
    runRunner(env.options, ['--data', path.join(env.out, 'desktop-data')], 'wait 4\nshot ' + desktopShot + '\n');
    const share = await agreement(env.browser, webShot, desktopShot);
    console.log('sample points agreeing with the desktop: ' + (100 * share).toFixed(1) + ' %');
    check(share >= 0.95, 'only ' + (100 * share).toFixed(1) + ' % of the sample points agree with the desktop shot');
  },

  // Stage 1 by taps (with a memo, a conflict, erase, undo, redo and a hint on the way), then stage 2 by keys.
  async play(env) {
    const game = await Game.open(env.browser, env.url);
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
    d = await game.untilDump('the erased cell', (d) => digitsAt(d, first.x, first.y).length === 0);
    check(!has(d, 'ingame/cursor_warning.png'), 'the conflict stayed after erasing');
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
    // Stage 2 by keys alone, with undo and redo by their keys.
    await game.tap(...NEXT);
    await game.untilDump('stage 2', (d) => isPuzzle(d) && !isResult(d) && has(d, 'ingame/mode_num2.png'));
    await game.afterFrames(60);  // the fade into it has ended
    const cells2 = readLevel(env.options, 2);
    await solveByKeys(game, cells2, async (c, index) => {
      if (index !== 2) return;
      const before = await game.dump();
      console.log('third entry at ' + c.x + ',' + c.y + ': ' + digitsAt(before, c.x, c.y) + ', cursor ' + selectedCell(before));
      // Q undoes the entry, E redoes it, as the undo and redo buttons do.
      await game.key('q');
      await game.untilDump('the undone key entry', (d) => digitsAt(d, c.x, c.y).length === 0);
      await game.key('e');
      await game.untilDump('the redone key entry', (d) => digitsAt(d, c.x, c.y).join() === 'ingame/num' + c.answer + '.png');
    });
    await game.untilDump('the result screen of stage 2', isResult);
    await game.shot(path.join(env.out, 'result-2.png'));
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
