// Where a cold load's time goes on the way to the answer of a key pressed
// at DOMContentLoaded (as bench/web/cold_key.mjs presses it): medians over
// CHESS_LOADS cold loads (default 15) of when the resources came, the page
// head's lock and database (chessHeld, chessRead), the wasm's compile and
// instantiation, each call into the game (_chess_start, _chess_step, ...;
// "t" is the runtime's constructors) and the pictures put on the canvases
// ("put screen #2" is the key's answer), in milliseconds from navigation
// start; and how long each call ran the first time, and the time spent in
// each of the page's functions the game calls (chessPage.present, ...). The
// calls are timed by wrapping the instance's exports and the page's object,
// so nothing of the page itself is changed.
//
// Environment as for cold_key.mjs: CHESS_SITE, CHESS_NODE_MODULES,
// CHESS_CHROMIUM, CHESS_PAGES, CHESS_EACH=1.
import { serveAndLaunch } from './headless.mjs';
import { median } from './figures.mjs';

const loads = Number(process.env.CHESS_LOADS || 15);
const each = process.env.CHESS_EACH === '1';

function watchPage() {
  const events = [];
  window.benchEvents = events;
  // How long each export's first call ran.
  window.benchCallMs = {};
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
            if (!window.benchCallMs[key]) window.benchCallMs[key] = t1 - t0;
            return r;
          };
        }
        window.benchExports = exports;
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
    // The page's side as the game calls it: the time in each of its
    // functions, summed.
    window.benchPageMs = {};
    const tab = window.chessPage;
    if (tab) {
      for (const [key, value] of Object.entries(tab)) {
        if (typeof value !== 'function') continue;
        tab[key] = function (...a) {
          const t0 = performance.now();
          const r = value.apply(this, a);
          window.benchPageMs[key] = (window.benchPageMs[key] || 0) + performance.now() - t0;
          return r;
        };
      }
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
      // The exports by the names the page calls them (_chess_start, ...),
      // where the page has called them.
      const names = {};
      for (const [key, f] of Object.entries(window.benchExports || {})) {
        for (const [name, g] of Object.entries(window.Module || {})) if (g === f) names[key] = name;
      }
      const named = (what) => what.replace(/^(call|\(call) (\w+)/, (all, call, key) => `${call} ${names[key] || key}`);
      window.benchEvents = window.benchEvents.map(([what, t]) => [named(what), t]);
      window.benchCallMs = Object.fromEntries(Object.entries(window.benchCallMs).map(([k, v]) => [names[k] || k, v]));
      const n = performance.getEntriesByType('navigation')[0];
      const out = [...window.benchEvents, ['domInteractive', n.domInteractive],
        ['load event', n.loadEventStart],
        ...performance.getEntriesByType('mark').map((m) => [`mark ${m.name}`, m.startTime]),
        ...Object.entries(window.benchPageMs || {}).map(([k, v]) => [`(page.${k}, ms in all)`, v]),
        ...Object.entries(window.benchCallMs).map(([k, v]) => [`(call ${k}, ms, the first)`, v])];
      for (const r of performance.getEntriesByType('resource')) {
        out.push([`${r.name.split('/').pop()} requested`, r.startTime], [`${r.name.split('/').pop()} in`, r.responseEnd]);
      }
      return out;
    });
    await context.close();
    // Each event by name, the n-th of a name as "NAME #n".
    const seen = {};
    const count = {};
    for (const [what, t] of events) {
      count[what] = (count[what] || 0) + 1;
      seen[count[what] > 1 ? `${what} #${count[what]}` : what] = t;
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
