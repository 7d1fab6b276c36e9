// Figures of the browser tab against a blank page from the same server, in
// one run: what the tab loads (gzip'd), page load to the first frame, key to
// changed canvas, and the browser's CPU while the tab waits.
//
// Environment: CHESS_SITE (the built folder, blank.html copied into it),
// CHESS_NODE_MODULES (where puppeteer-core is installed), CHESS_CHROMIUM.
import { createRequire } from 'node:module';
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import { serveFolder } from '../../tests/web/serve.mjs';
import { median } from './figures.mjs';

const site = process.env.CHESS_SITE;
const require = createRequire(path.join(process.env.CHESS_NODE_MODULES, 'node_modules', 'x.js'));
const puppeteer = require('puppeteer-core');
const loads = Number(process.env.CHESS_LOADS || 30);
const keys = 200;
const args = ['--no-sandbox', '--disable-gpu', '--disable-dev-shm-usage'];

const ms = (value) => `${value.toFixed(2)} ms`;

// --- size -------------------------------------------------------------------
let total = 0;
let totalGz = 0;
console.log('file                 bytes   gzip -9');
// Everything the page loads: the page (with its first picture in it), the
// game's script and the wasm; then the manifest, the service worker and the
// icons (the worker's install fetches the three files and the icons again,
// from the browser's HTTP cache where the server allows it).
for (const name of ['index.html', 'chessboard.js', 'chessboard.wasm', 'manifest.webmanifest', 'sw.js',
  'icon-192.png', 'icon-512.png', 'icon-maskable-512.png']) {
  const data = fs.readFileSync(path.join(site, name));
  const gz = zlib.gzipSync(data, { level: 9 }).length;
  total += data.length;
  totalGz += gz;
  console.log(`${name.padEnd(21)} ${String(data.length).padStart(7)} ${String(gz).padStart(9)}`);
}
console.log(`${'all'.padEnd(21)} ${String(total).padStart(7)} ${String(totalGz).padStart(9)}` +
  `  (${(totalGz / 1024).toFixed(1)} KiB gzip'd)`);

const server = await serveFolder(site);
const base = `http://127.0.0.1:${server.address().port}/`;

// Every page straight from the server, as on a first visit: the tab's
// service worker would otherwise answer every page of the site, blank.html
// too, with the tab.
async function launch() {
  const browser = await puppeteer.launch({ executablePath: process.env.CHESS_CHROMIUM, headless: true, args });
  const newPage = browser.newPage.bind(browser);
  browser.newPage = async () => {
    const page = await newPage();
    await page.setBypassServiceWorker(true);
    return page;
  };
  return browser;
}

// --- load to first frame ----------------------------------------------------
{
  const browser = await launch();
  const times = { tab: [], blank: [], game: [], tabPaint: [], blankPaint: [] };
  // The tab's first frame is its first picture on the canvas; the game's
  // own frame (when it takes keys) comes after it.
  const firstFrame = {
    tab: () => (window.chessPage && window.chessPage.gameFrameMs >= 0 ?
      [window.chessPage.firstFrameMs, window.chessPage.gameFrameMs] : 0),
    blank: () => window.firstFrameMs || 0,
  };
  // One warm-up load of each, then turns, so a slow moment hits both alike.
  for (let i = -1; i < loads; i += 1) {
    for (const which of ['tab', 'blank']) {
      // The blank page in a browser context of its own: in the tab's, the
      // tab's service worker answers every page of the site with the tab.
      const page = which === 'tab' ? await browser.newPage()
        : await (await browser.createBrowserContext()).newPage();
      await page.goto(base + (which === 'tab' ? 'index.html' : 'blank.html'));
      const handle = await page.waitForFunction(firstFrame[which]);
      const value = await handle.jsonValue();
      // When Chromium says the page first painted something (the picture
      // put on the canvas shows from the next frame the browser renders).
      const paint = await (await page.waitForFunction(() =>
        performance.getEntriesByName('first-contentful-paint').map((entry) => entry.startTime)[0]))
        .jsonValue();
      if (i >= 0) times[`${which}Paint`].push(paint);
      if (i >= 0 && which === 'tab') {
        times.tab.push(value[0]);
        times.game.push(value[1]);
      } else if (i >= 0) {
        times.blank.push(value);
      }
      await (which === 'tab' ? page.close() : page.browserContext().close());
    }
  }
  const tab = median(times.tab);
  const blank = median(times.blank);
  const game = median(times.game);
  console.log(`load to first frame, median of ${loads}: tab ${ms(tab)}, blank page ${ms(blank)}, ` +
    `ratio ${(tab / blank).toFixed(2)}; the game's own frame ${ms(game)} ` +
    `(${(game / blank).toFixed(2)})`);
  const tabPaint = median(times.tabPaint);
  const blankPaint = median(times.blankPaint);
  console.log(`first contentful paint, median of ${loads}: tab ${ms(tabPaint)}, ` +
    `blank page ${ms(blankPaint)}, ratio ${(tabPaint / blankPaint).toFixed(2)}`);

  // --- key to changed canvas ------------------------------------------------
  const page = await browser.newPage();
  await page.goto(base + 'index.html');
  await page.waitForFunction(() => window.chessPage && window.chessPage.frames > 0);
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
    // Seven squares right and back: every key moves the cursor box.
    await page.keyboard.press(i % 14 < 7 ? 'ArrowRight' : 'ArrowLeft');
    await page.evaluate(() => window.chessPage.settled());
  }
  const keyTimes = await page.evaluate(() => window.keyTimes);
  const blankPage = await (await browser.createBrowserContext()).newPage();
  await blankPage.goto(base + 'blank.html');
  await blankPage.evaluate(() => {
    window.keyTimes = [];
    window.addEventListener('keydown', () => { window.downMs = performance.now(); }, true);
  });
  const floorTimes = [];
  for (let i = 0; i < keys; i += 1) {
    await blankPage.keyboard.press('ArrowRight');
    floorTimes.push(await blankPage.evaluate(() => window.lastPutMs - window.downMs));
  }
  console.log(`key to changed canvas, median of ${keyTimes.length}: tab ${ms(median(keyTimes))} ` +
    `(max ${ms(Math.max(...keyTimes))}), blank page putting a whole picture ` +
    `${ms(median(floorTimes))}`);

  // --- key to shown canvas on a phone ---------------------------------------
  // A 390x844 screen at three device pixels a CSS pixel, the board-first
  // look: from the key to the last part of the shown canvas painted.
  // In a context of its own: where the tab above still holds the journal's
  // lock, this one would only show the game and take no key.
  const phone = await (await browser.createBrowserContext()).newPage();
  await phone.setViewport({ width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true });
  await phone.goto(base + 'index.html');
  await phone.waitForFunction(() => window.chessPage && window.chessPage.frames > 0);
  await phone.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => resolve())));
  await phone.evaluate(() => window.chessPage.settled());
  await phone.evaluate(() => {
    window.downMs = 0;
    window.lastViewMs = 0;
    window.addEventListener('keydown', () => { window.downMs = performance.now(); }, true);
    const presentView = window.chessPage.presentView;
    window.chessPage.presentView = function () {
      presentView.apply(this, arguments);
      window.lastViewMs = performance.now();
    };
  });
  const phoneTimes = [];
  for (let i = 0; i < keys; i += 1) {
    await phone.keyboard.press(i % 14 < 7 ? 'ArrowRight' : 'ArrowLeft');
    phoneTimes.push(await phone.evaluate(async () => {
      await window.chessPage.settled();
      return window.lastViewMs - window.downMs;
    }));
  }
  const layout = await phone.evaluate(() => {
    const view = document.getElementById('view');
    return { width: view.width, height: view.height };
  });
  console.log(`key to shown canvas at 390x844, device scale 3 (${layout.width}x${layout.height} ` +
    `device px), median of ${keys}: ${ms(median(phoneTimes))} (max ${ms(Math.max(...phoneTimes))}); ` +
    `the same blank-page floor ${ms(median(floorTimes))}`);
  await browser.close();
}

// --- idle CPU ---------------------------------------------------------------
const hz = 100;
function processTree(root) {
  const parents = new Map();
  for (const entry of fs.readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const stat = fs.readFileSync(`/proc/${entry}/stat`, 'utf8');
      const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      parents.set(Number(entry), { ppid: Number(fields[1]), ticks: Number(fields[11]) + Number(fields[12]) });
    } catch {
      // gone meanwhile
    }
  }
  let ticks = 0;
  const inTree = (pid) => {
    for (let p = pid; p > 1; p = parents.get(p)?.ppid ?? 0) if (p === root) return true;
    return false;
  };
  for (const [pid, info] of parents) if (inTree(pid)) ticks += info.ticks;
  return ticks;
}

async function idleTicks(file) {
  const browser = await launch();
  const page = await browser.newPage();
  await page.goto(base + file);
  await new Promise((resolve) => setTimeout(resolve, 5000));
  const root = browser.process().pid;
  const before = processTree(root);
  await new Promise((resolve) => setTimeout(resolve, 10000));
  const after = processTree(root);
  await browser.close();
  return after - before;
}
const idle = {};
for (const file of ['index.html', 'blank.html', 'index.html', 'blank.html']) {
  idle[file] = (idle[file] || 0) + await idleTicks(file);
}
console.log(`CPU of the browser's processes over 10 s from 5 s after load (two runs each, ` +
  `ticks of 1/${hz} s): tab ${idle['index.html']}, blank page ${idle['blank.html']}`);
server.close();
