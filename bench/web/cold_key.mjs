// A key pressed the moment the tab's HTML is parsed, on a cold load: the
// Down arrow goes down and up at DOMContentLoaded (before the game's script
// and wasm have come), and the figure is when the canvas shows the game's
// answer to it, against the load event of the blank page (bench/web/blank.html)
// from the same server, cold too. Cold: each load in a browser context of its
// own (no HTTP cache, no compiled wasm kept) with the server's no-store.
// Every load's picture is checked: a key lost leaves the start's picture.
// Medians over CHESS_LOADS loads of each (default 15), taking turns.
//
// Environment as for measure.mjs: CHESS_SITE (blank.html copied into it),
// CHESS_NODE_MODULES, CHESS_CHROMIUM; CHESS_PAGES ("NAME=PATH ...", default
// "tab=index.html") to take turns with other builds of the tab copied into
// the site's folder; CHESS_EACH=1 prints every load.
import { serveAndLaunch } from './headless.mjs';
import { median } from './figures.mjs';

const loads = Number(process.env.CHESS_LOADS || 15);
const each = process.env.CHESS_EACH === '1';

const ms = (value) => `${value.toFixed(1)} ms`;

// Before any of the page's own scripts: the time of every picture put on
// canvas#screen, and the key at DOMContentLoaded.
function watchPage() {
  window.benchPuts = [];
  const put = CanvasRenderingContext2D.prototype.putImageData;
  CanvasRenderingContext2D.prototype.putImageData = function () {
    put.apply(this, arguments);
    if (this.canvas.id === 'screen') window.benchPuts.push(performance.now());
  };
  document.addEventListener('DOMContentLoaded', () => {
    window.benchKeyMs = performance.now();
    const init = { key: 'ArrowDown', code: 'ArrowDown', bubbles: true };
    window.dispatchEvent(new KeyboardEvent('keydown', init));
    window.dispatchEvent(new KeyboardEvent('keyup', init));
  });
}

// A hash of the canvas's pixels.
function canvasHash() {
  const canvas = document.getElementById('screen');
  const data = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
  let hash = 2166136261;
  for (let i = 0; i < data.length; i += 1) hash = Math.imul(hash ^ data[i], 16777619);
  return hash >>> 0;
}

const { server, base, browser } = await serveAndLaunch();
const pages = Object.fromEntries((process.env.CHESS_PAGES || 'tab=index.html')
  .split(' ').filter(Boolean).map((pair) => pair.split('=')));

async function freshPage() {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setBypassServiceWorker(true);
  await page.setCacheEnabled(false);
  return page;
}

// The picture the answer must be: Down typed into a tab that has started.
const want = {};
for (const [name, file] of Object.entries(pages)) {
  const page = await freshPage();
  await page.goto(base + file, { waitUntil: 'load' });
  await page.waitForFunction(() => window.chessPage && window.chessPage.frames > 0);
  await page.evaluate(() => window.chessPage.settled());
  await page.keyboard.press('ArrowDown');
  await page.evaluate(() => window.chessPage.settled());
  want[name] = await page.evaluate(canvasHash);
  await page.browserContext().close();
}

const times = { blank: [] };
const lost = {};
for (const name of Object.keys(pages)) {
  times[name] = [];
  lost[name] = 0;
}
// One warm-up load of each, then turns.
for (let i = -1; i < loads; i += 1) {
  for (const [name, file] of Object.entries(pages)) {
    const page = await freshPage();
    await page.evaluateOnNewDocument(watchPage);
    await page.goto(base + file, { waitUntil: 'load' });
    await page.waitForFunction(() => window.chessPage && window.chessPage.frames > 0);
    await page.evaluate(() => window.chessPage.settled());
    // Whatever a late key would still bring.
    await new Promise((resolve) => setTimeout(resolve, 100));
    const hash = await page.evaluate(canvasHash);
    const [puts, keyMs] = await page.evaluate(() => [window.benchPuts, window.benchKeyMs]);
    const answered = puts[puts.length - 1];
    const ok = hash === want[name];
    if (i >= 0) {
      if (ok) times[name].push(answered);
      else lost[name] += 1;
    }
    if (each) {
      console.log(`${name} ${i}: key at ${ms(keyMs)}, pictures at ${puts.map(ms).join(', ')}` +
        `${ok ? '' : ' (the key is lost)'}`);
    }
    await page.browserContext().close();
  }
  const page = await freshPage();
  await page.goto(base + 'blank.html', { waitUntil: 'load' });
  const load = await page.evaluate(() => performance.getEntriesByType('navigation')[0].loadEventStart);
  if (i >= 0) times.blank.push(load);
  if (each) console.log(`blank ${i}: load event ${ms(load)}`);
  await page.browserContext().close();
}
await browser.close();
server.close();

const blank = median(times.blank);
console.log(`blank page's load event, cold, median of ${loads}: ${ms(blank)} ` +
  `(${ms(Math.min(...times.blank))} to ${ms(Math.max(...times.blank))})`);
for (const name of Object.keys(pages)) {
  const figures = times[name];
  if (figures.length === 0) {
    console.log(`${name}: the key at DOMContentLoaded lost in every load`);
    continue;
  }
  const tab = median(figures);
  console.log(`${name}: the key at DOMContentLoaded answered on the canvas, cold, median of ` +
    `${figures.length}: ${ms(tab)} (${ms(Math.min(...figures))} to ${ms(Math.max(...figures))}), ` +
    `${(tab / blank).toFixed(2)}x the blank page's load; lost in ${lost[name]} of ${loads}`);
}
