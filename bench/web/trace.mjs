// Chromium traces of single loads of a page, read back as the renderer's
// main thread saw them: every task from navigation start to CHESS_TRACE_MS
// (default 80) with its start, length and the longest events inside it, and
// the page's own marks, in milliseconds from navigation start.
//
// Environment as for measure.mjs (CHESS_SITE, CHESS_NODE_MODULES,
// CHESS_CHROMIUM); CHESS_TRACE_PAGE (default index.html), CHESS_TRACE_LOADS
// (default 3, after one warm-up load), CHESS_TRACE_OUT (a folder to keep the
// raw traces in, for chrome://tracing or Perfetto), CHESS_TRACE_ALL=1 to
// print every event of a task instead of the longest, CHESS_COLD=1 to make
// every load a first visit's (a browser context of its own, no cache, the
// service worker bypassed) and CHESS_TRACE_KEY=1 to press Down at
// DOMContentLoaded, as bench/web/cold_key.mjs does.
import fs from 'node:fs';
import path from 'node:path';
import { serveAndLaunch } from './headless.mjs';
import { markCalls } from './marks.mjs';

const file = process.env.CHESS_TRACE_PAGE || 'index.html';
const loads = Number(process.env.CHESS_TRACE_LOADS || 3);
const until = Number(process.env.CHESS_TRACE_MS || 80);
const keep = process.env.CHESS_TRACE_OUT;
const all = process.env.CHESS_TRACE_ALL === '1';
const categories = process.env.CHESS_TRACE_CATEGORIES ? process.env.CHESS_TRACE_CATEGORIES.split(',') : [
  'devtools.timeline', 'disabled-by-default-devtools.timeline', 'v8', 'v8.wasm', 'v8.execute',
  'disabled-by-default-v8.compile', 'disabled-by-default-v8.gc', 'blink', 'blink.user_timing',
  'loading', 'toplevel', 'disabled-by-default-devtools.timeline.frame', 'cc', 'gpu',
  'renderer.scheduler', 'disabled-by-default-renderer.scheduler', 'benchmark', 'navigation',
];

// The names of events that only wrap the ones inside them.
const kWrappers = new Set(['ThreadControllerImpl::RunTask', 'RunTask', 'SequenceManager::DoIdleWork',
  'ThreadController active', 'TaskGraphRunner::RunTask']);

function readTrace(events) {
  const byThread = new Map();
  for (const event of events) {
    if (event.ph === 'M' && event.name === 'thread_name') {
      byThread.set(`${event.pid}:${event.tid}`, event.args.name);
    }
  }
  // The renderer's main thread is the one that ran the page's marks.
  const marks = events.filter((e) => e.cat && e.cat.includes('blink.user_timing') &&
    (e.ph === 'R' || e.ph === 'I' || e.ph === 'i' || e.ph === 'b' || e.ph === 'n'));
  const navigation = events.find((e) => e.name === 'navigationStart' && e.args?.data?.isLoadingMainFrame &&
    e.args.data.documentLoaderURL?.endsWith(file));
  if (!navigation) throw new Error('no navigationStart in the trace');
  const main = `${navigation.pid}:${navigation.tid}`;
  const zero = navigation.ts;
  const at = (ts) => (ts - zero) / 1000;
  const onMain = events.filter((e) => `${e.pid}:${e.tid}` === main && (e.ph === 'X' || e.ph === 'B' ||
    e.ph === 'E' || e.ph === 'I' || e.ph === 'i' || e.ph === 'R'));
  // B/E pairs into complete events.
  const complete = [];
  const open = [];
  for (const e of onMain.sort((a, b) => a.ts - b.ts)) {
    if (e.ph === 'X') complete.push(e);
    else if (e.ph === 'B') open.push(e);
    else if (e.ph === 'E') {
      const begin = open.pop();
      if (begin) complete.push({ ...begin, ph: 'X', dur: e.ts - begin.ts });
    }
  }
  complete.sort((a, b) => a.ts - b.ts || b.dur - a.dur);
  const tasks = complete.filter((e) => kWrappers.has(e.name) && e.name !== 'ThreadController active');
  // Top-level tasks: those no other task holds.
  const top = [];
  for (const task of tasks) {
    const last = top[top.length - 1];
    if (last && task.ts < last.ts + last.dur) continue;
    top.push(task);
  }
  const lines = [];
  for (const task of top) {
    const start = at(task.ts);
    if (start < -1 || start > until || task.dur < 50) continue;
    const inside = complete.filter((e) => e !== task && !kWrappers.has(e.name) && e.ts >= task.ts &&
      e.ts + (e.dur || 0) <= task.ts + task.dur && e.dur >= (all ? 20 : 200));
    const described = inside.map((e) => {
      const data = e.args?.data || e.args || {};
      const what = data.url ? ` ${String(data.url).split('/').pop().slice(0, 40)}` :
        data.functionName ? ` ${data.functionName}` : data.type ? ` ${data.type}` : '';
      return `      ${at(e.ts).toFixed(2).padStart(7)} +${(e.dur / 1000).toFixed(2).padStart(6)}  ${e.name}${what}`;
    });
    if (!all) described.splice(12);
    lines.push(`  ${start.toFixed(2).padStart(7)} +${(task.dur / 1000).toFixed(2).padStart(6)} ms task` +
      ` (${task.args?.src_func || task.args?.task?.posted_from?.function_name || ''})`);
    lines.push(...described);
  }
  const markLines = marks.filter((m) => `${m.pid}` === `${navigation.pid}`)
    .map((m) => [at(m.ts), m.name]).filter(([t]) => t >= 0 && t < 1000).sort((a, b) => a[0] - b[0])
    .map(([t, name]) => `  ${t.toFixed(2).padStart(7)} ms  mark: ${name}`);
  return { lines, markLines, threads: byThread };
}

const { server, base, browser } = await serveAndLaunch();
if (keep) fs.mkdirSync(keep, { recursive: true });
const cold = process.env.CHESS_COLD === '1';
for (let i = -1; i < loads; i += 1) {
  const page = cold ? await (await browser.createBrowserContext()).newPage() : await browser.newPage();
  if (cold) {
    await page.setBypassServiceWorker(true);
    await page.setCacheEnabled(false);
  }
  await page.evaluateOnNewDocument(markCalls, {
    wasm: ['compileStreaming', 'instantiate'], putDone: true, frame: true,
    domContentLoaded: true, key: process.env.CHESS_TRACE_KEY === '1',
  });
  const out = keep ? path.join(keep, `trace-${i + 1}.json`) : undefined;
  if (i >= 0) await page.tracing.start({ categories, path: out });
  await page.goto(base + file);
  await page.waitForFunction(() => performance.getEntriesByName('putImageData done').length > 0 ||
    window.firstFrameMs > 0);
  await page.evaluate(() => new Promise((resolve) => setTimeout(resolve, 100)));
  if (i >= 0) {
    const buffer = await page.tracing.stop();
    const { traceEvents } = JSON.parse(Buffer.from(buffer).toString());
    const { lines, markLines } = readTrace(traceEvents);
    console.log(`load ${i + 1} of ${file}: the main thread's tasks (start +length, ms from navigation start)`);
    console.log([...lines, ...markLines].join('\n'));
  }
  await (cold ? page.browserContext().close() : page.close());
}
await browser.close();
server.close();
