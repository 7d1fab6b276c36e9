// Chromium's CPU profiler while the tab opens a key file (Open keys, to the
// end of its play): the main thread's self time by function, and the time
// under each (inclusive), so that the tab's own work per key can be told
// from the game's; with CHESS_PROFILE_RESUME=N, a game of N keys resumed
// instead (its journal written by opening it, then the page loaded again,
// to the game settled). Build the site with --profiling-funcs for the
// wasm's function names (emcmake cmake ... -DCMAKE_BUILD_TYPE=MinSizeRel
// -DCMAKE_EXE_LINKER_FLAGS=--profiling-funcs, as scripts/build-web.sh
// configures otherwise).
//
// Environment: CHESS_SITE, CHESS_NODE_MODULES, CHESS_CHROMIUM, CHESS_WORK (a
// scratch folder); CHESS_FILE_MB (default 5), CHESS_PROFILE_RESUME,
// CHESS_PROFILE_US (the sampling interval, default 100), CHESS_PROFILE_TOP
// (lines printed, default 40).
import fs from 'node:fs';
import path from 'node:path';
import { serveAndLaunch } from './headless.mjs';
import { longGame } from './figures.mjs';

const fileMb = Number(process.env.CHESS_FILE_MB || 5);
const interval = Number(process.env.CHESS_PROFILE_US || 100);
const top = Number(process.env.CHESS_PROFILE_TOP || 40);
const resumeKeys = Number(process.env.CHESS_PROFILE_RESUME || 0);

const file = path.join(process.env.CHESS_WORK, 'profile.keys');
fs.writeFileSync(file, longGame(resumeKeys ? { keys: resumeKeys } : { bytes: fileMb * 1e6 }));
const { server, base, browser } = await serveAndLaunch();
try {
  const page = await browser.newPage();
  await page.goto(base, { waitUntil: 'load' });
  await page.waitForFunction(() => window.chessPage && chessPage.frames > 0);
  await page.evaluate(() => chessPage.settled());
  const cdp = await page.createCDPSession();
  const start = async () => {
    await cdp.send('Profiler.enable');
    await cdp.send('Profiler.setSamplingInterval', { interval });
    await cdp.send('Profiler.start');
  };
  const open = async () => {
    await (await page.$('#open')).uploadFile(file);
    await page.waitForFunction(() => Module._chess_opening() === 1, { polling: 5 });
    await page.waitForFunction(() => Module._chess_opening() === 0, { polling: 50, timeout: 600000 });
  };
  let started;
  if (resumeKeys) {
    await open();
    await page.evaluate(() => chessPage.written());
    await start();
    started = Date.now();
    await page.reload({ waitUntil: 'domcontentloaded' });
    await page.waitForFunction(() => window.chessPage && chessPage.frames > 0, { timeout: 600000 });
    await page.evaluate(() => chessPage.settled());
  } else {
    await start();
    started = Date.now();
    await open();
  }
  const ms = Date.now() - started;
  const { profile } = await cdp.send('Profiler.stop');
  const nodes = new Map(profile.nodes.map((n) => [n.id, n]));
  for (const n of profile.nodes) for (const child of n.children || []) nodes.get(child).parent = n.id;
  const name = (n) => `${n.callFrame.functionName || '(anonymous)'} ${n.callFrame.url ? path.basename(n.callFrame.url) : ''}`;
  const self = new Map();
  const under = new Map();
  let total = 0;
  for (let s = 0; s < profile.samples.length; s += 1) {
    const dt = profile.timeDeltas[s + 1] ?? 0;
    const leaf = nodes.get(profile.samples[s]);
    self.set(name(leaf), (self.get(name(leaf)) || 0) + dt);
    const seen = new Set();
    for (let n = leaf; n; n = n.parent === undefined ? null : nodes.get(n.parent)) {
      const k = name(n);
      if (seen.has(k)) continue;
      seen.add(k);
      under.set(k, (under.get(k) || 0) + dt);
    }
    total += dt;
  }
  console.log(`${resumeKeys ? `resume ${resumeKeys} keys` : `open ${fileMb} MB`}: ${ms} ms; ${(total / 1000).toFixed(0)} ms of samples`);
  for (const [title, map] of [['self', self], ['inclusive', under]]) {
    console.log(`${title}:`);
    for (const [k, us] of [...map].sort((a, b) => b[1] - a[1]).slice(0, top)) {
      console.log(`  ${(us / 1000).toFixed(1).padStart(8)} ms ${(100 * us / total).toFixed(1).padStart(5)} %  ${k}`);
    }
  }
} finally {
  await browser.close();
  server.close();
}
