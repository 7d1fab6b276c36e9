// The tab at its edges, against the replay tool in the same run: a 30 MB
// key file opened (Open keys, to the end of its play) and a 600,000-key
// game resumed (page load to the game settled), each as a ratio of the
// replay tool's time on the same keys; the longest stall of the page while
// the file plays (the longest gap between two frames and the longest task);
// whether the canvas was ever black while the game resumed.
//
// Environment: CHESS_SITE, CHESS_NODE_MODULES, CHESS_CHROMIUM, CHESS_REPLAY,
// CHESS_WORK (a scratch folder); CHESS_FILE_MB (default 30),
// CHESS_RESUME_KEYS (default 600000).
import { createRequire } from 'node:module';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { serveFolder } from '../../tests/web/serve.mjs';
import { longGame } from './figures.mjs';

const require = createRequire(path.join(process.env.CHESS_NODE_MODULES, 'node_modules', 'x.js'));
const puppeteer = require('puppeteer-core');
const work = process.env.CHESS_WORK;
const fileMb = Number(process.env.CHESS_FILE_MB || 30);
const resumeKeys = Number(process.env.CHESS_RESUME_KEYS || 600000);

function replayMs(file) {
  const started = process.hrtime.bigint();
  execFileSync(process.env.CHESS_REPLAY, ['--keys-file', file, '--screen', `${file}.png`]);
  return Number(process.hrtime.bigint() - started) / 1e6;
}

// Frames and long tasks, from the page's start.
function watch() {
  window.benchFrames = { last: 0, longestGap: 0, black: 0, frames: 0, longestTask: 0, on: false };
  const f = window.benchFrames;
  new PerformanceObserver((list) => {
    for (const entry of list.getEntries()) if (f.on) f.longestTask = Math.max(f.longestTask, entry.duration);
  }).observe({ type: 'longtask', buffered: true });
  const canvas = () => document.getElementById('screen');
  const frame = (now) => {
    if (f.on) {
      if (f.last) f.longestGap = Math.max(f.longestGap, now - f.last);
      f.frames += 1;
      const c = canvas();
      if (c && f.checkBlack) {
        const data = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
        let lit = false;
        for (let i = 0; i < data.length && !lit; i += 4 * 97) lit = data[i] | data[i + 1] | data[i + 2];
        if (!lit) f.black += 1;
      }
    }
    f.last = now;
    requestAnimationFrame(frame);
  };
  requestAnimationFrame(frame);
}

const server = await serveFolder(process.env.CHESS_SITE);
const url = `http://127.0.0.1:${server.address().port}/`;
const browser = await puppeteer.launch({
  executablePath: process.env.CHESS_CHROMIUM,
  headless: true,
  protocolTimeout: 600000,
  args: ['--no-sandbox', '--disable-gpu', '--disable-dev-shm-usage'],
});
try {
  // The file opened.
  const big = path.join(work, 'edges-big.keys');
  fs.writeFileSync(big, longGame({ bytes: fileMb * 1e6 }));
  const bigKeys = fs.readFileSync(big, 'utf8').split('\n').length - 1;
  const bigReplay = replayMs(big);
  let page = await browser.newPage();
  await page.evaluateOnNewDocument(watch);
  await page.goto(url, { waitUntil: 'load' });
  await page.waitForFunction(() => window.chessPage && chessPage.frames > 0);
  await page.evaluate(() => chessPage.settled());
  const input = await page.$('#open');
  await page.evaluate(() => Object.assign(window.benchFrames, { on: true, last: 0 }));
  const started = Date.now();
  await input.uploadFile(big);
  await page.waitForFunction(() => Module._chess_opening() === 1, { polling: 5 });
  await page.waitForFunction(() => Module._chess_opening() === 0, { polling: 50, timeout: 600000 });
  await page.evaluate(() => chessPage.settled());
  const openMs = Date.now() - started;
  const opened = await page.evaluate(() => Object.assign(window.benchFrames, { on: false }));
  await page.close();

  // The long game resumed: its journal written by the tab (the file
  // opened), then the page loaded again.
  const long = path.join(work, 'edges-resume.keys');
  fs.writeFileSync(long, longGame({ keys: resumeKeys }));
  const longReplay = replayMs(long);
  page = await browser.newPage();
  await page.evaluateOnNewDocument(watch);
  await page.goto(url, { waitUntil: 'load' });
  await page.waitForFunction(() => window.chessPage && chessPage.frames > 0);
  await (await page.$('#open')).uploadFile(long);
  await page.waitForFunction(() => Module._chess_opening() === 1, { polling: 5 });
  await page.waitForFunction(() => Module._chess_opening() === 0, { polling: 50, timeout: 600000 });
  await page.evaluate(() => chessPage.written());
  await page.evaluateOnNewDocument(() => {
    document.addEventListener('DOMContentLoaded', () => Object.assign(window.benchFrames, { on: true, checkBlack: true }));
  });
  const reloaded = Date.now();
  await page.reload({ waitUntil: 'domcontentloaded' });
  await page.waitForFunction(() => window.chessPage && chessPage.frames > 0, { timeout: 600000 });
  await page.evaluate(() => chessPage.settled());
  const resumeMs = Date.now() - reloaded;
  const resumed = await page.evaluate(() => Object.assign(window.benchFrames, { on: false }));
  const status = await page.evaluate(() => document.getElementById('status').textContent);
  await page.close();

  const f = (value) => value.toFixed(0);
  console.log(`open ${fileMb} MB (${bigKeys} keys): tab ${f(openMs)} ms, replay tool ${f(bigReplay)} ms, ` +
    `ratio ${(openMs / bigReplay).toFixed(2)} (goal <= 2); longest frame gap ${f(opened.longestGap)} ms, ` +
    `longest task ${f(opened.longestTask)} ms (goal <= 250)`);
  console.log(`resume ${resumeKeys} keys: tab ${f(resumeMs)} ms, replay tool ${f(longReplay)} ms, ` +
    `ratio ${(resumeMs / longReplay).toFixed(2)} (goal <= 2); ${resumed.black} black of ${resumed.frames} frames; ` +
    `status then "${status}"`);
} finally {
  await browser.close();
  server.close();
}
