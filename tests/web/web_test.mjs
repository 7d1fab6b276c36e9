// Drives the browser tab in headless Chromium and compares its canvas, pixel
// for pixel through the EGA palette, with chessboard-replay's picture of the
// same keys; checks the status line, the end screen, the tab's own keys, the
// on-screen keys pressed by touch and the picture shown before the game has
// come. Then runs the cases of every file in cases/ (harness.mjs says how).
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';
import { serveFolder } from './serve.mjs';
import { decodePalettePng } from './png.mjs';
import * as harness from './harness.mjs';

const {
  env, site, replay, games, work, puppeteer, W, H, DASH, tally, pass, fail, replayPicture,
  kDomKeys, pressToken, settled, type, newTab, openTab, interceptFile, firstFrame,
  canvasPixels, expectPicture, expectReplayPicture, statusLine, expectStatus, kBlankTextScreen,
  expectNoErrors,
} = harness;

// --- the cases --------------------------------------------------------------

function keyLines(file) {
  return fs.readFileSync(file, 'utf8').split('\n')
    .map((line) => line.replace(/#.*/, '').trim())
    .filter((line) => line !== '')
    .map((line) => line.split(/\s+/));
}

// The scripted full game, key by key, compared after every line; promotions
// with the keys their wait ignores are also compared in the middle of the
// wait. The game is left with Esc Esc, and Space starts the next one.
async function fullGame(browser, url) {
  const name = 'full game';
  const lines = keyLines(path.join(games, 'full_game.keys'));
  const page = await openTab(browser, url);
  await expectStatus(page, `${name}: start`, 'White to move');
  const typed = [];
  for (const [number, line] of lines.entries()) {
    const last = number === lines.length - 1;
    if (last) break;  // the Esc Esc that leaves, below
    const promotion = line.findIndex((token) => /^[QHEF]$/.test(token));
    let from = 0;
    if (promotion > 0 && promotion < line.length) {
      // Up to the last key the wait ignores.
      await type(page, line.slice(0, promotion));
      typed.push(...line.slice(0, promotion));
      await expectReplayPicture(page, `${name}: line ${number + 1}, waiting for a letter`, typed);
      const side = (await page.evaluate(() => document.title)).includes('Black') ? 'Black' : 'White';
      await expectStatus(page, `${name}: line ${number + 1}`, `${side}: choose Q, H, E or F`);
      from = promotion;
    }
    await type(page, line.slice(from));
    typed.push(...line.slice(from));
    await expectReplayPicture(page, `${name}: after line ${number + 1}`, typed);
  }
  const lastLine = lines[lines.length - 1];
  if (lastLine.join(' ') !== 'Esc Esc') fail(name, `the game does not end with Esc Esc`);
  await type(page, ['Esc']);
  await expectReplayPicture(page, `${name}: the exit question`, [...typed, 'Esc']);
  await type(page, ['Esc']);
  await expectPicture(page, `${name}: left`, kBlankTextScreen);
  await expectStatus(page, `${name}: left`, 'game over: press any key for a new game');
  await type(page, ['Space']);
  await expectReplayPicture(page, `${name}: the next game`, []);
  await expectStatus(page, `${name}: the next game`, 'White to move');
  await expectNoErrors(page, name);
  await page.browserContext().close();
}

// Short games from a fresh tab, compared with the replay at each step.
const kShortCases = [
  {
    name: 'exit question answered with another key',
    steps: [
      { keys: 'Esc', status: 'Esc again to leave' },
      { keys: 'Space', status: 'White to move' },
      { keys: 'Down Down Down Space Up Up Space', status: 'Black to move' },
    ],
  },
  {
    name: 'turned board with circles',
    steps: [
      { keys: 'F1 F2' },
      { keys: 'Up Up Up Space Down Down Space' },
      { keys: 'Down Down Down Down Right Right Space Up Up Space F1' },
    ],
  },
  {
    name: 'keys the game does not know, and the tab\'s own',
    steps: [
      { keys: 'Enter Tab Backspace F3 F10 Home PgDn x 7 F2 Down Down Down Down Down Down' },
    ],
  },
];

async function shortCases(browser, url) {
  for (const testCase of kShortCases) {
    const page = await openTab(browser, url);
    const typed = [];
    for (const [index, step] of testCase.steps.entries()) {
      const tokens = step.keys.split(' ');
      await type(page, tokens);
      typed.push(...tokens);
      await expectReplayPicture(page, `${testCase.name}, step ${index + 1}`, typed);
      if (step.status) await expectStatus(page, `${testCase.name}, step ${index + 1}`, step.status);
    }
    await expectNoErrors(page, testCase.name);
    await page.browserContext().close();
  }
}

// Keys typed ahead: twenty keys go down in one go, before the game can take
// any, and the first fifteen are kept, as a PC's keyboard buffer keeps them.
// Then a key held down for the browser's own auto-repeat, which the game
// must not see: it repeats keys itself.
async function typeAhead(browser, url) {
  const name = 'type-ahead';
  const page = await openTab(browser, url);
  const tokens = ('Down Down Down Space Up Up Space Up Up Up Space Down Down Space Right ' +
    'Left Left Left Left Left').split(' ');
  const dom = { Up: ['ArrowUp', 'ArrowUp'], Down: ['ArrowDown', 'ArrowDown'],
    Left: ['ArrowLeft', 'ArrowLeft'], Right: ['ArrowRight', 'ArrowRight'], Space: [' ', 'Space'] };
  await page.evaluate((keys) => {
    for (const [key, code] of keys) {
      window.dispatchEvent(new KeyboardEvent('keydown', { key, code }));
      window.dispatchEvent(new KeyboardEvent('keyup', { key, code }));
    }
  }, tokens.map((token) => dom[token]));
  await settled(page);
  const kept = tokens.slice(0, 15);
  await expectReplayPicture(page, name, kept);
  await page.keyboard.down('ArrowRight');
  await page.keyboard.down('ArrowRight', { autoRepeat: true });
  await page.keyboard.down('ArrowRight', { autoRepeat: true });
  await page.keyboard.up('ArrowRight');
  await settled(page);
  await expectReplayPicture(page, `${name}: browser repeat dropped`, [...kept, 'Right']);
  await expectNoErrors(page, name);
  await page.browserContext().close();
}

// F12 turns the picture to the 4:3 of a monitor and back; F11 asks for
// fullscreen. Neither reaches the game.
async function tabKeys(browser, url) {
  const name = 'tab keys';
  const page = await openTab(browser, url);
  const shape = () => page.evaluate(() => {
    const canvas = document.getElementById('screen');
    return canvas.clientWidth / canvas.clientHeight;
  });
  const square = await shape();
  if (Math.abs(square - W / H) > 0.01) fail(name, `square look is ${square}, want ${W / H}`);
  await page.keyboard.press('F12');
  await settled(page);
  const monitor = await shape();
  if (Math.abs(monitor - 4 / 3) > 0.01) fail(name, `4:3 look is ${monitor}`);
  await page.click('#look');
  const back = await shape();
  if (Math.abs(back - W / H) > 0.01) fail(name, `the look button gives ${back}`);
  await page.keyboard.press('F11');
  await settled(page);
  await expectReplayPicture(page, `${name}: the game saw none of them`, []);
  await expectNoErrors(page, name);
  await page.browserContext().close();
}

// The on-screen keys pressed by touch, a promotion among them, and a tap on
// the end screen for a new game.
async function touchKeys(browser, url) {
  const name = 'on-screen keys';
  const page = await openTab(browser, url, { touch: true });
  const lines = keyLines(path.join(games, 'full_game.keys'));
  // The full game up to the first promotion typed, the promotion tapped.
  const firstPromotion = lines.findIndex((line) => line.some((token) => /^[QHEF]$/.test(token)));
  const typed = lines.slice(0, firstPromotion).flat();
  await type(page, typed);
  const tapped = lines[firstPromotion].filter((token) => !/^[a-z]$/.test(token));
  for (const token of tapped) {
    // While the game waits for a letter the moving keys give way to the
    // four letters: those the wait ignores are typed.
    const shown = await page.$eval(`[data-key="${token}"]`, (button) => button.offsetParent !== null);
    if (shown) await page.tap(`[data-key="${token}"]`);
    else await type(page, [token]);
    await settled(page);
  }
  await expectReplayPicture(page, name, [...typed, ...tapped]);
  for (const token of ['Esc', 'Esc']) {
    await page.tap(`[data-key="${token}"]`);
    await settled(page);
  }
  await expectPicture(page, `${name}: left`, kBlankTextScreen);
  await page.tap('#screen');
  await settled(page);
  await expectReplayPicture(page, `${name}: a tap starts the next game`, []);
  await expectNoErrors(page, name);
  await page.browserContext().close();
}

// Presses on the canvas, by touch and by mouse, in picture pixels: each step
// is a replay token, Click:X,Y or RightClick:X,Y; a secondary press is a
// finger held down, or the mouse's right button.
const kPressSteps = [
  'Click:140,260',  // White's pawn (7,4): the cursor walks there and picks it up
  'Click:140,180',  // put down two squares up
  'Click:180,60',   // Black's pawn (2,5) picked up
  'RightClick:180,60',  // and put back
  'Click:400,105',  // the panel's F1 row: the board turns
  'Click:459,20',   // off the board: nothing
  'Click:300,300',  // on the turned board
  'Click:400,119',  // the panel's F2 row: circles
  'Click:620,340',  // nothing
];

async function pointerPresses(browser, url) {
  for (const device of ['touch', 'mouse']) {
    const name = `presses by ${device}`;
    const page = await openTab(browser, url, { touch: device === 'touch' });
    // A quarter of a pixel in, so that scaling cannot round into the next.
    const at = async (x, y) => page.evaluate((px, py) => {
      const rect = document.getElementById('screen').getBoundingClientRect();
      return [rect.left + (px + 0.25) * rect.width / 640, rect.top + (py + 0.25) * rect.height / 350];
    }, x, y);
    for (const [index, step] of kPressSteps.entries()) {
      const [, kind, x, y] = /^(Click|RightClick):(\d+),(\d+)$/.exec(step);
      const [cx, cy] = await at(Number(x), Number(y));
      if (device === 'mouse') {
        await page.mouse.click(cx, cy, { button: kind === 'Click' ? 'left' : 'right' });
      } else if (kind === 'Click') {
        await page.touchscreen.tap(cx, cy);
      } else {
        await page.touchscreen.touchStart(cx, cy);
        await new Promise((resolve) => setTimeout(resolve, 800));
        await page.touchscreen.touchEnd();
      }
      await settled(page);
      await expectReplayPicture(page, `${name}, step ${index + 1} (${step})`,
        kPressSteps.slice(0, index + 1));
    }
    await expectNoErrors(page, name);
    await page.browserContext().close();
  }
}

// The key journal in the browser's storage: a reload comes back where the
// game was, showing no frame before it is there; the journal is a key file
// the replay tool plays to the same picture, and the Keys button downloads
// it. Esc Esc ends it: the next reload starts a new game, and the game left
// is the newest of the finished games kept.
async function journal(browser, url) {
  const name = 'journal';
  const page = await openTab(browser, url, { touch: true });
  const tokens = 'Down Down Down Space Up Up Space F2 Up Up Up Right Space'.split(' ');
  await type(page, tokens);
  const rect = await page.evaluate(() => {
    const r = document.getElementById('screen').getBoundingClientRect();
    return [r.left, r.top, r.width, r.height];
  });
  // A tap on Black's pawn's target square (4,5): journalled as the keys it is.
  await page.touchscreen.tap(rect[0] + 180.25 * rect[2] / 640, rect[1] + 140.25 * rect[3] / 350);
  await settled(page);
  const played = [...tokens, 'Click:180,140'];
  await expectReplayPicture(page, `${name}: played`, played);

  await page.reload({ waitUntil: 'load' });
  await firstFrame(page);
  await expectReplayPicture(page, `${name}: after a reload`, played);
  const frames = await page.evaluate(() => window.chessPage.frames);
  if (frames !== 1) fail(name, `${frames} frames shown while resuming, want 1`);
  await expectStatus(page, `${name}: after a reload`, 'White to move');

  const text = await page.evaluate(() => window.chessPage.stored('chessboard.journal'));
  if (!/^# chessboard \S+ key journal\n/.test(text || '')) {
    fail(name, `journal text ${JSON.stringify(text)}`);
  }
  const file = path.join(work, 'journal.keys');
  fs.writeFileSync(file, text || '');
  const replayed = path.join(work, 'journal.png');
  execFileSync(replay, ['--keys-file', file, '--screen', replayed]);
  await expectPicture(page, `${name}: the journal replayed`, decodePalettePng(fs.readFileSync(replayed)));

  const downloaded = await page.evaluate(async () => {
    let blob = null;
    const create = URL.createObjectURL;
    URL.createObjectURL = (object) => { blob = object; return create(object); };
    document.getElementById('download').click();
    URL.createObjectURL = create;
    return blob === null ? null : blob.text();
  });
  if (downloaded !== text) fail(name, `the Keys button gives ${JSON.stringify(downloaded)}`);

  await type(page, ['Esc', 'Esc']);
  await expectPicture(page, `${name}: left`, kBlankTextScreen);
  await page.reload({ waitUntil: 'load' });
  await firstFrame(page);
  await expectReplayPicture(page, `${name}: a new game after Esc Esc`, []);
  const stored = await page.evaluate(async () => {
    const kept = ((await chessPage.stored('chessboard.games')) || '').split('\n').filter(Boolean);
    return [kept.length ? await chessPage.stored(kept[kept.length - 1]) : null,
      await chessPage.stored('chessboard.journal')];
  });
  if (!stored[0] || !stored[0].startsWith(text) || !/Esc\nEsc\n$/.test(stored[0])) {
    fail(name, `the last game is ${JSON.stringify(stored[0])}`);
  }
  if (!/^# chessboard \S+ key journal\n$/.test(stored[1] || '')) {
    fail(name, `the new game's journal is ${JSON.stringify(stored[1])}`);
  }
  await expectNoErrors(page, name);
  await page.browserContext().close();
}

// The first picture: the board at start-up is on the canvas, with its
// status line, before the game's code has come (held back here), and the
// keys typed meanwhile are the game's first keys once it runs. A journal
// that holds keys gets no picture before the game's own of it.
const kFirstPictureCases = [
  { name: 'no journal', journal: null, typed: 'Down Down Down Space Up Up Space' },
  { name: 'a journal of no key yet', journal: '# chessboard 2.3.4 key journal\n  \n# a comment\n',
    typed: 'Down Down Down Space Up Up Space' },
  { name: 'a journal of keys', journal: '# chessboard 2.3.4 key journal\nDown\nDown\n',
    resumed: 'Down Down', typed: 'Down Space Up Up Space' },
];

async function firstPicture(browser, url) {
  for (const testCase of kFirstPictureCases) {
    const name = `first picture, ${testCase.name}`;
    const page = await newTab(browser);
    if (testCase.journal !== null) {
      await page.evaluateOnNewDocument((text) => localStorage.setItem('chessboard.journal', text),
        testCase.journal);
    }
    const held = [];
    let holding = true;
    await interceptFile(page, 'chessboard.wasm', (request) => {
      if (holding) held.push(request);
      else request.continue();
    });
    await page.goto(url, { waitUntil: 'domcontentloaded' });
    await page.waitForFunction(() => window.chessPage);
    const shown = testCase.resumed === undefined;
    const early = await page.evaluate(() => [window.chessPage.frames, window.chessPage.firstFrameMs]);
    if (early[0] !== 0) fail(name, `the game showed ${early[0]} frames with its wasm held back`);
    if (shown) {
      if (!(early[1] >= 0)) fail(name, 'no first picture');
      await expectReplayPicture(page, `${name}: before the game`, []);
      await expectStatus(page, `${name}: before the game`, 'White to move');
    } else {
      if (early[1] !== -1) fail(name, 'a first picture over a game to resume');
      // Nothing drawn yet: black, as the page around it.
      const rgba = await canvasPixels(page);
      if (rgba.some((value, i) => i % 4 !== 3 && value !== 0)) {
        fail(name, 'the canvas is not black before the game');
      } else {
        pass();
      }
    }
    const typed = testCase.typed.split(' ');
    for (const token of typed) await pressToken(page, token);
    holding = false;
    for (const request of held) request.continue();
    await firstFrame(page);
    const played = [...(shown ? [] : testCase.resumed.split(' ')), ...typed];
    await expectReplayPicture(page, `${name}: the keys typed before the game`, played);
    await expectStatus(page, `${name}: the keys typed before the game`, 'Black to move');
    await expectNoErrors(page, name);
    await page.browserContext().close();
  }
}

// The game's script or its wasm not to be had: the status line says so,
// rather than a first picture that never answers.
async function loadFailures(browser, url) {
  for (const file of ['chessboard.wasm', 'chessboard.js']) {
    const name = `${file} not loaded`;
    const page = await newTab(browser);
    await interceptFile(page, file, (request) => request.abort());
    await page.goto(url, { waitUntil: 'domcontentloaded' });
    await page.waitForFunction(() => document.title.includes('did not load'));
    await expectStatus(page, name, 'the game did not load: reload the page (Save keys keeps this game)');
    await page.browserContext().close();
  }
}

// --- run --------------------------------------------------------------------

const here = path.dirname(fileURLToPath(import.meta.url));
const caseFiles = fs.existsSync(path.join(here, 'cases'))
  ? fs.readdirSync(path.join(here, 'cases')).filter((f) => f.endsWith('.mjs')).sort()
  : [];
const server = await serveFolder(site);
const url = `http://127.0.0.1:${server.address().port}/`;
const browser = await puppeteer.launch({
  executablePath: env('CHESS_CHROMIUM'),
  headless: true,
  args: ['--no-sandbox', '--disable-gpu', '--disable-dev-shm-usage'],
});
try {
  await fullGame(browser, url);
  await shortCases(browser, url);
  await typeAhead(browser, url);
  await tabKeys(browser, url);
  await touchKeys(browser, url);
  await pointerPresses(browser, url);
  await journal(browser, url);
  await firstPicture(browser, url);
  await loadFailures(browser, url);
  for (const file of caseFiles) {
    const cases = await import(pathToFileURL(path.join(here, 'cases', file)).href);
    await cases.default(browser, url);
  }
} catch (error) {
  fail('driver', error.stack || String(error));
} finally {
  await browser.close();
  server.close();
}
console.log(`${tally.passes} passed, ${tally.failures} failed`);
process.exit(tally.failures === 0 ? 0 : 1);
