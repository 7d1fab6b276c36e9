// The tab on a phone, in Chromium's mobile emulation: the board-first and
// board-beside looks and their sizes, the keys a finger hits (Take over and
// Open keys among them), a game by taps, a promotion in
// fullscreen, the browser's own keys, a sharp picture at any scale, and the
// installed, offline tab.
import fs from 'node:fs';
import path from 'node:path';
import { serveFolder, stopServing, refuseConnections } from '../serve.mjs';
import * as harness from '../harness.mjs';

const {
  site, games, work, W, H, pass, fail, replayPicture, settled, type, firstFrame,
  canvasPixels, expectReplayPicture, expectPicture, expectNoErrors, kBlankTextScreen, savedFile,
  watchErrors,
} = harness;

// A phone with a notch and a home bar has insets: the page keeps out of them.
const kNoInsets = { top: 0, bottom: 0, left: 0, right: 0 };
const kPhones = [
  { name: '390x844', width: 390, height: 844, dpr: 3, leastSquare: 44, insets: { ...kNoInsets, top: 47, bottom: 34 } },
  { name: '844x390', width: 844, height: 390, dpr: 3, leastSquare: 40, insets: { ...kNoInsets, left: 47, right: 47, bottom: 21 } },
  { name: '360x640', width: 360, height: 640, dpr: 3, leastSquare: 40, insets: kNoInsets },
  { name: '640x360', width: 640, height: 360, dpr: 3, leastSquare: 40, insets: kNoInsets },
  { name: '1280x800', width: 1280, height: 800, dpr: 1, leastSquare: 44, insets: kNoInsets, desktop: true },
];
const kSquareLook = 0;
const kBoardFirst = 2;
const kBeside = 3;
// The look a screen opens in.
const lookFor = (phone) => (phone.desktop ? kSquareLook : phone.height > phone.width ? kBoardFirst
  : phone.height <= 560 ? kBeside : kSquareLook);

async function phoneTab(browser, url, phone, inContext = null) {
  const context = inContext || await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport({
    width: phone.width, height: phone.height, deviceScaleFactor: phone.dpr,
    isMobile: !phone.desktop, hasTouch: !phone.desktop,
  });
  if (phone.insets) {
    const client = await page.createCDPSession();
    await client.send('Emulation.setSafeAreaInsetsOverride', { insets: phone.insets });
  }
  watchErrors(page);
  await page.goto(url, { waitUntil: 'load' });
  await firstFrame(page);
  await shownSettled(page);
  return page;
}

// Lets a pending new layout happen and the game take what it brings.
async function shownSettled(page) {
  await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => resolve())));
  await settled(page);
}

async function layout(page) {
  return page.evaluate(() => {
    const rect = document.getElementById('view').getBoundingClientRect();
    // The game's own account of the pieces, in device pixels.
    const pieces = [];
    for (let i = 0; i < Module._chess_view_piece(0, 5); i += 1) {
      pieces.push([0, 1, 2, 3].map((field) => Module._chess_view_piece(i, field)));
    }
    const canvas = document.getElementById('view');
    return {
      width: canvas.width, height: canvas.height, look: Module._chess_view_piece(0, 4), pieces,
      left: rect.left, top: rect.top, dpr: devicePixelRatio,
    };
  });
}

// Where picture pixel (x, y) is on the page, in CSS pixels, by the shown
// canvas's layout.
function pagePoint(view, x, y) {
  for (const [ax, ay, aw, ah] of view.pieces) {
    const piece = pieceOf(view, ax, ay, aw, ah);
    if (x < piece.clip[0] || x >= piece.clip[0] + piece.clip[2] || y < piece.clip[1] ||
        y >= piece.clip[1] + piece.clip[3]) continue;
    const dx = ax + (x + 0.5 - piece.clip[0]) * aw / piece.clip[2];
    const dy = ay + (y + 0.5 - piece.clip[1]) * ah / piece.clip[3];
    return [view.left + dx / view.dpr, view.top + dy / view.dpr];
  }
  throw new Error(`picture pixel ${x},${y} is not shown`);
}
function pieceOf(view, ax, ay, aw, ah) {
  if (view.look !== kBoardFirst && view.look !== kBeside) return { clip: [0, 0, W, H] };
  return { clip: ax === view.pieces[0][0] && ay === view.pieces[0][1] ? [0, 0, 320, 320] : [320, 0, 320, 210] };
}

// --- layout -----------------------------------------------------------------

async function sizes(browser, url) {
  for (const phone of kPhones) {
    const name = `phone ${phone.name}`;
    // A second tab of the same game: read-only, with Take over on show at
    // once among the keys.
    const first = await phoneTab(browser, url, phone);
    const page = await phoneTab(browser, url, phone, first.browserContext());
    await page.waitForFunction(() => !document.getElementById('takeover').hidden, { timeout: 5000 })
      .catch(() => fail(name, 'no Take over in the second tab'));
    await shownSettled(page);
    await first.bringToFront();
    await shownSettled(first);
    for (const [tab, who] of [[first, 'playing'], [page, 'read-only']]) {
      await tab.bringToFront();
      await shownSettled(tab);
      const view = await layout(tab);
      if (view.look !== lookFor(phone)) fail(`${name} (${who})`, `look ${view.look} on this screen`);
      const squareCss = view.look === kBoardFirst || view.look === kBeside
        ? view.pieces[0][2] / 8 / view.dpr : view.pieces[0][2] / 16 / view.dpr;
      if (squareCss < phone.leastSquare) fail(`${name} (${who})`, `a square is ${squareCss.toFixed(1)} CSS px`);
      else pass();
      if (view.look === kBoardFirst || view.look === kBeside) {
        const cell = view.pieces[1][2] / 40 / view.dpr;
        if (cell < 7) fail(`${name} (${who})`, `the panel's character cell is ${cell.toFixed(2)} CSS px wide`);
        else pass();
      }
      console.log(`  ${name} (${who}): a square is ${squareCss.toFixed(1)} CSS px`);
      const page_ = await tab.evaluate(() => {
        const stage = document.getElementById('stage');
        const buttons = [...document.querySelectorAll('button')].filter((b) => b.offsetParent !== null)
          .map((b) => { const r = b.getBoundingClientRect(); return [b.textContent, r.left, r.top, r.width, r.height]; });
        const screen = getComputedStyle(document.getElementById('screen'));
        const view = document.getElementById('view');
        return {
          buttons,
          scrollWidth: document.documentElement.scrollWidth,
          innerWidth,
          innerHeight,
          stage: [stage.clientWidth, stage.clientHeight],
          stageRect: (({ left, top, width, height }) => [left, top, width, height])(stage.getBoundingClientRect()),
          backing: [view.width, view.height],
          screenOpacity: screen.opacity,
          viewShown: getComputedStyle(view).display !== 'none',
          touchAction: getComputedStyle(stage).touchAction,
          userSelect: getComputedStyle(document.body).userSelect,
          overscroll: getComputedStyle(document.documentElement).overscrollBehaviorY,
        };
      });
      const { buttons } = page_;
      if ((who === 'read-only') !== buttons.some(([text]) => text === 'Take over')) fail(`${name} (${who})`, 'Take over is on show only in the read-only tab: not so');
      // No key over the board or the panel.
      const pieces = view.pieces.map(([x, y, w, h]) => [view.left + x / view.dpr, view.top + y / view.dpr,
        w / view.dpr, h / view.dpr]);
      for (const [text, left, top, width, height] of buttons) {
        for (const [px, py, pw, ph] of pieces) {
          if (left < px + pw - 0.5 && px < left + width - 0.5 && top < py + ph - 0.5 && py < top + height - 0.5) {
            fail(`${name} (${who})`, `button "${text}" lies over the picture`);
          }
        }
      }
      const safe = phone.insets;
      const outside = (left, top, width, height) => left < safe.left || top < safe.top ||
        left + width > page_.innerWidth - safe.right || top + height > page_.innerHeight - safe.bottom;
      for (const [text, left, top, width, height] of buttons) {
        if (width < 44 || height < 44) fail(`${name} (${who})`, `button "${text}" is ${width}x${height}`);
        if (outside(left, top, width, height)) fail(`${name} (${who})`, `button "${text}" is outside the safe area`);
      }
      if (outside(...page_.stageRect)) fail(`${name} (${who})`, `the picture's stage ${page_.stageRect} is outside the safe area`);
      for (let i = 0; i < buttons.length; i += 1) {
        for (let j = i + 1; j < buttons.length; j += 1) {
          const [, al, at, aw, ah] = buttons[i];
          const [, bl, bt, bw, bh] = buttons[j];
          const apart = Math.max(bl - (al + aw), al - (bl + bw), bt - (at + ah), at - (bt + bh));
          if (apart < 4) fail(`${name} (${who})`, `buttons "${buttons[i][0]}" and "${buttons[j][0]}" are ${apart} px apart`);
        }
      }
      pass();
      if (page_.scrollWidth > page_.innerWidth) fail(`${name} (${who})`, `scrolls across: ${page_.scrollWidth}px wide`);
      const want = page_.stage.map((v) => Math.round(v * phone.dpr));
      if (page_.backing.join() !== want.join()) fail(`${name} (${who})`, `backing store ${page_.backing}, want ${want}`);
      if (page_.screenOpacity !== '0' || !page_.viewShown) fail(`${name} (${who})`, 'two pictures on show');
      if (page_.touchAction !== 'none' || page_.userSelect !== 'none' || page_.overscroll !== 'none') {
        fail(`${name} (${who})`, `touch-action ${page_.touchAction}, user-select ${page_.userSelect}, overscroll ${page_.overscroll}`);
      }
      pass();
    }
    await page.bringToFront();
    // The page's own controls (on a phone behind the Game button): each a
    // finger's size, Open keys a button of its own with the file input
    // behind it.
    if (!phone.desktop) {
      await page.tap('#game');
      await shownSettled(page);
    }
    const own = await page.evaluate(() => [...document.querySelectorAll('#own button, #own select, #own input, #own label')]
      .filter((e) => e.offsetParent !== null)
      .map((e) => { const r = e.getBoundingClientRect(); return [e.id || e.tagName, e.textContent.trim(), r.width, r.height]; }));
    for (const [id, , width, height] of own) {
      if (width < 44 || height < 44) fail(name, `control #${id} is ${width}x${height}`);
    }
    const open = own.find(([id]) => id === 'openkeys');
    if (!open || open[1] !== 'Open keys') fail(name, `Open keys is ${JSON.stringify(open)}`);
    if (own.some(([id]) => id === 'open')) fail(name, 'the file input is on show');
    pass();
    await expectNoErrors(page, name);
    await expectNoErrors(first, name);
    await page.browserContext().close();
  }
}

// A resize, a turn of the phone or a new devicePixelRatio paints the whole
// shown canvas once, at its new size in device pixels.
async function rescales(browser, url) {
  const name = 'phone: rescaled once';
  const page = await phoneTab(browser, url, kPhones[0]);
  await page.evaluate(() => {
    window.chessWholePaints = 0;
    const presentView = window.chessPage.presentView;
    window.chessPage.presentView = function (pixels, width, height, x, y, w, h) {
      presentView.apply(this, arguments);
      if (x === 0 && y === 0 && w === width && h === height) window.chessWholePaints += 1;
    };
  });
  const steps = [
    ['turned', { width: 844, height: 390, deviceScaleFactor: 3 }],
    ['a new devicePixelRatio', { width: 844, height: 390, deviceScaleFactor: 2 }],
    ['resized', { width: 600, height: 900, deviceScaleFactor: 2 }],
  ];
  for (const [what, size] of steps) {
    await page.evaluate(() => { window.chessWholePaints = 0; });
    await page.setViewport({ ...size, isMobile: true, hasTouch: true });
    // Chromium's emulation changes the ratio without the media query's
    // event a zoom gives: the event, by hand.
    if (what === 'a new devicePixelRatio') await page.evaluate(() => window.dispatchEvent(new Event('resize')));
    await new Promise((resolve) => setTimeout(resolve, 200));
    await shownSettled(page);
    const got = await page.evaluate(() => {
      const stage = document.getElementById('stage');
      const view = document.getElementById('view');
      return { paints: window.chessWholePaints, backing: [view.width, view.height],
        stage: [stage.clientWidth, stage.clientHeight],
        stageRect: (({ left, top, width, height }) => [left, top, width, height])(stage.getBoundingClientRect()), dpr: devicePixelRatio };
    });
    const want = got.stage.map((v) => Math.round(v * got.dpr));
    if (got.paints !== 1) fail(`${name}: ${what}`, `${got.paints} whole paints`);
    else if (got.backing.join() !== want.join()) fail(`${name}: ${what}`, `backing ${got.backing}, want ${want}`);
    else pass();
  }
  await expectReplayPicture(page, name, []);
  await expectNoErrors(page, name);
  await page.browserContext().close();
}

// --- a game by taps ---------------------------------------------------------

// Squares by their centre in picture pixels: column, row from the top left.
const sq = (column, row) => [column * 40 + 20, row * 40 + 20];
const kTapGame = [
  sq(4, 6), sq(4, 4),  // a White pawn two squares on
  sq(3, 1), sq(3, 3),  // a Black pawn
  sq(4, 4), sq(3, 3),  // White takes it
  sq(3, 0), sq(3, 3),  // the Black Queen takes back
  [360, 104],          // the panel's "F1:" row
  [360, 118],          // and its "F2:" row
  sq(6, 7), sq(5, 5),  // a White Knight out
];

async function tapGame(browser, url) {
  const name = 'phone: a game by taps';
  const page = await phoneTab(browser, url, kPhones[0]);
  const view = await layout(page);
  if (view.look !== kBoardFirst) fail(name, 'not the board-first look');
  const tokens = [];
  for (const [x, y] of kTapGame) {
    const [cx, cy] = pagePoint(view, x, y);
    await page.touchscreen.tap(cx, cy);
    await settled(page);
    tokens.push(`Click:${x},${y}`);
    await expectReplayPicture(page, `${name}, after ${tokens.length} taps`, tokens);
  }
  // A finger may drift a quarter of a square (in CSS pixels, at this
  // scale) and still tap; further, it presses nothing.
  const quarter = view.pieces[0][2] / 8 / view.dpr / 4;
  for (const [drift, presses] of [[quarter * 0.9, true], [quarter * 1.3, false]]) {
    const [cx, cy] = pagePoint(view, ...sq(1, 7));
    await page.touchscreen.touchStart(cx, cy);
    await page.touchscreen.touchMove(cx + drift, cy);
    await page.touchscreen.touchEnd();
    await settled(page);
    if (presses) tokens.push(`Click:${sq(1, 7).join(',')}`);
    await expectReplayPicture(page, `${name}: a drift of ${drift.toFixed(1)} CSS px`, tokens);
  }
  for (const token of ['Esc', 'Esc']) {
    await page.tap(`[data-key="${token}"]`);
    await settled(page);
  }
  await expectPicture(page, `${name}: left`, kBlankTextScreen);
  await expectNoErrors(page, name);
  await page.browserContext().close();
}

// --- fullscreen -------------------------------------------------------------

function keyLines(file) {
  return fs.readFileSync(file, 'utf8').split('\n')
    .map((line) => line.replace(/#.*/, '').trim()).filter((line) => line !== '')
    .map((line) => line.split(/\s+/));
}

async function promotionInFullscreen(browser, url) {
  const name = 'phone: a promotion in fullscreen';
  const page = await phoneTab(browser, url, kPhones[0]);
  const lines = keyLines(path.join(games, 'full_game.keys'));
  const first = lines.findIndex((line) => line.some((token) => /^[QHEF]$/.test(token)));
  const line = lines[first];
  const letter = line.findIndex((token) => /^[QHEF]$/.test(token));
  const typed = [...lines.slice(0, first).flat(), ...line.slice(0, letter)];
  await page.tap('#fullscreen');
  await page.waitForFunction(() => document.fullscreenElement === document.documentElement);
  await shownSettled(page);
  const before = await layout(page);
  await type(page, typed);
  await shownSettled(page);
  const during = await layout(page);
  if (during.pieces[0].join() !== before.pieces[0].join()) {
    fail(name, `the board moves for the promotion: ${before.pieces[0]} to ${during.pieces[0]}`);
  }
  const shown = await page.evaluate(() => {
    const inside = (element) => {
      const r = element.getBoundingClientRect();
      return r.width > 0 && r.top >= 0 && r.bottom <= innerHeight;
    };
    return {
      status: inside(document.getElementById('status')),
      keys: [...document.querySelectorAll('.promotion')].map((b) => [b.textContent,
        inside(b) && b.offsetWidth >= 44 && b.offsetHeight >= 44]),
    };
  });
  const labels = shown.keys.map(([text]) => text).join(', ');
  if (labels !== 'Q Queen, H Knight, E Bishop, F Rook') fail(name, `promotion keys "${labels}"`);
  if (!shown.status || !shown.keys.every(([, inside]) => inside)) fail(name, 'keys or status not on show, or keys too small');
  await page.tap(`[data-key="${line[letter]}"]`);
  await settled(page);
  await expectReplayPicture(page, name, [...typed, line[letter]]);
  const promoting = await page.evaluate(() => document.body.classList.contains('promoting'));
  if (promoting) fail(name, 'the promotion keys stay after the letter');
  await expectNoErrors(page, name);
  await page.browserContext().close();
}

// --- the browser's keys -----------------------------------------------------

async function browserKeys(browser, url) {
  const name = 'phone: F5 reloads';
  const page = await phoneTab(browser, url, kPhones[1]);
  await page.evaluate(() => {
    window.addEventListener('keydown', (event) => { window.chessLastPrevented = [event.key, event.defaultPrevented]; });
  });
  for (const [key, prevented] of [['F3', true], ['Space', true], ['F5', false]]) {
    await page.keyboard.down(key);
    await page.keyboard.up(key);
    await settled(page);
    const got = await page.evaluate(() => window.chessLastPrevented);
    if (got[1] !== prevented) fail(name, `${key}: default prevented ${got[1]}`);
    else pass();
    if (key === 'F5') break;
  }
  const reloaded = await page.waitForNavigation({ timeout: 5000 }).then(() => true, () => false);
  console.log(`  ${name}: ${reloaded ? 'the browser reloaded' : 'reloaded by hand'}`);
  if (!reloaded) {
    // Headless Chromium has no browser window to take F5 from the page:
    // the reload a browser makes of it, by hand.
    await page.reload({ waitUntil: 'load' });
  }
  await firstFrame(page);
  await expectReplayPicture(page, `${name}: the game comes back`, ['F3', 'Space', 'F5']);
  await page.browserContext().close();
}

// --- sharpness ----------------------------------------------------------------

// One-pixel vertical lines of the start picture, each with two pixels of
// one colour either side, three rows tall at least: [x, y, colour, ground].
function thinLines(picture) {
  const at = (x, y) => picture.pixels[y * W + x];
  const lines = [];
  for (let y = 1; y < H - 1; y += 1) {
    for (let x = 2; x < W - 2; x += 1) {
      const ground = at(x - 1, y);
      const thin = (yy) => at(x, yy) !== ground && at(x - 2, yy) === ground &&
        at(x + 1, yy) === ground && at(x + 2, yy) === ground && at(x, yy) === at(x, y);
      if (thin(y - 1) && thin(y) && thin(y + 1)) lines.push([x, y, at(x, y), ground]);
    }
  }
  return lines;
}

async function sharpness(browser, url) {
  const start = replayPicture([]);
  const lines = thinLines(start);
  for (const scale of [0.78, 1.17, 1.83, 2.34]) {
    const name = `sharp at ${scale} device px a picture px`;
    const dpr = scale < 1 ? 1 : scale < 1.5 ? 1 : scale < 2 ? 2 : 3;
    const width = Math.round(W * scale / dpr);
    const page = await phoneTab(browser, url, { width, height: width + 200, dpr });
    // Landscape looks on a tall screen: the whole picture, square pixels.
    await page.click('#look');
    await shownSettled(page);
    const view = await layout(page);
    const rect = view.pieces[0];
    const got = rect[2] / W;
    if (Math.abs(got - scale) > 0.01) fail(name, `the picture is at ${got.toFixed(3)}`);
    const rows = await page.evaluate((r) => {
      const canvas = document.getElementById('view');
      return Array.from(canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data);
    }, rect);
    const weights = [];
    for (const [x, y, colour, ground] of lines) {
      const line = start.palette[colour];
      const back = start.palette[ground];
      const channel = [0, 1, 2].reduce((a, c) => (Math.abs(line[c] - back[c]) > Math.abs(line[a] - back[a]) ? c : a), 0);
      const dy = rect[1] + Math.floor((y + 0.5) * rect[3] / H);
      let weight = 0;
      for (let dx = Math.floor(rect[0] + (x - 1) * got); dx < Math.ceil(rect[0] + (x + 2) * got); dx += 1) {
        const value = rows[(dy * view.width + dx) * 4 + channel];
        weight += Math.max(0, Math.min(1, (value - back[channel]) / (line[channel] - back[channel])));
      }
      weights.push(weight);
    }
    const least = Math.min(...weights);
    const most = Math.max(...weights);
    if (least < got * 0.5) fail(name, `a line of ${lines.length} weighs ${least.toFixed(2)} device px`);
    else if (most - least > 1) fail(name, `line weights from ${least.toFixed(2)} to ${most.toFixed(2)}`);
    else pass();
    console.log(`  ${name}: ${lines.length} lines, weights ${least.toFixed(2)}..${most.toFixed(2)} device px`);
    await page.browserContext().close();
  }
}

// --- installed and offline ------------------------------------------------

async function offline(browser) {
  const name = 'offline';
  const copy = path.join(work, 'offline-site');
  fs.rmSync(copy, { recursive: true, force: true });
  fs.cpSync(site, copy, { recursive: true });
  const server = await serveFolder(copy);
  const port = server.address().port;
  const url = `http://127.0.0.1:${port}/`;
  // The browser's own profile: Chromium installs nothing from a private one.
  const page = await browser.defaultBrowserContext().newPage();
  await page.setViewport({ width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true });
  page.chessErrors = [];
  page.on('pageerror', (error) => page.chessErrors.push(String(error)));
  await page.goto(url, { waitUntil: 'load' });
  await firstFrame(page);
  const client = await page.createCDPSession();
  const { installabilityErrors } = await client.send('Page.getInstallabilityErrors');
  if (installabilityErrors.length) fail(name, `not installable: ${JSON.stringify(installabilityErrors)}`);
  else pass();
  await page.evaluate(() => navigator.serviceWorker.ready);
  const keys = ['Up', 'Up', 'Space', 'Up', 'Space'];
  await type(page, keys);
  // The game's record, fetched when first wanted, is kept for then too.
  const pgn = await savedFile(page, '#pgn');
  if (!pgn || !pgn.includes('[Event ')) fail(name, `Save PGN gives ${JSON.stringify(pgn)}`);
  const cachesBefore = await page.evaluate(() => caches.keys());
  refuseConnections(server, true);
  const gone = await fetch(url, { signal: AbortSignal.timeout(3000) }).then(() => false, () => true);
  if (!gone) fail(name, 'the server still answers');
  await page.reload({ waitUntil: 'load' });
  await firstFrame(page);
  await expectReplayPicture(page, `${name}: the game comes back with no server`, keys);
  const offlinePgn = await savedFile(page, '#pgn');
  if (offlinePgn !== pgn) fail(name, `Save PGN with no server gives ${JSON.stringify(offlinePgn)}`);
  else pass();
  // A new build, served again: its worker takes over, the old copy goes and
  // the page says so.
  const worker = path.join(copy, 'sw.js');
  fs.writeFileSync(worker, fs.readFileSync(worker, 'utf8').replace(/'chessboard-[^']*'/, "'chessboard-changed'"));
  fs.appendFileSync(path.join(copy, 'index.html'), '\n');
  refuseConnections(server, false);
  await page.reload({ waitUntil: 'load' });
  await firstFrame(page);
  await page.waitForFunction(() => !document.getElementById('update').hidden, { timeout: 10000 })
    .then(() => pass(), () => fail(name, 'the page does not say a new version is ready'));
  await page.waitForFunction(async () => (await caches.keys()).length === 1, { timeout: 10000 })
    .catch(() => {});
  const cachesAfter = await page.evaluate(() => caches.keys());
  if (cachesAfter.join() !== 'chessboard-changed') {
    fail(name, `caches ${cachesBefore} became ${cachesAfter}`);
  } else {
    pass();
  }
  await expectReplayPicture(page, `${name}: the game is still there`, keys);
  await expectNoErrors(page, name);
  await page.evaluate(async () => {
    await Promise.all((await navigator.serviceWorker.getRegistrations()).map((r) => r.unregister()));
    await Promise.all((await caches.keys()).map((key) => caches.delete(key)));
    localStorage.clear();
  });
  await page.close();
  await stopServing(server);
}

export default async function (browser, url) {
  await sizes(browser, url);
  await rescales(browser, url);
  await tapGame(browser, url);
  await promotionInFullscreen(browser, url);
  await browserKeys(browser, url);
  await sharpness(browser, url);
  await offline(browser);
}
