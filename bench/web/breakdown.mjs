// Where a load's time goes, for the tab and the blank page from the same
// server in one run: medians over CHESS_LOADS loads (default 20) of the
// Navigation, Resource and Paint Timing entries, of the page's own marks
// (performance.mark), and of marks this script puts around the WebAssembly
// calls, the first getContext and the first putImageData. Every figure is
// milliseconds from navigation start, as the first frame is.
//
// Environment as for measure.mjs: CHESS_SITE, CHESS_NODE_MODULES, CHESS_CHROMIUM;
// CHESS_PAGES ("NAME=PATH ...", default "tab=index.html blank=blank.html")
// to take turns with other builds of the tab copied into the site's folder,
// for an A/B in one run; CHESS_CHROMIUM_ARGS for more browser switches;
// CHESS_EACH=1 prints every load's figures too; CHESS_COLD=1 makes every load
// a first visit's.
import { createRequire } from 'node:module';
import path from 'node:path';
import { serveFolder } from '../../tests/web/serve.mjs';
import { markCalls } from './marks.mjs';
import { median } from './figures.mjs';

const require = createRequire(path.join(process.env.CHESS_NODE_MODULES, 'node_modules', 'x.js'));
const puppeteer = require('puppeteer-core');
const loads = Number(process.env.CHESS_LOADS || 20);

function entries() {
  const out = {};
  const navigation = performance.getEntriesByType('navigation')[0];
  for (const key of ['responseStart', 'responseEnd', 'domInteractive', 'domContentLoadedEventEnd',
    'loadEventStart']) {
    out[`navigation ${key}`] = navigation[key];
  }
  for (const resource of performance.getEntriesByType('resource')) {
    const name = resource.name.split('/').pop();
    out[`${name} requested`] = resource.startTime;
    out[`${name} in`] = resource.responseEnd;
  }
  for (const paint of performance.getEntriesByType('paint')) out[paint.name] = paint.startTime;
  for (const mark of performance.getEntriesByType('mark')) {
    if (!(mark.name in out)) out[mark.name] = mark.startTime;
  }
  return out;
}

const server = await serveFolder(process.env.CHESS_SITE);
const base = `http://127.0.0.1:${server.address().port}/`;
const browser = await puppeteer.launch({
  executablePath: process.env.CHESS_CHROMIUM,
  headless: true,
  args: ['--no-sandbox', '--disable-gpu', '--disable-dev-shm-usage',
    ...(process.env.CHESS_CHROMIUM_ARGS || '').split(' ').filter(Boolean)],
});
const pages = Object.fromEntries((process.env.CHESS_PAGES || 'tab=index.html blank=blank.html')
  .split(' ').filter(Boolean).map((pair) => pair.split('=')));
// The tab's first picture and the game's own frame, or the blank page's.
const firstFrame = () => {
  const tab = window.chessPage;
  if (tab) return tab.frames > 0 && [tab.firstFrameMs, tab.gameFrameMs ?? tab.firstFrameMs];
  return window.firstFrameMs ? [window.firstFrameMs, undefined] : 0;
};
const figures = Object.fromEntries(Object.keys(pages).map((name) => [name, {}]));
for (let i = -1; i < loads; i += 1) {
  for (const [which, file] of Object.entries(pages)) {
    // CHESS_COLD=1: each load cold, as a first visit: a browser context of
    // its own (no HTTP cache, no compiled wasm kept), the service worker
    // bypassed.
    const page = process.env.CHESS_COLD === '1'
      ? await (await browser.createBrowserContext()).newPage() : await browser.newPage();
    if (process.env.CHESS_COLD === '1') {
      await page.setBypassServiceWorker(true);
      await page.setCacheEnabled(false);
    }
    // CHESS_MARK_FRAME=0 leaves out the early request of a frame (in two
    // pairs of runs of 15 it did not change how often the tab renders before
    // it takes the wasm's bytes, nor its load).
    await page.evaluateOnNewDocument(markCalls, {
      wasm: ['compileStreaming', 'instantiateStreaming', 'instantiate', 'compile'],
      getContext: true,
      domContentLoaded: true,
      frame: process.env.CHESS_MARK_FRAME !== '0',
    });
    await page.goto(base + file);
    const frame = await (await page.waitForFunction(firstFrame)).jsonValue();
    await page.evaluate(() => new Promise((resolve) => setTimeout(resolve, 50)));
    const found = await page.evaluate(entries);
    found['first frame'] = frame[0];
    if (frame[1] !== undefined) found['the game\'s own frame'] = frame[1];
    if (i >= 0 && process.env.CHESS_EACH) {
      console.log(which, Object.entries(found).sort((a, b) => a[1] - b[1])
        .map(([name, value]) => `${name} ${value.toFixed(1)}`).join(', '));
    }
    if (i >= 0) {
      for (const [name, value] of Object.entries(found)) (figures[which][name] ||= []).push(value);
    }
    await (process.env.CHESS_COLD === '1' ? page.browserContext().close() : page.close());
  }
}
for (const [which, found] of Object.entries(figures)) {
  console.log(`${which} (${pages[which]}), medians of ${loads} loads:`);
  const rows = Object.entries(found).map(([name, values]) => [name, median(values)]);
  rows.sort((a, b) => a[1] - b[1]);
  for (const [name, value] of rows) console.log(`  ${value.toFixed(1).padStart(7)} ms  ${name}`);
}
await browser.close();
server.close();
