// What the tab's benchmarks share: the site's folder served on 127.0.0.1 and
// a headless Chromium to load it in.
//
// Environment: CHESS_SITE (the built folder), CHESS_NODE_MODULES (where
// puppeteer-core is installed), CHESS_CHROMIUM (the browser binary).
import { createRequire } from 'node:module';
import path from 'node:path';
import { serveFolder } from '../../tests/web/serve.mjs';

const require = createRequire(path.join(process.env.CHESS_NODE_MODULES, 'node_modules', 'x.js'));
export const puppeteer = require('puppeteer-core');

// The server, the site's address and the browser; `args` are more switches.
export async function serveAndLaunch(args = []) {
  const server = await serveFolder(process.env.CHESS_SITE);
  const base = `http://127.0.0.1:${server.address().port}/`;
  const browser = await puppeteer.launch({
    executablePath: process.env.CHESS_CHROMIUM,
    headless: true,
    args: ['--no-sandbox', '--disable-gpu', '--disable-dev-shm-usage', ...args],
  });
  return { server, base, browser };
}
