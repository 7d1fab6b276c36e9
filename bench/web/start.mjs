// Runs the tab's start (start_bench.cpp's build) RUNS times, each in a new
// Node.js process, with Chromium's way of running a page's wasm (lazily
// compiled by Liftoff, not tiered up) and then with V8's default tiering;
// prints the median of each part and its multiple of the floor. With more
// than one build, their runs take turns, so that a busy moment of the
// machine hits each alike. (Node.js runs without fetch, which this
// emscripten cannot load a file with.)
// Usage: node start.mjs KEYS RUNS SCRIPT...
import { execFileSync } from 'node:child_process';
import { median } from './figures.mjs';

const [keys, runs, ...scripts] = process.argv.slice(2);
for (const flags of [['--liftoff', '--no-wasm-tier-up', '--wasm-lazy-compilation'],
  ['--wasm-lazy-compilation']]) {
  const parts = scripts.map(() => ({}));
  const notes = [];
  for (let i = 0; i < Number(runs); i += 1) {
    scripts.forEach((script, k) => {
      const out = execFileSync(process.execPath, ['--no-experimental-fetch', ...flags, script, keys],
        { encoding: 'utf8' });
      for (const [, name, value] of out.matchAll(/([a-z]+) ([0-9.]+)/g)) {
        (parts[k][name] ||= []).push(Number(value));
      }
      notes[k] = out.slice(out.indexOf('(')).trim();
    });
  }
  console.log(`node ${flags.join(' ')}, medians of ${runs} runs`);
  scripts.forEach((script, k) => {
    const floor = median(parts[k].floor);
    console.log(`  ${script} ${notes[k]}`);
    for (const [name, values] of Object.entries(parts[k])) {
      const m = median(values);
      console.log(`    ${name.padEnd(8)} ${m.toFixed(3).padStart(8)} ms  ${(m / floor).toFixed(1).padStart(6)}x floor`);
    }
  });
}
