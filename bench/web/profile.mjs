// Chromium's CPU profiler over loads of the tab: where the main thread's
// time goes up to the first putImageData, from a mark before it (by default
// the module's instantiation), summed over CHESS_PROFILE_LOADS loads
// (default 10). The profile's clock is not the page's: the span ends at the
// first sample inside the page's present and starts the marks' distance
// before it, so CHESS_PROFILE_TO should stay the put. Each load comes after blank.html in the same tab, so
// that the profiler, started on the blank page, is running in the same
// renderer when the tab's page starts. Build the site with --profiling-funcs
// for the wasm's function names.
//
// Environment as for measure.mjs (CHESS_SITE, CHESS_NODE_MODULES,
// CHESS_CHROMIUM); CHESS_PROFILE_FROM, CHESS_PROFILE_TO (mark names),
// CHESS_PROFILE_US (the sampling interval, default 50), CHESS_CHROMIUM_ARGS
// (more browser switches, space-separated).
import path from 'node:path';
import { serveAndLaunch } from './headless.mjs';
import { markCalls } from './marks.mjs';

const loads = Number(process.env.CHESS_PROFILE_LOADS || 10);
const from = process.env.CHESS_PROFILE_FROM || 'instantiate resolved';
const to = process.env.CHESS_PROFILE_TO || 'putImageData called';
const interval = Number(process.env.CHESS_PROFILE_US || 50);
const extra = (process.env.CHESS_CHROMIUM_ARGS || '').split(' ').filter(Boolean);

const { server, base, browser } = await serveAndLaunch(extra);
const self = new Map();
let total = 0;
let spans = 0;
for (let i = -1; i < loads; i += 1) {
  const page = await browser.newPage();
  await page.evaluateOnNewDocument(markCalls,
    { only: 'index.html', wasm: ['compileStreaming', 'instantiate'] });
  await page.goto(base + 'blank.html');
  const cdp = await page.createCDPSession();
  await cdp.send('Profiler.enable');
  await cdp.send('Profiler.setSamplingInterval', { interval });
  await cdp.send('Profiler.start');
  await page.goto(base + 'index.html');
  await page.waitForFunction(() => window.chessPage && window.chessPage.gameFrameMs >= 0);
  const marks = await page.evaluate(() => ({
    origin: performance.timeOrigin,
    marks: Object.fromEntries(performance.getEntriesByType('mark').map((m) => [m.name, m.startTime])),
  }));
  const { profile } = await cdp.send('Profiler.stop');
  await page.close();
  if (i < 0) continue;
  const nodes = new Map(profile.nodes.map((n) => [n.id, n]));
  for (const n of profile.nodes) for (const child of n.children || []) nodes.get(child).parent = n.id;
  const times = [];
  let t = profile.startTime;
  for (const delta of profile.timeDeltas) times.push((t += delta));
  // The first sample inside the page's present stands for the first put.
  const presentAt = profile.samples.findIndex((id) => {
    for (let n = nodes.get(id); n; n = n.parent === undefined ? null : nodes.get(n.parent)) {
      if (n.callFrame.functionName === 'present') return true;
    }
    return false;
  });
  if (presentAt < 0 || !(from in marks.marks) || !(to in marks.marks)) continue;
  const end = times[presentAt];
  const start = end - (marks.marks[to] - marks.marks[from]) * 1000;
  for (let s = 0; s < profile.samples.length; s += 1) {
    if (times[s] < start || times[s] > end) continue;
    const dt = (times[s + 1] ?? times[s]) - times[s];
    const frame = nodes.get(profile.samples[s]).callFrame;
    const name = `${frame.functionName || '(anonymous)'} ${frame.url ? path.basename(frame.url) : ''}`;
    self.set(name, (self.get(name) || 0) + dt);
    total += dt;
  }
  spans += end - start;
}
console.log(`from "${from}" to "${to}": ${(spans / 1000 / loads).toFixed(2)} ms a load, ` +
  `${(total / 1000 / loads).toFixed(2)} ms of samples; self time a load:`);
for (const [name, us] of [...self].sort((a, b) => b[1] - a[1]).slice(0, 40)) {
  console.log(`  ${(us / 1000 / loads).toFixed(3).padStart(7)} ms ${(100 * us / total).toFixed(1).padStart(5)} %  ${name}`);
}
await browser.close();
server.close();
