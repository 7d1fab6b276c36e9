// Runs the tab's start (start_bench.cpp's build) RUNS times, each in a new
// Node.js process, with Chromium's way of running a page's wasm (lazily
// compiled by Liftoff, not tiered up) and then with V8's default tiering;
// prints the median of each part and its multiple of the floor. (Node.js
// runs without fetch, which this emscripten cannot load a file with.)
// Usage: node start.mjs SCRIPT KEYS RUNS
import { execFileSync } from 'node:child_process';

const [script, keys, runs] = process.argv.slice(2);
const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = sorted.length >> 1;
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
};
for (const flags of [['--liftoff', '--no-wasm-tier-up', '--wasm-lazy-compilation'],
  ['--wasm-lazy-compilation']]) {
  const parts = {};
  let note = '';
  for (let i = 0; i < Number(runs); i += 1) {
    const out = execFileSync(process.execPath, ['--no-experimental-fetch', ...flags, script, keys], { encoding: 'utf8' });
    for (const [, name, value] of out.matchAll(/([a-z]+) ([0-9.]+)/g)) (parts[name] ||= []).push(Number(value));
    note = out.slice(out.indexOf('(')).trim();
  }
  const floor = median(parts.floor);
  console.log(`node ${flags.join(' ')}, medians of ${runs} runs ${note}`);
  for (const [name, values] of Object.entries(parts)) {
    const m = median(values);
    console.log(`  ${name.padEnd(8)} ${m.toFixed(3).padStart(8)} ms  ${(m / floor).toFixed(1).padStart(6)}x floor`);
  }
}
