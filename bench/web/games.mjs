// Game after game in one tab: each game a move each side and Esc Esc, the
// next started by Space, CHESS_GAMES of them (default 1,000), every key
// journalled and every game kept with the finished ones as a player's would
// be. Prints the top of the wasm's heap (Module._chess_heap_top) after the
// first game and at every tenth of the run: flat when nothing of a game
// stays behind it.
//
// Environment as for measure.mjs: CHESS_SITE, CHESS_NODE_MODULES, CHESS_CHROMIUM.
import { serveAndLaunch } from './headless.mjs';

const games = Number(process.env.CHESS_GAMES || 1000);

const { server, base, browser } = await serveAndLaunch();
const page = await (await browser.createBrowserContext()).newPage();
await page.goto(base + 'index.html', { waitUntil: 'load' });
await page.waitForFunction(() => window.chessPage && window.chessPage.frames > 0);
await page.evaluate(() => window.chessPage.settled());

const started = Date.now();
const readings = await page.evaluate(async (count) => {
  const codes = { Up: 'ArrowUp', Down: 'ArrowDown', Space: 'Space', Esc: 'Escape' };
  const keys = { Up: 'ArrowUp', Down: 'ArrowDown', Space: ' ', Esc: 'Escape' };
  const type = async (tokens) => {
    for (const token of tokens) {
      const init = { key: keys[token], code: codes[token] };
      window.dispatchEvent(new KeyboardEvent('keydown', init));
      window.dispatchEvent(new KeyboardEvent('keyup', init));
      await window.chessPage.settled();
    }
  };
  // White's pawn two squares up, Black's the same, then the game left.
  const game = 'Down Down Down Space Up Up Space Up Up Up Space Down Down Space Esc Esc'.split(' ');
  const out = [];
  for (let i = 1; i <= count; i += 1) {
    await type(game);
    if (!document.title.includes('game over')) return `game ${i} not left: "${document.title}"`;
    if (i === 1 || i % (count / 10) === 0) {
      out.push([i, Module._chess_heap_top()]);
    }
    await type(['Space']);
  }
  return out;
}, games);
await browser.close();
server.close();
if (typeof readings === 'string') {
  console.log(`failed: ${readings}`);
  process.exit(1);
}
console.log(`${games} games in one tab in ${((Date.now() - started) / 1000).toFixed(1)} s; ` +
  'the wasm heap\'s top after game N:');
for (const [game, top] of readings) console.log(`  ${String(game).padStart(5)}  ${top}`);
const tops = readings.map(([, top]) => top);
console.log(`growth from the first tenth to the last: ${tops[tops.length - 1] - tops[1]} bytes`);
