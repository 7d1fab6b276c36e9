// The tab keeps every game: a long journal resumes, a held Esc throws no
// game away, one tab of the page writes the journal, storage trouble is said
// in the status line with nothing journalled lost, odd journals are set
// aside exactly, the finished games are kept, and key files go both ways.
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { decodePalettePng } from '../png.mjs';
import {
  work, replay, pass, fail, settled, type, newTab, openTab, firstFrame, expectPicture,
  expectReplayPicture, statusLine, expectStatus, kBlankTextScreen, expectNoErrors, storedJournal,
} from '../harness.mjs';

const kHeader = /^# chessboard \S+ key journal\n/;
const kNotSaved = 'This game is not being saved: ';


// A text as a reload finds it.
function storedText(page, name) {
  return page.evaluate((n) => chessPage.stored(n), name);
}

// Waits until the journal a reload finds passes `test` (a function of its
// text, as a string to run in Node).
async function waitForJournal(page, test, timeout = 20000) {
  const until = Date.now() + timeout;
  for (;;) {
    const text = await storedJournal(page);
    if (test(text)) return text;
    if (Date.now() > until) throw new Error(`the journal is still ${JSON.stringify(text).slice(0, 200)}`);
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
}

// The finished games kept, oldest first.
function keptGames(page) {
  return page.evaluate(async () => {
    const list = ((await chessPage.stored('chessboard.games')) || '').split('\n').filter(Boolean);
    return Promise.all(list.map((name) => chessPage.stored(name)));
  });
}

// What Save keys downloads, with `choice` chosen in the list of games
// ('' for the game being played, else the n-th newest finished game).
async function saveKeys(page, choice = 0) {
  return page.evaluate(async (index) => {
    const list = document.getElementById('kept');
    list.dispatchEvent(new Event('focus'));
    list.selectedIndex = index;
    let got = null;
    const blob = new Promise((resolve) => { got = resolve; });
    const create = URL.createObjectURL;
    URL.createObjectURL = (object) => { got(object); return create(object); };
    document.getElementById('download').click();
    const saved = await Promise.race([blob, new Promise((resolve) => setTimeout(resolve, 5000, null))]);
    URL.createObjectURL = create;
    list.selectedIndex = 0;
    return saved === null ? null : saved.text();
  }, choice);
}

function replayFile(text) {
  const file = path.join(work, `keeping-${Date.now()}-${Math.random()}.keys`);
  fs.writeFileSync(file, text);
  const png = `${file}.png`;
  execFileSync(replay, ['--keys-file', file, '--screen', png], { maxBuffer: 1 << 26 });
  return decodePalettePng(fs.readFileSync(png));
}

function tokensOf(text) {
  return text.split('\n').map((line) => line.replace(/#.*/, '').trim()).filter(Boolean);
}

async function statusStarts(page, name, start) {
  const [line] = await statusLine(page);
  if (!line.startsWith(start)) return fail(name, `status "${line}", want "${start}..."`);
  pass();
}

const kMove = 'Down Down Down Space Up Up Space'.split(' ');

// A game of 200,000 keys in the journal a build before this one left:
// resumed to the replay tool's picture, and played on in pieces.
async function longJournal(browser, url) {
  const name = 'a 200,000-key journal';
  const lines = [...kMove];
  while (lines.length < 200000) lines.push(lines.length % 2 ? 'Right' : 'Left');
  const text = `# chessboard 1.0 key journal\n${lines.join('\n')}\n`;
  const page = await openTab(browser, url);
  await page.evaluate((t) => localStorage.setItem('chessboard.journal', t), text);
  const started = Date.now();
  await page.reload({ waitUntil: 'load' });
  await page.waitForFunction(() => window.chessPage && window.chessPage.frames > 0,
    { timeout: 60000 });
  await settled(page);
  console.log(`  (resumed ${lines.length} keys in ${Date.now() - started} ms)`);
  await expectPicture(page, `${name}: resumed`, replayFile(text));
  await expectStatus(page, `${name}: resumed`, 'Black to move');
  await type(page, ['Up', 'Up']);
  const stored = await storedJournal(page);
  if (stored !== `${text}Up\nUp\n`) fail(name, `journal of ${stored && stored.length} chars after two keys`);
  const pieces = await storedText(page, 'chessboard.journal.1');
  if (pieces !== 'Up\nUp\n') fail(name, `the keys after it are in ${JSON.stringify(pieces)}`);
  await expectNoErrors(page, name);
  await page.browserContext().close();
}

// Esc held for 2 s, on the keyboard and on the on-screen key: the game ends,
// and stays the newest finished game; only a fresh press starts the next.
async function heldEsc(browser, url) {
  for (const how of ['keyboard', 'on-screen key']) {
    const name = `Esc held 2 s on the ${how}`;
    const page = await openTab(browser, url);
    await type(page, kMove);
    if (how === 'keyboard') {
      await page.keyboard.down('Escape');
      await new Promise((resolve) => setTimeout(resolve, 2000));
      await page.keyboard.up('Escape');
    } else {
      const box = await (await page.$('[data-key="Esc"]')).boundingBox();
      await page.mouse.move(box.x + box.width / 2, box.y + box.height / 2);
      await page.mouse.down();
      await new Promise((resolve) => setTimeout(resolve, 2000));
      await page.mouse.up();
    }
    await settled(page);
    await expectPicture(page, `${name}: the text screen`, kBlankTextScreen);
    const kept = await keptGames(page);
    const want = [...kMove, 'Esc', 'Esc'];
    if (kept.length !== 1 || !kHeader.test(kept[0]) ||
        tokensOf(kept[0]).join(' ') !== want.join(' ')) {
      fail(name, `finished games kept: ${JSON.stringify(kept)}`);
    } else {
      pass();
    }
    if ((await storedJournal(page)) !== null) fail(name, 'a new game was journalled');
    const saved = await saveKeys(page, 1);
    if (saved !== kept[0]) fail(name, `Save keys of the finished game gives ${JSON.stringify(saved)}`);
    // A fresh key starts the next game, which has kept nothing of its own.
    await type(page, ['Space']);
    await expectReplayPicture(page, `${name}: the next game`, []);
    if ((await keptGames(page)).length !== 1) fail(name, 'the next game replaced the finished one');
    await expectNoErrors(page, name);
    await page.browserContext().close();
  }
}

// Two tabs of one browser: the second shows the game and writes nothing
// until it takes the game over; the first then stops writing and says so.
async function twoTabs(browser, url) {
  const name = 'two tabs';
  const context = await browser.createBrowserContext();
  const open = async () => {
    const page = await context.newPage();
    await page.setViewport({ width: 1000, height: 760 });
    page.chessErrors = [];
    page.on('pageerror', (error) => page.chessErrors.push(String(error)));
    await page.goto(url, { waitUntil: 'load' });
    await firstFrame(page);
    return page;
  };
  const first = await open();
  await type(first, kMove);
  const second = await open();
  await expectReplayPicture(second, `${name}: the second shows the game`, kMove);
  const [line] = await statusLine(second);
  if (line !== 'This game is open in another tab') fail(name, `second tab's status "${line}"`);
  const shown = await second.evaluate(() => !document.getElementById('takeover').hidden);
  if (!shown) fail(name, 'no Take over button in the second tab');
  const before = await storedJournal(first);
  await type(second, ['Up', 'Up']);
  await expectReplayPicture(second, `${name}: keys in the second do nothing`, kMove);
  if ((await storedJournal(first)) !== before) fail(name, 'the second tab wrote the journal');
  await type(first, ['Up']);
  const played = [...kMove, 'Up'];

  await Promise.all([second.waitForNavigation({ waitUntil: 'load' }), second.click('#takeover')]);
  await firstFrame(second);
  await expectReplayPicture(second, `${name}: taken over`, played);
  await expectStatus(second, `${name}: taken over`, 'Black to move');
  await first.waitForFunction(() =>
    document.getElementById('status').textContent === 'This game is open in another tab');
  pass();
  const afterTakeOver = await storedJournal(first);
  await type(first, ['Up', 'Up']);
  if ((await storedJournal(first)) !== afterTakeOver) fail(name, 'the first tab wrote after it');
  await type(second, ['Right']);
  const stored = await storedJournal(second);
  if (!stored || tokensOf(stored).join(' ') !== [...played, 'Right'].join(' ')) {
    fail(name, `journal after the take-over: ${JSON.stringify(stored)}`);
  }
  await expectNoErrors(second, `${name}: second`);
  // The tab that plays closed: the other comes back as the one that plays.
  await Promise.all([first.waitForNavigation({ waitUntil: 'load' }), second.close()]);
  await firstFrame(first);
  await expectStatus(first, `${name}: the other tab closed`, 'Black to move');
  await type(first, ['Left']);
  const last = await storedJournal(first);
  if (!last || tokensOf(last).join(' ') !== [...played, 'Right', 'Left'].join(' ')) {
    fail(name, `journal once the other tab closed: ${JSON.stringify(last)}`);
  }
  await expectNoErrors(first, `${name}: first`);
  await context.close();
}

// The storage's failures, each said in the status line at the key it
// happens, with the keys journalled before it still there and every key
// played in Save keys; once the storage takes a write again, the next key
// writes every key that waited.
const kTroubles = [
  {
    name: 'storage full', why: "the browser's storage is full", after: 3,
    fail: () => {
      window.chessPut = IDBObjectStore.prototype.put;
      IDBObjectStore.prototype.put = function () { throw new DOMException('full', 'QuotaExceededError'); };
    },
  },
  {
    // The database refuses the transaction when it commits, as a real
    // quota does.
    name: 'storage full at the commit', why: "the browser's storage is full", after: 0,
    fail: () => {
      window.chessPut = IDBObjectStore.prototype.put;
      IDBObjectStore.prototype.put = function (...args) {
        const request = window.chessPut.apply(this, args);
        this.transaction.abort();
        Object.defineProperty(this.transaction, 'error',
          { value: new DOMException('full', 'QuotaExceededError'), configurable: true });
        return request;
      };
    },
  },
  {
    name: 'a put that throws', why: "the browser's storage refuses it", after: 2,
    fail: () => {
      window.chessPut = IDBObjectStore.prototype.put;
      IDBObjectStore.prototype.put = function () { throw new Error('broken'); };
    },
  },
];

async function storageTrouble(browser, url) {
  for (const trouble of kTroubles) {
    const name = trouble.name;
    const page = await openTab(browser, url);
    const keys = 'Down Down Down Up Up Up Down'.split(' ');
    await type(page, keys.slice(0, trouble.after));
    const journalled = await storedJournal(page);
    await page.evaluate(trouble.fail);
    const typed = keys.slice(trouble.after);
    for (let i = 0; i < typed.length; i += 1) {
      await type(page, [typed[i]]);
      await page.evaluate(() => chessPage.written());
      await settled(page);
      const [line] = await statusLine(page);
      if (!line.startsWith(kNotSaved + trouble.why)) {
        fail(name, `status "${line}" after key ${trouble.after + i + 1}`);
        break;
      }
    }
    const stored = await storedJournal(page);
    if (stored !== journalled) fail(name, `the journal is ${JSON.stringify(stored)}, want ${JSON.stringify(journalled)}`);
    const saved = await saveKeys(page);
    if (!saved || tokensOf(saved).join(' ') !== keys.join(' ')) {
      fail(name, `Save keys gives ${JSON.stringify(saved)}`);
    }
    // Room again: the next key writes all that waited, and the status line
    // is the game's again.
    await page.evaluate(() => { IDBObjectStore.prototype.put = window.chessPut; });
    await type(page, ['Up']);
    const after = await storedJournal(page);
    if (!after || tokensOf(after).join(' ') !== [...keys, 'Up'].join(' ')) {
      fail(name, `once there is room the journal is ${JSON.stringify(after)}`);
    }
    await settled(page);
    const [line] = await statusLine(page);
    if (line.startsWith(kNotSaved)) fail(name, `status "${line}" once there is room`);
    await page.reload({ waitUntil: 'load' });
    await firstFrame(page);
    await expectReplayPicture(page, `${name}: after a reload`, [...keys, 'Up']);
    await expectNoErrors(page, name);
    await page.browserContext().close();
  }

  // Storage switched off for the page: said from the first key on, and
  // Save keys still gives the keys played.
  const name = 'storage blocked';
  const page = await newTab(browser);
  await page.evaluateOnNewDocument(() => {
    Object.defineProperty(window, 'indexedDB', {
      get() { throw new DOMException('blocked', 'SecurityError'); },
    });
  });
  await page.goto(url, { waitUntil: 'load' });
  await firstFrame(page);
  await statusStarts(page, name, kNotSaved + 'the browser keeps nothing for this page');
  await type(page, kMove);
  await statusStarts(page, `${name}: after keys`, kNotSaved);
  await expectReplayPicture(page, `${name}: the game goes on`, kMove);
  const saved = await saveKeys(page);
  if (!saved || tokensOf(saved).join(' ') !== kMove.join(' ')) fail(name, `Save keys gives ${JSON.stringify(saved)}`);
  await page.browserContext().close();
}

// Journals that cannot be resumed are set aside exactly as they were.
async function oddJournals(browser, url) {
  for (const [what, text] of [['a NUL', '\u0000Up\nDown\n'], ['a lone surrogate', '# x\nUp\n\uD800\nSideways\n']]) {
    const name = `a journal with ${what}`;
    const page = await openTab(browser, url);
    await page.evaluate((t) => localStorage.setItem('chessboard.journal', t), text);
    await page.reload({ waitUntil: 'load' });
    await firstFrame(page);
    const bad = await storedText(page, 'chessboard.bad');
    if (bad !== text) fail(name, `set aside as ${JSON.stringify(bad)}`);
    else pass();
    await expectReplayPicture(page, `${name}: a new game`, []);
    await page.browserContext().close();
  }
}

// A game that stops (its code aborts) says so, and Save keys still gives
// what the storage holds.
async function stopped(browser, url) {
  const name = 'a game that stops';
  const page = await openTab(browser, url);
  await type(page, kMove);
  await page.evaluate(() => setTimeout(() => { throw new Error('Aborted(OOM)'); }));
  await page.waitForFunction(() => document.title.includes('stopped'));
  await expectStatus(page, name, 'the game stopped: Save keys keeps this game; then reload the page');
  const saved = await saveKeys(page);
  if (saved === null || saved !== (await storedJournal(page)) || tokensOf(saved).join(' ') !== kMove.join(' ')) {
    fail(name, `Save keys gives ${JSON.stringify(saved)}`);
  }
  await page.browserContext().close();
}

// The journal and the last game of the build before are taken over.
async function takeOver(browser, url) {
  const name = 'an earlier build\'s storage';
  const page = await openTab(browser, url);
  const journal = '# chessboard 1.0 key journal\nDown\nDown\n';
  const last = '# chessboard 1.0 key journal\nDown\nSpace\nEsc\nEsc\n';
  await page.evaluate((j, l) => {
    localStorage.clear();
    localStorage.setItem('chessboard.journal', j);
    localStorage.setItem('chessboard.last', l);
  }, journal, last);
  await page.reload({ waitUntil: 'load' });
  await firstFrame(page);
  await expectReplayPicture(page, `${name}: resumed`, ['Down', 'Down']);
  const kept = await keptGames(page);
  if (kept.length !== 1 || kept[0] !== last) fail(name, `finished games ${JSON.stringify(kept)}`);
  const old = await storedText(page, 'chessboard.last');
  if (old !== null) fail(name, 'chessboard.last is still there');
  const left = await page.evaluate(() => Object.keys(localStorage).filter((k) => k.startsWith('chessboard.')));
  if (left.length) fail(name, `the old storage still holds ${left}`);
  if ((await saveKeys(page, 1)) !== last) fail(name, 'Save keys does not give the last game');
  if ((await saveKeys(page)) !== journal) fail(name, 'Save keys does not give the game');
  await page.browserContext().close();
}

// A first visit: the database is new, so the game starts without waiting for
// it to be open (held back here), plays and shows the keys typed, and
// journals them once it is open; a reload before that finds them too.
async function heldOpenTab(browser, url) {
  const page = await newTab(browser);
  // The page's first open of the database: its success reaches the page
  // only once the test lets it (chessTestOpen()), and not at all in a page
  // reloaded meanwhile (sessionStorage "opened").
  await page.evaluateOnNewDocument(() => {
    if (sessionStorage.getItem('opened')) return;
    let release = null;
    const held = new Promise((resolve) => { release = resolve; });
    window.chessTestOpen = () => release();
    const open = IDBFactory.prototype.open;
    let first = true;
    IDBFactory.prototype.open = function (...args) {
      const request = open.apply(this, args);
      if (!first) return request;
      first = false;
      Object.defineProperty(request, 'onsuccess', {
        set(handler) {
          request.addEventListener('success', (event) => held.then(() => handler.call(request, event)));
        },
      });
      return request;
    };
  });
  await page.goto(url, { waitUntil: 'load' });
  await firstFrame(page);
  return page;
}

async function newDatabase(browser, url) {
  const name = 'a first visit, the new database not yet open';
  const journalled = async (page, what, keys) => {
    const journal = await waitForJournal(page, (text) => text !== null && text.split('\n').length > keys.length);
    if (!kHeader.test(journal) || tokensOf(journal).join(' ') !== keys.join(' ')) {
      fail(`${name}: ${what}`, `the journal is ${JSON.stringify(journal)}`);
    } else {
      pass();
    }
  };
  let page = await heldOpenTab(browser, url);
  await type(page, kMove);
  await expectReplayPicture(page, `${name}: the keys played at once`, kMove);
  await expectStatus(page, `${name}: the keys played at once`, 'Black to move');
  await page.evaluate(() => window.chessTestOpen());
  await journalled(page, 'journalled once open', kMove);
  await expectStatus(page, `${name}: journalled once open`, 'Black to move');
  await expectNoErrors(page, name);
  await page.browserContext().close();

  page = await heldOpenTab(browser, url);
  await type(page, kMove);
  await page.evaluate(() => sessionStorage.setItem('opened', '1'));
  await page.reload({ waitUntil: 'load' });
  await firstFrame(page);
  await expectReplayPicture(page, `${name}: reloaded before it was open`, kMove);
  await journalled(page, 'reloaded before it was open', kMove);
  await type(page, ['Up']);
  await journalled(page, 'reloaded before it was open, a key more', [...kMove, 'Up']);
  await expectNoErrors(page, `${name}: reloaded`);
  await page.browserContext().close();
}

// Open keys, from the file input and by dropping a file on the page: the
// replay tool's picture, the game it replaces kept, play going on from it.
async function openKeys(browser, url) {
  const keys = `${kMove.join(' ')} F2 Up Up Up Right Space\n`;
  const file = path.join(work, 'opened.keys');
  fs.writeFileSync(file, keys);
  const picture = replayFile(keys);
  for (const how of ['file input', 'drop']) {
    const name = `Open keys by ${how}`;
    const page = await openTab(browser, url);
    await type(page, ['Down', 'Down']);
    if (how === 'file input') {
      await (await page.$('#open')).uploadFile(file);
    } else {
      await page.evaluate((text) => {
        const data = new DataTransfer();
        data.items.add(new File([text], 'game.keys'));
        document.body.dispatchEvent(new DragEvent('drop', { dataTransfer: data, bubbles: true }));
      }, keys);
    }
    await waitForJournal(page, (text) => kHeader.test(text || '') && tokensOf(text).join(' ') === tokensOf(keys).join(' '));
    await settled(page);
    await expectPicture(page, `${name}: the file's picture`, picture);
    const kept = await keptGames(page);
    if (kept.length !== 1 || tokensOf(kept[0]).join(' ') !== 'Down Down') {
      fail(name, `the game replaced is not kept: ${JSON.stringify(kept)}`);
    }
    await type(page, ['Up']);
    const stored = await storedJournal(page);
    if (!stored || tokensOf(stored).join(' ') !== `${tokensOf(keys).join(' ')} Up`) fail(name, `journal ${JSON.stringify(stored)}`);
    await page.reload({ waitUntil: 'load' });
    await firstFrame(page);
    await expectPicture(page, `${name}: after a reload`, replayFile(`${keys}Up\n`));
    await page.browserContext().close();
  }

  // Opened on the text screen of a game left, after games one after
  // another: each left and the next started as the first, then the file's
  // game, going on from it.
  {
    const name = 'Open keys on the text screen of a game left';
    const page = await openTab(browser, url);
    for (let game = 1; game <= 3; ++game) {
      await type(page, ['Down', 'Esc', 'Esc']);
      await expectStatus(page, `${name}: game ${game} left`, 'game over: press any key for a new game');
      if (game === 3) break;
      await type(page, ['Space']);
      await expectReplayPicture(page, `${name}: game ${game + 1}`, []);
    }
    await (await page.$('#open')).uploadFile(file);
    await waitForJournal(page, (text) => kHeader.test(text || '') && tokensOf(text).join(' ') === tokensOf(keys).join(' '));
    await settled(page);
    await expectPicture(page, `${name}: the file's picture`, picture);
    await type(page, ['Up']);
    const stored = await storedJournal(page);
    if (!stored || tokensOf(stored).join(' ') !== `${tokensOf(keys).join(' ')} Up`) fail(name, `journal ${JSON.stringify(stored)}`);
    await expectReplayPicture(page, `${name}: the file's game goes on`, [...keys.trim().split(' '), 'Up']);
    await expectNoErrors(page, name);
    await page.browserContext().close();
  }

  // A file with presses: played as the replay tool plays it, into a
  // journal of the keys the presses are, which a reload resumes.
  {
    const name = 'Open keys of a file with a press';
    const pressed = `${keys}F2 Up Up Up Right Space Click:180,140\n`;
    const withPress = path.join(work, 'pressed.keys');
    fs.writeFileSync(withPress, pressed);
    const page = await openTab(browser, url);
    await (await page.$('#open')).uploadFile(withPress);
    await waitForJournal(page, (text) => (text || '').split('\n').length > 20);
    await settled(page);
    await expectPicture(page, `${name}: the file's picture`, replayFile(pressed));
    const stored = await storedJournal(page);
    if (!kHeader.test(stored || '') || /Click/.test(stored)) fail(name, `journal ${JSON.stringify(stored)}`);
    await page.reload({ waitUntil: 'load' });
    await firstFrame(page);
    await expectPicture(page, `${name}: after a reload`, replayFile(pressed));
    await page.browserContext().close();
  }

  // A file that is no keys file changes nothing, and says why.
  const name = 'Open keys of a bad file';
  const page = await openTab(browser, url);
  await type(page, ['Down']);
  const bad = path.join(work, 'bad.keys');
  fs.writeFileSync(bad, 'Down Sideways\n');
  await (await page.$('#open')).uploadFile(bad);
  // Said where the token stands in the file, however it was read.
  await page.waitForFunction(() => document.getElementById('status').textContent.startsWith('Open keys: unknown'));
  const [said] = await statusLine(page);
  if (said !== 'Open keys: unknown key token "Sideways" (token 2, line 1, column 6)') fail(name, `status "${said}"`);
  else pass();
  await expectReplayPicture(page, `${name}: the game goes on`, ['Down']);
  await page.browserContext().close();
}

// The page's own controls without a pointer: Shift+Tab from the board, Tab
// between them, Esc back to the board, whose keys are the game's again.
// One finished game's file opened again and again, before and after a
// reload (when the kept games' texts are read only when wanted): kept once.
async function openedAgain(browser, url) {
  const name = 'a finished game\'s file opened again and again';
  const keys = `${kMove.join(' ')} Esc Esc\n`;
  const file = path.join(work, 'finished.keys');
  fs.writeFileSync(file, keys);
  const page = await openTab(browser, url);
  await type(page, ['Down', 'Esc', 'Esc', 'Space']);
  for (let time = 1; time <= 3; time += 1) {
    await (await page.$('#open')).uploadFile(file);
    await page.waitForFunction(() => /game over/.test(document.getElementById('status').textContent), { timeout: 10000 })
      .catch(() => fail(name, `time ${time}: the file's game was not shown ended`));
    await page.evaluate(() => chessPage.written());
    if (time === 2) {
      await page.reload({ waitUntil: 'load' });
      await firstFrame(page);
    }
  }
  const kept = (await keptGames(page)).map((text) => tokensOf(text).join(' '));
  const want = ['Down Esc Esc', tokensOf(keys).join(' ')];
  if (JSON.stringify(kept) !== JSON.stringify(want)) fail(name, `kept ${JSON.stringify(kept)}`);
  else pass();
  await expectNoErrors(page, name);
  await page.browserContext().close();
}

async function controlsByKeyboard(browser, url) {
  const name = 'the controls by keyboard';
  const page = await openTab(browser, url);
  await page.keyboard.down('Shift');
  await page.keyboard.press('Tab');
  await page.keyboard.up('Shift');
  const focused = async () => page.evaluate(() => {
    const e = document.activeElement;
    return e && e.closest('#own') ? (e.id || e.tagName) : null;
  });
  const first = await focused();
  if (first === null) fail(name, 'Shift+Tab reaches no control');
  await page.keyboard.down('Shift');
  await page.keyboard.press('Tab');
  await page.keyboard.up('Shift');
  const second = await focused();
  if (second === null || second === first) fail(name, `Shift+Tab again: ${second}`);
  const named = await page.evaluate(() => [...document.querySelectorAll('#own button, #own select, #own input')]
    .filter((e) => !e.hidden)
    .every((e) => (e.labels && e.labels.length) || e.textContent.trim() || e.getAttribute('aria-label')));
  if (!named) fail(name, 'a control without an accessible name');
  await page.keyboard.press('Escape');
  if ((await focused()) !== null) fail(name, 'Esc leaves the focus on a control');
  await type(page, kMove);
  await expectReplayPicture(page, `${name}: the board's keys`, kMove);
  // New game asks first, as Esc does.
  await page.click('#new');
  await settled(page);
  await expectReplayPicture(page, `${name}: New game asks`, [...kMove, 'Esc']);
  await page.browserContext().close();
}

// Each case on its own: one that throws (a tab that never comes up) is its
// failure, and the others still run.
export default async function (browser, url) {
  for (const run of [longJournal, heldEsc, twoTabs, storageTrouble, oddJournals, stopped, takeOver,
    newDatabase, openKeys, openedAgain, controlsByKeyboard]) {
    try {
      await run(browser, url);
    } catch (error) {
      fail(run.name, error.stack || String(error));
    }
  }
}
