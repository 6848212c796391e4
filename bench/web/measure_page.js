// Measures the web page from outside, in headless chromium on a static server:
// navigation to the main menu's first frame next to a plain fetch of the same
// files, the tab's CPU while a puzzle sits idle, and one frame's cost.
// usage: node bench/web/measure_page.js SITE_DIR
'use strict';
const path = require('path');
const { startServer, launchBrowser, until, Game, has } = require(path.join(__dirname, '../../tests/web/harness.js'));

(async () => {
  const site = process.argv[2];
  const server = await startServer(site);
  const browser = await launchBrowser();
  const url = 'http://127.0.0.1:' + server.port + '/';
  try {
    // A plain fetch of every file the page loads, on a page of the same site.
    const fetcher = await browser.newPage();
    await fetcher.goto(url + 'content/');
    const fetchMs = await fetcher.evaluate(async () => {
      const t0 = performance.now();
      await Promise.all(['index.html', 'sudoku.js', 'sudoku.wasm', 'content/levels.pack', 'content/assets.pack']
        .map((f) => fetch('/' + f + '?' + Math.random()).then((r) => r.arrayBuffer())));
      return performance.now() - t0;
    });
    await fetcher.close();

    const game = await Game.open(browser, url + '?' + Math.random());
    await game.untilDump('the main menu', (d) => d.includes('MainMenu'));
    const menuMs = await game.page.evaluate(() => performance.now());
    const marks = await game.page.evaluate(() => Module.webPage.marks);
    console.log('fetch of the same files: ' + fetchMs.toFixed(0) + ' ms');
    console.log('navigation to the main menu\'s first frame: ' + menuMs.toFixed(0) + ' ms (of it the splash 2000 ms;' +
                ' content fetched at ' + marks.contentFetched.toFixed(0) + ', pictures decoded at ' +
                marks.contentDecoded.toFixed(0) + ', game started at ' + marks.started.toFixed(0) + ')');

    // Into a puzzle, then idle.
    await game.afterFrames(40);
    if (has(await game.dump(), 'item/text_everyday.png')) await game.tap(240, 284);
    await game.afterFrames(20);
    await game.tap(123, 465);
    await game.untilDump('the stage select', (d) => d.includes('StageSelectLayer'));
    await game.tap(60, 75);
    await game.untilDump('the puzzle', (d) => has(d, 'ingame/board.png'));
    await game.afterFrames(120);
    const session = await game.page.createCDPSession();
    await session.send('Performance.enable');
    const metric = async () => Object.fromEntries((await session.send('Performance.getMetrics')).metrics.map((m) => [m.name, m.value]));
    const a = await metric();
    const f0 = await game.frames();
    const idleSeconds = Number(process.env.SECONDS_MEASURED || 20);
    await new Promise((r) => setTimeout(r, idleSeconds * 1000));  // the idle time measured
    const b = await metric();
    const f1 = await game.frames();
    const wall = b.Timestamp - a.Timestamp;
    console.log('idle puzzle: main thread busy ' + (100 * (b.TaskDuration - a.TaskDuration) / wall).toFixed(2) +
                ' % of ' + wall.toFixed(1) + ' s (script ' + (100 * (b.ScriptDuration - a.ScriptDuration) / wall).toFixed(2) +
                ' %), ' + (f1 - f0) + ' frames');
    // One frame's cost: a frame that draws nothing new, and one that must draw (the clock ticks).
    const cost = await game.page.evaluate(() => {
      const n = 300;
      const t0 = performance.now();
      for (let i = 0; i < n; ++i) Module._web_frame_now();
      return (performance.now() - t0) / n;
    });
    console.log('one frame in the page (game frame, draw skipped when unchanged): ' + (1000 * cost).toFixed(0) + ' us');
    // A frame that must draw: the selection moves between two cells at each frame (a touch on the board),
    // so each frame's picture differs; the drawing's main-thread part (WebGL calls) is in it.
    const drawn = await game.page.evaluate(() => {
      const canvas = document.getElementById('canvas');
      const box = canvas.getBoundingClientRect();
      const at = (x, y) => ({ clientX: box.left + x * box.width / 480, clientY: box.top + (800 - y) * box.height / 800,
                              pointerId: 1, isPrimary: true, button: 0, buttons: 1, bubbles: true });
      const n = 300;
      const t0 = performance.now();
      for (let i = 0; i < n; ++i) {
        const x = i % 2 === 0 ? 39 : 89;
        canvas.dispatchEvent(new PointerEvent('pointerdown', at(x, 626)));
        canvas.dispatchEvent(new PointerEvent('pointerup', at(x, 626)));
        Module._web_frame_now();
      }
      return (performance.now() - t0) / n;
    });
    console.log('one frame in the page that draws (a new selection each frame): ' + (1000 * drawn).toFixed(0) + ' us');
  } finally {
    await browser.close();
    server.kill();
  }
})();
