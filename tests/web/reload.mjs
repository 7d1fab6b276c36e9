// F5 keeps the browser's meaning: in a real Chromium window (not headless,
// where keys never reach the browser's own shortcuts) the key typed on the
// board reloads the page, and the game comes back where it was.
//
// Environment: CHESS_SITE, CHESS_NODE_MODULES, CHESS_CHROMIUM, CHESS_PROFILE
// (a folder for Chromium's profile), DISPLAY (an X server with a window
// manager).
import { createRequire } from 'node:module';
import { execFileSync } from 'node:child_process';
import path from 'node:path';
import { serveFolder } from './serve.mjs';

const require = createRequire(path.join(process.env.CHESS_NODE_MODULES, 'node_modules', 'x.js'));
const puppeteer = require('puppeteer-core');
const server = await serveFolder(process.env.CHESS_SITE);
const browser = await puppeteer.launch({
  executablePath: process.env.CHESS_CHROMIUM, headless: false,
  args: ['--no-sandbox', '--disable-gpu', '--disable-dev-shm-usage', '--window-size=1000,700',
    `--user-data-dir=${process.env.CHESS_PROFILE}`],
});
let failed = '';
try {
  const [page] = await browser.pages();
  await page.goto(`http://127.0.0.1:${server.address().port}/index.html`);
  await page.waitForFunction(() => window.chessPage && window.chessPage.frames > 0);
  await page.focus('#screen');
  await page.keyboard.press('F1');
  await page.waitForFunction(() => document.getElementById('status').textContent.includes('White'));
  await page.evaluate(() => { window.beforeReload = true; });
  const windows = execFileSync('xdotool', ['search', '--sync', '--onlyvisible', '--name', 'Chess Program'])
    .toString().trim().split('\n');
  execFileSync('xdotool', ['windowactivate', '--sync', windows[windows.length - 1]]);
  execFileSync('xdotool', ['key', 'F5']);
  await page.waitForFunction(() => !window.beforeReload && window.chessPage && window.chessPage.frames > 0,
    { timeout: 20000 });
  const type = await page.evaluate(() => performance.getEntriesByType('navigation')[0].type);
  if (type !== 'reload') failed = `the page came back by "${type}", not by a reload`;
  const journal = await page.evaluate(async () => (await window.chessPage.stored('chessboard.journal')) || '');
  if (!/\bF1\b/.test(journal.replace(/#.*/g, ''))) failed = 'the game before F5 is not in the journal';
} catch (error) {
  failed = `F5 did not reload the page: ${error.message}`;
} finally {
  await browser.close();
  server.close();
}
if (failed) {
  console.log(`FAIL: ${failed}`);
  process.exit(1);
}
console.log('ok: F5 reloads the page in a real window, the game kept');
