// What a game's length costs the tab, in one run: for games of 100, 10,000
// and 100,000 keys in the journal, the resume (page load to the game's own
// frame) and Open keys of the same file against the replay tool playing the
// same keys into a picture, and key to changed canvas once resumed. The goal is no growth with the length.
//
// Environment: CHESS_SITE, CHESS_NODE_MODULES, CHESS_CHROMIUM, CHESS_REPLAY,
// CHESS_WORK (a scratch folder); CHESS_LENGTHS (default 100,10000,100000).
import { createRequire } from 'node:module';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { serveFolder } from '../../tests/web/serve.mjs';
import { median } from './figures.mjs';

const require = createRequire(path.join(process.env.CHESS_NODE_MODULES, 'node_modules', 'x.js'));
const puppeteer = require('puppeteer-core');
const lengths = (process.env.CHESS_LENGTHS || '100,10000,100000').split(',').map(Number);
const keys = 100;
const resumes = 5;

const ms = (value) => `${value.toFixed(2)} ms`;

// A game of `length` keys: a pawn's move, then the cursor right and left.
function journal(length) {
  const lines = 'Down Down Down Space Up Up Space'.split(' ');
  while (lines.length < length) lines.push(lines.length % 2 ? 'Right' : 'Left');
  return `# chessboard bench key journal\n${lines.join('\n')}\n`;
}

const server = await serveFolder(process.env.CHESS_SITE);
const url = `http://127.0.0.1:${server.address().port}/index.html`;
const browser = await puppeteer.launch({
  executablePath: process.env.CHESS_CHROMIUM, headless: true,
  args: ['--no-sandbox', '--disable-gpu', '--disable-dev-shm-usage'],
});
const rows = [];
for (const length of lengths) {
  const text = journal(length);
  const file = path.join(process.env.CHESS_WORK, `${length}.keys`);
  fs.writeFileSync(file, text);
  const replayTimes = [];
  for (let i = 0; i < resumes; i += 1) {
    const start = process.hrtime.bigint();
    execFileSync(process.env.CHESS_REPLAY, ['--keys-file', file, '--screen', `${file}.png`]);
    replayTimes.push(Number(process.hrtime.bigint() - start) / 1e6);
  }
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.goto(url);
  await page.waitForFunction(() => window.chessPage && window.chessPage.frames > 0);
  const resumeTimes = [];
  for (let i = 0; i < resumes; i += 1) {
    // The journal in the tab's database: one piece, the others gone.
    await page.evaluate((t) => chessPage.written().then(() => new Promise((resolve, reject) => {
      const open = indexedDB.open('chessboard', 1);
      open.onsuccess = () => {
        const transaction = open.result.transaction('texts', 'readwrite');
        const store = transaction.objectStore('texts');
        store.getAllKeys().onsuccess = (event) => {
          for (const name of event.target.result) {
            if (/^chessboard\.journal\.\d+$/.test(name)) store.delete(name);
          }
          store.put(t, 'chessboard.journal');
        };
        transaction.oncomplete = () => { open.result.close(); resolve(); };
        transaction.onerror = () => reject(transaction.error);
      };
      open.onerror = () => reject(open.error);
    })), text);
    await page.reload();
    const frame = await page.waitForFunction(() =>
      window.chessPage && window.chessPage.gameFrameMs >= 0 && window.chessPage.gameFrameMs,
      { timeout: 120000 });
    resumeTimes.push(await frame.jsonValue());
  }
  await page.evaluate(() => window.chessPage.settled());
  // Open keys of the same game, from the file input to the game waiting
  // for the next key with its picture on the canvas.
  const openTimes = [];
  for (let i = 0; i < resumes; i += 1) {
    const input = await page.$('#open');
    await page.evaluate(() => {
      window.openStart = 0;
      document.getElementById('open').addEventListener('change', () => {
        window.openStart = performance.now();
      }, { once: true });
    });
    // Read and played (Module._chess_opening says while).
    await input.uploadFile(file);
    await page.waitForFunction(() => window.openStart > 0 && Module._chess_opening() === 0,
      { timeout: 120000, polling: 20 });
    await page.evaluate(() => window.chessPage.settled());
    openTimes.push(await page.evaluate(() => performance.now() - window.openStart));
  }
  await page.evaluate(() => {
    window.keyTimes = [];
    let down = 0;
    window.addEventListener('keydown', () => { down = performance.now(); }, true);
    const present = window.chessPage.present;
    window.chessPage.present = function () {
      present.apply(this, arguments);
      if (down !== 0) window.keyTimes.push(performance.now() - down);
      down = 0;
    };
  });
  for (let i = 0; i < keys; i += 1) {
    await page.keyboard.press(i % 14 < 7 ? 'ArrowRight' : 'ArrowLeft');
    await page.evaluate(() => window.chessPage.settled());
  }
  const keyTimes = await page.evaluate(() => window.keyTimes);
  rows.push({ length, replay: median(replayTimes), resume: median(resumeTimes), open: median(openTimes),
    key: median(keyTimes), keyMax: Math.max(...keyTimes) });
  await context.close();
}
await browser.close();
server.close();
const first = rows[0];
console.log(`keys in the game   replay tool   tab resume (ratio)   Open keys (ratio)   ` +
  `key to canvas, median of ${keys} (max; ratio to ${first.length})`);
for (const row of rows) {
  console.log(`${String(row.length).padStart(16)}   ${ms(row.replay).padStart(11)}   ` +
    `${ms(row.resume).padStart(10)} (${(row.resume / row.replay).toFixed(2)})   ` +
    `${ms(row.open).padStart(10)} (${(row.open / row.replay).toFixed(2)})   ` +
    `${ms(row.key)} (${ms(row.keyMax)}; ${(row.key / first.key).toFixed(2)})`);
}
