// Where a cold load's time goes on the way to the answer of a key pressed
// at DOMContentLoaded (as bench/web/cold_key.mjs presses it): medians over
// CHESS_LOADS cold loads (default 15) of when the page's head ran, the
// wasm's compile and instantiation, each call into the game (start, step,
// key) with how long it ran, the page's pictures and the key's answer, in
// milliseconds from navigation start. The calls are timed by wrapping the
// instance's exports, so nothing of the page is changed.
//
// Environment as for cold_key.mjs: CHESS_SITE, CHESS_NODE_MODULES,
// CHESS_CHROMIUM, CHESS_PAGES, CHESS_EACH=1.
import { serveAndLaunch } from './headless.mjs';

const loads = Number(process.env.CHESS_LOADS || 15);
const each = process.env.CHESS_EACH === '1';
const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = sorted.length >> 1;
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
};

function watchPage() {
  const events = [];
  window.benchEvents = events;
  const at = (name) => events.push([name, performance.now()]);
  for (const name of ['compileStreaming', 'instantiate']) {
    const original = WebAssembly[name];
    WebAssembly[name] = function (...args) {
      at(`${name} called`);
      return original.apply(this, args).then((result) => {
        at(`${name} resolved`);
        if (!result || !result.exports) return result;
        // An instance: its exports timed.
        const exports = {};
        for (const [key, value] of Object.entries(result.exports)) {
          exports[key] = typeof value !== 'function' ? value : function (...a) {
            const t0 = performance.now();
            const r = value.apply(this, a);
            const t1 = performance.now();
            events.push([`call ${key} from`, t0], [`call ${key} to`, t1]);
            return r;
          };
        }
        return { exports };
      });
    };
  }
  const put = CanvasRenderingContext2D.prototype.putImageData;
  CanvasRenderingContext2D.prototype.putImageData = function () {
    put.apply(this, arguments);
    at(`put ${this.canvas.id}`);
  };
  document.addEventListener('DOMContentLoaded', () => {
    at('DOMContentLoaded');
    // The page head's promises, when they have come (at the latest).
    for (const name of ['chessHeld', 'chessRead']) {
      if (window[name]) window[name].then(() => at(`${name} resolved`), () => at(`${name} failed`));
    }
    const init = { key: 'ArrowDown', code: 'ArrowDown', bubbles: true };
    window.dispatchEvent(new KeyboardEvent('keydown', init));
    window.dispatchEvent(new KeyboardEvent('keyup', init));
  });
  requestAnimationFrame(() => at('first animation frame'));
}

const { server, base, browser } = await serveAndLaunch();
const pages = Object.fromEntries((process.env.CHESS_PAGES || 'tab=index.html')
  .split(' ').filter(Boolean).map((pair) => pair.split('=')));
const figures = Object.fromEntries(Object.keys(pages).map((name) => [name, {}]));
for (let i = -1; i < loads; i += 1) {
  for (const [name, file] of Object.entries(pages)) {
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    await page.setBypassServiceWorker(true);
    await page.setCacheEnabled(false);
    await page.evaluateOnNewDocument(watchPage);
    await page.goto(base + file, { waitUntil: 'load' });
    await page.waitForFunction(() => window.chessPage && window.chessPage.frames > 0);
    await page.evaluate(() => window.chessPage.settled());
    await new Promise((resolve) => setTimeout(resolve, 100));
    const events = await page.evaluate(() => {
      const n = performance.getEntriesByType('navigation')[0];
      const out = [...window.benchEvents, ['domInteractive', n.domInteractive],
        ['load event', n.loadEventStart],
        ...performance.getEntriesByType('mark').map((m) => [`mark ${m.name}`, m.startTime])];
      for (const r of performance.getEntriesByType('resource')) {
        out.push([`${r.name.split('/').pop()} requested`, r.startTime], [`${r.name.split('/').pop()} in`, r.responseEnd]);
      }
      return out;
    });
    await context.close();
    // Each name's first time (a call's: its first and last), the last put
    // on #screen (the answer).
    const seen = {};
    const count = {};
    for (const [what, t] of events) {
      const k = what.endsWith(' to') || what === 'put screen' ? what : what;
      count[k] = (count[k] || 0) + 1;
      const key = count[k] > 1 && !what.endsWith(' to') && what !== 'put screen' ? `${what} #${count[k]}` : what;
      if (what === 'put screen') seen[`put screen #${count[k]}`] = t;
      else if (what.endsWith(' to')) seen[`${what} #${count[k]}`] = t;
      else seen[key] = t;
    }
    if (each && i >= 0) {
      console.log(name, Object.entries(seen).sort((a, b) => a[1] - b[1])
        .map(([w, t]) => `${w} ${t.toFixed(1)}`).join(', '));
    }
    if (i >= 0) for (const [w, t] of Object.entries(seen)) (figures[name][w] ||= []).push(t);
  }
}
for (const [name, found] of Object.entries(figures)) {
  console.log(`${name} (${pages[name]}), medians of ${loads} cold loads (the count of loads that had it):`);
  const rows = Object.entries(found).map(([w, v]) => [w, median(v), v.length]).sort((a, b) => a[1] - b[1]);
  for (const [w, v, n] of rows) console.log(`  ${v.toFixed(1).padStart(7)} ms  ${w}${n === loads ? '' : ` (${n})`}`);
}
await browser.close();
server.close();
