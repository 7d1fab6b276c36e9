// What the browser tab's tests share: the environment, the replay tool's
// pictures, typing into a tab, reading its canvas and status line back, and
// the tally of passed and failed checks. Each file in cases/ exports its
// cases as `default`: an async function of (browser, url).
//
// Environment: CHESS_SITE (the built folder), CHESS_REPLAY (chessboard-replay),
// CHESS_GAMES (tests/games), CHESS_WORK (a scratch folder), CHESS_NODE_MODULES
// (where puppeteer-core is installed), CHESS_CHROMIUM (the browser binary).
import { createRequire } from 'node:module';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { decodePalettePng } from './png.mjs';

export const env = (name) => {
  const value = process.env[name];
  if (!value) throw new Error(`${name} is not set`);
  return value;
};
export const site = env('CHESS_SITE');
export const replay = env('CHESS_REPLAY');
export const games = env('CHESS_GAMES');
export const work = env('CHESS_WORK');
const require = createRequire(path.join(env('CHESS_NODE_MODULES'), 'node_modules', 'x.js'));
export const puppeteer = require('puppeteer-core');

export const W = 640;
export const H = 350;
export const DASH = '\u2014';
export const tally = { passes: 0, failures: 0 };

export function pass() {
  tally.passes += 1;
}

export function fail(name, message) {
  tally.failures += 1;
  console.log(`FAIL ${name}: ${message}`);
}

// --- the replay's pictures -------------------------------------------------

let pictureCount = 0;
export function replayPicture(keys) {
  const file = path.join(work, `replay-${pictureCount++}.png`);
  execFileSync(replay, ['--keys', keys.join(' '), '--screen', file]);
  return decodePalettePng(fs.readFileSync(file));
}

// --- the tab ----------------------------------------------------------------

// The replay tool's key tokens as the keys of a US keyboard.
export const kDomKeys = {
  Up: 'ArrowUp', Down: 'ArrowDown', Left: 'ArrowLeft', Right: 'ArrowRight',
  Space: 'Space', Esc: 'Escape', Enter: 'Enter', Tab: 'Tab', Backspace: 'Backspace',
  Home: 'Home', End: 'End', PgUp: 'PageUp', PgDn: 'PageDown', Ins: 'Insert', Del: 'Delete',
};

export async function pressToken(page, token) {
  if (kDomKeys[token]) return page.keyboard.press(kDomKeys[token]);
  if (/^F([1-9]|10)$/.test(token)) return page.keyboard.press(token);
  if (/^[A-Z]$/.test(token)) {
    // Capitals as a person types them: Shift and the letter's key.
    await page.keyboard.down('Shift');
    await page.keyboard.press(`Key${token}`);
    return page.keyboard.up('Shift');
  }
  if (/^[a-z]$/.test(token)) return page.keyboard.press(`Key${token.toUpperCase()}`);
  if (/^[0-9]$/.test(token)) return page.keyboard.press(`Digit${token}`);
  return page.keyboard.press(token);
}

export async function settled(page) {
  await page.evaluate(() => window.chessPage.settled());
}

// Types each key and lets the game take it before the next.
export async function type(page, tokens) {
  for (const token of tokens) {
    await pressToken(page, token);
    await settled(page);
  }
}

// Each tab in a browser context of its own: its own storage, so no tab
// resumes another's journal.
export async function newTab(browser, options = {}) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport({ width: 1000, height: 760, hasTouch: !!options.touch });
  watchErrors(page);
  return page;
}

// The page's errors and console errors, in page.chessErrors
// (expectNoErrors).
export function watchErrors(page) {
  page.chessErrors = [];
  page.on('pageerror', (error) => page.chessErrors.push(String(error)));
  page.on('console', (message) => {
    if (message.type() === 'error') page.chessErrors.push(message.text());
  });
}

export async function openTab(browser, url, options = {}) {
  const page = await newTab(browser, options);
  await page.goto(url, { waitUntil: 'load' });
  await firstFrame(page);
  return page;
}

// Requests for the site's `file` go to `handle` (to hold them back or
// abort them); every other request goes through.
export async function interceptFile(page, file, handle) {
  await page.setRequestInterception(true);
  page.on('request', (request) => {
    if (request.url().endsWith(`/${file}`)) handle(request);
    else request.continue();
  });
}

export async function firstFrame(page) {
  await page.waitForFunction(() => window.chessPage && window.chessPage.frames > 0);
  await settled(page);
}

export async function canvasPixels(page) {
  const base64 = await page.evaluate(() => {
    const canvas = document.getElementById('screen');
    const data = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
    let binary = '';
    for (let i = 0; i < data.length; i += 0x8000) {
      binary += String.fromCharCode.apply(null, data.subarray(i, i + 0x8000));
    }
    return btoa(binary);
  });
  return Buffer.from(base64, 'base64');
}

// Compares the canvas with a picture of colour indices through its palette.
export async function expectPicture(page, name, picture) {
  const rgba = await canvasPixels(page);
  if (rgba.length !== W * H * 4) return fail(name, `canvas has ${rgba.length / 4} pixels`);
  let differ = 0;
  let first = '';
  for (let i = 0; i < W * H; i += 1) {
    const colour = picture.palette[picture.pixels[i]];
    const o = i * 4;
    if (rgba[o] !== colour[0] || rgba[o + 1] !== colour[1] || rgba[o + 2] !== colour[2] ||
        rgba[o + 3] !== 255) {
      if (differ === 0) {
        first = `first at (${i % W}, ${Math.floor(i / W)}): canvas ${[...rgba.subarray(o, o + 4)]}` +
          `, replay colour ${picture.pixels[i]} = ${colour}`;
      }
      differ += 1;
    }
  }
  if (differ !== 0) return fail(name, `${differ} pixels differ from the replay's; ${first}`);
  pass();
}

export async function expectReplayPicture(page, name, keys) {
  await expectPicture(page, name, replayPicture(keys));
}

export async function statusLine(page) {
  return page.evaluate(() => [document.getElementById('status').textContent, document.title]);
}

export async function expectStatus(page, name, text) {
  const [line, title] = await statusLine(page);
  const want = `Chess Program ${DASH} ${text}`;
  if (line !== want || title !== want) {
    return fail(name, `status "${line}", title "${title}", want "${want}"`);
  }
  pass();
}

// The text screen a left game returns to: every cell blank.
export const kBlankTextScreen = {
  palette: [[0, 0, 0]],
  pixels: new Uint8Array(W * H),
};

// The journal as a reload finds it: every piece, in order, once the page's
// writes so far are done; null where there is none.
export function storedJournal(page) {
  return page.evaluate(async () => {
    let text = null;
    for (let i = 0; ; i += 1) {
      const piece = await chessPage.stored('chessboard.journal' + (i ? '.' + i : ''));
      if (piece === null) return text;
      text = (text || '') + piece;
    }
  });
}

// The text of the file the page downloads when `selector` is clicked (the
// blob it makes), or null when none comes within 5 s.
export async function savedFile(page, selector) {
  return page.evaluate(async (button) => {
    let got = null;
    const blob = new Promise((resolve) => { got = resolve; });
    const create = URL.createObjectURL;
    URL.createObjectURL = (object) => { got(object); return create(object); };
    document.querySelector(button).click();
    const file = await Promise.race([blob, new Promise((resolve) => setTimeout(resolve, 5000, null))]);
    URL.createObjectURL = create;
    return file === null ? null : file.text();
  }, selector);
}

export async function expectNoErrors(page, name) {
  if (page.chessErrors.length) fail(name, `page errors: ${page.chessErrors.join('; ')}`);
}
