// What a first visit receives: the site served by the tab's own server
// (scripts/serve-web.py: brotli where the build left FILE.br, else gzip),
// loaded once in a fresh headless Chromium, its service worker installing as
// on a real visit; the bytes of every body sent, file by file, as the server
// counts them. The budget is this total.
//
// Environment: CHESS_SITE (the built folder), CHESS_NODE_MODULES (where
// puppeteer-core is installed), CHESS_CHROMIUM.
import { spawn } from 'node:child_process';
import { createRequire } from 'node:module';
import fs from 'node:fs';
import net from 'node:net';
import os from 'node:os';
import path from 'node:path';

const require = createRequire(path.join(process.env.CHESS_NODE_MODULES, 'node_modules', 'x.js'));
const puppeteer = require('puppeteer-core');
const here = path.dirname(new URL(import.meta.url).pathname);
const log = path.join(fs.mkdtempSync(path.join(os.tmpdir(), 'chess-received-')), 'sent.txt');

const port = await new Promise((resolve) => {
  const probe = net.createServer().listen(0, '127.0.0.1', () => {
    const { port: free } = probe.address();
    probe.close(() => resolve(free));
  });
});
const server = spawn('python3', [path.join(here, '../../scripts/serve-web.py'), process.env.CHESS_SITE,
  String(port)], { env: { ...process.env, CHESS_SERVE_LOG: log }, stdio: 'inherit' });
const base = `http://127.0.0.1:${port}/`;
for (let i = 0; i < 100; i += 1) {
  const up = await new Promise((resolve) => {
    const socket = net.connect(port, '127.0.0.1', () => { socket.end(); resolve(true); });
    socket.on('error', () => resolve(false));
  });
  if (up) break;
  await new Promise((resolve) => setTimeout(resolve, 50));
}

const browser = await puppeteer.launch({ executablePath: process.env.CHESS_CHROMIUM, headless: true,
  args: ['--no-sandbox', '--disable-gpu', '--disable-dev-shm-usage'] });
const page = await browser.newPage();
await page.goto(base, { waitUntil: 'load' });
// The game's start, and the service worker's install with its fetches.
await page.waitForFunction(() => navigator.serviceWorker && navigator.serviceWorker.controller !== null ||
  document.readyState === 'complete', { timeout: 10000 });
await page.evaluate(() => navigator.serviceWorker.ready);
await new Promise((resolve) => setTimeout(resolve, 1500));
await browser.close();
server.kill();

const files = new Map();
let total = 0;
for (const line of fs.readFileSync(log, 'utf8').split('\n').filter(Boolean)) {
  const [file, how, size] = line.split(' ');
  const entry = files.get(file) || { how, size: 0, times: 0 };
  entry.size += Number(size);
  entry.times += 1;
  files.set(file, entry);
  total += Number(size);
}
console.log('file                   sent as   bytes  (times)');
for (const [file, { how, size, times }] of files) {
  console.log(`${file.padEnd(22)} ${how.padEnd(6)} ${String(size).padStart(8)}  (${times})`);
}
console.log(`${'all'.padEnd(29)} ${String(total).padStart(8)}  budget 48,000: ${(total / 48000).toFixed(3)}x`);
