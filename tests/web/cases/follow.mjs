// A second tab of the page, and a kept game looked at again: the read-only
// tab shows the playing tab's picture soon after each key and offers Take
// over at once; a kept game chosen in the list is stepped through with the
// replay tool's picture after each step, leaving the game in progress and
// its journal as they were; Save PGN and Copy FEN give what the replay tool
// gives for the same keys.
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import {
  DASH, canvasPixels, expectNoErrors, expectReplayPicture, expectStatus, fail, firstFrame, games,
  pass, replay, savedFile, settled, type, watchErrors, work,
} from '../harness.mjs';

function keyLines(file) {
  return fs.readFileSync(path.join(games, file), 'utf8').split('\n')
    .map((line) => line.replace(/#.*/, '').trim()).filter((line) => line !== '')
    .map((line) => line.split(/\s+/));
}
const kMoves = keyLines('full_game.keys');
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// Tabs in one browser context: one storage and one set of locks, as two
// tabs of the same site in a browser.
async function tabIn(context, url) {
  const page = await context.newPage();
  await page.setViewport({ width: 1000, height: 760 });
  watchErrors(page);
  await page.goto(url, { waitUntil: 'load' });
  await firstFrame(page);
  return page;
}

async function sameCanvas(name, watcher, player) {
  const [a, b] = [await canvasPixels(watcher), await canvasPixels(player)];
  if (!a.equals(b)) {
    let differ = 0;
    for (let i = 0; i < a.length; i += 4) if (a.readUInt32LE(i) !== b.readUInt32LE(i)) differ += 1;
    return fail(name, `the read-only tab's canvas differs from the playing tab's in ${differ} pixels`);
  }
  pass();
}

async function followed(browser, url) {
  const name = 'a second tab follows';
  const context = await browser.createBrowserContext();
  const player = await tabIn(context, url);
  const typed = kMoves[0];
  await type(player, typed);
  const watcher = await tabIn(context, url);
  await watcher.waitForFunction(() => !document.getElementById('takeover').hidden, { timeout: 5000 })
    .catch(() => {});
  const takeOver = await watcher.evaluate(() => {
    const button = document.getElementById('takeover');
    const r = button.getBoundingClientRect();
    return { hidden: button.hidden, shown: button.offsetParent !== null, width: r.width, height: r.height };
  });
  if (takeOver.hidden || !takeOver.shown || takeOver.width < 44 || takeOver.height < 44) {
    fail(name, `Take over is ${JSON.stringify(takeOver)}`);
  } else pass();
  await expectReplayPicture(watcher, `${name}: as it opens`, typed);
  // Keys, a game left and the next one: 2 s after each, the same picture.
  const steps = [kMoves[1], kMoves[2], ['Esc'], ['Esc'], ['Space'], kMoves[0]];
  for (const [i, keys] of steps.entries()) {
    await player.bringToFront();
    await type(player, keys);
    await sleep(2000);
    await sameCanvas(`${name}: after step ${i + 1}`, watcher, player);
  }
  await expectReplayPicture(watcher, `${name}: the next game`, kMoves[0]);
  // What is pressed in the read-only tab goes nowhere.
  await watcher.bringToFront();
  await type(watcher, ['Up', 'Space']);
  await expectReplayPicture(watcher, `${name}: keys in the read-only tab`, kMoves[0]);
  await expectNoErrors(player, name);
  await expectNoErrors(watcher, name);
  await context.close();
}

// A tab that begins to listen only after the playing tab has told keys that
// its read of the storage did not hold: it asks for the game whole, and
// shows the playing tab's picture all the same. (Its channel is held back
// here until the test lets it listen.)
async function followedLate(browser, url) {
  const name = 'a second tab that listens late';
  const context = await browser.createBrowserContext();
  const player = await tabIn(context, url);
  await type(player, kMoves[0]);
  const page = await context.newPage();
  await page.setViewport({ width: 1000, height: 760 });
  page.chessErrors = [];
  page.on('pageerror', (error) => page.chessErrors.push(String(error)));
  await page.evaluateOnNewDocument(() => {
    const Real = window.BroadcastChannel;
    let release = null;
    const listening = new Promise((resolve) => { release = resolve; });
    window.chessTestListen = () => release();
    window.BroadcastChannel = function (channelName) {
      const held = { onmessage: null, sent: [], postMessage(data) { held.sent.push(data); } };
      listening.then(() => {
        const real = new Real(channelName);
        real.onmessage = (event) => held.onmessage && held.onmessage(event);
        held.postMessage = (data) => real.postMessage(data);
        held.sent.forEach((data) => real.postMessage(data));
      });
      return held;
    };
  });
  await page.goto(url, { waitUntil: 'load' });
  await firstFrame(page);
  await page.waitForFunction(() => window.chessPage && window.chessPage.frames > 0, { timeout: 5000 })
    .catch(() => {});
  await expectReplayPicture(page, `${name}: as it opens`, kMoves[0]);
  // Told while this tab does not listen yet, and in the storage it read
  // no more.
  await player.bringToFront();
  await type(player, kMoves[1]);
  await player.evaluate(() => window.chessPage.written());
  await page.evaluate(() => window.chessTestListen());
  await sleep(2000);
  await sameCanvas(`${name}: once it listens`, page, player);
  await expectReplayPicture(page, `${name}: the game whole`, [...kMoves[0], ...kMoves[1]]);
  await expectNoErrors(player, name);
  await expectNoErrors(page, name);
  await context.close();
}

// A file opened in the playing tab replaces its game: the read-only tab is
// told the file's game whole once it has played, and shows it.
async function followedOpen(browser, url) {
  const name = 'a second tab follows an opened file';
  const context = await browser.createBrowserContext();
  const player = await tabIn(context, url);
  await type(player, kMoves[0]);
  const watcher = await tabIn(context, url);
  const tokens = [...kMoves[0], ...kMoves[1], ...kMoves[2]];
  const file = path.join(work, 'followed.keys');
  fs.writeFileSync(file, `${tokens.join('\n')}\n`);
  await player.bringToFront();
  await (await player.$('#open')).uploadFile(file);
  await player.waitForFunction(() => Module._chess_opening() === 0 &&
    document.getElementById('status').textContent.indexOf('Open keys') < 0, { timeout: 20000 })
    .catch(() => fail(name, 'the file did not finish playing'));
  await settled(player);
  await sleep(2000);
  await sameCanvas(name, watcher, player);
  await expectReplayPicture(watcher, `${name}: the file's game`, tokens);
  await expectNoErrors(player, name);
  await expectNoErrors(watcher, name);
  await context.close();
}

function replayOut(tokens, option) {
  const file = path.join(work, `record-${option.slice(2)}.txt`);
  execFileSync(replay, ['--keys', tokens.join(' '), option, file]);
  return fs.readFileSync(file, 'utf8');
}

// What the button `selector` downloads, as text.
const journalText = (page) => savedFile(page, '#download');

async function reviewed(browser, url) {
  const name = 'a kept game reviewed';
  const context = await browser.createBrowserContext();
  const page = await tabIn(context, url);
  const keptLines = kMoves.slice(0, 4);
  await type(page, [...keptLines.flat(), 'Esc', 'Esc', 'Space']);
  const playing = kMoves[0];
  await type(page, [...playing, 'Esc']);  // in progress, at the exit question
  const journal = await journalText(page);
  await page.focus('#kept');
  const value = await page.evaluate(() => document.getElementById('kept').options[1].value);
  await page.select('#kept', value);
  await page.waitForFunction(() => document.title.includes('Move '), { timeout: 5000 }).catch(() => {});
  await settled(page);
  await expectStatus(page, `${name}: at its end`, `Move 4 of 4 ${DASH} Left/Right, Esc to leave`);
  await expectReplayPicture(page, `${name}: at its end`, keptLines.flat());
  const focused = await page.evaluate(() => document.activeElement && document.activeElement.id);
  if (focused !== 'screen') fail(name, `the focus is on #${focused}, not the board`);
  for (const [keys, move] of [[['Left'], 3], [['Left', 'Left'], 1], [['Home'], 0], [['Right'], 1],
    [['End'], 4], [['Right', 'Space', 'x'], 4]]) {
    await type(page, keys);
    await expectStatus(page, `${name}: ${keys.join(' ')}`, `Move ${move} of 4 ${DASH} Left/Right, Esc to leave`);
    await expectReplayPicture(page, `${name}: move ${move}`, keptLines.slice(0, move).flat());
  }
  const words = await page.evaluate(() => document.getElementById('speech').textContent);
  if (!/^move 4 of 4, /.test(words)) fail(name, `the words are "${words}"`);
  else pass();
  await type(page, ['Esc']);
  await expectReplayPicture(page, `${name}: left, the game in progress as it was`, [...playing, 'Esc']);
  await expectStatus(page, `${name}: left`, 'Esc again to leave');
  const chosen = await page.evaluate(() => document.getElementById('kept').value);
  if (chosen !== '') fail(name, `the list still has "${chosen}" chosen`);
  if (await journalText(page) !== journal) fail(name, 'the journal changed with the review');
  else pass();
  // The game goes on from where it was.
  await type(page, ['Space', ...kMoves[1]]);
  await expectReplayPicture(page, `${name}: the game goes on`, [...playing, 'Esc', 'Space', ...kMoves[1]]);
  await expectNoErrors(page, name);
  await context.close();
}

async function recorded(browser, url) {
  const name = 'Save PGN and Copy FEN';
  const context = await browser.createBrowserContext();
  await context.overridePermissions(url, ['clipboard-read', 'clipboard-write', 'clipboard-sanitized-write']);
  const page = await tabIn(context, url);
  const keys = kMoves.slice(0, 6).flat();
  await type(page, keys);
  // What a first visit fetches has none of the record's program.
  const fetched = await page.evaluate(() => performance.getEntriesByType('resource').map((e) => e.name));
  if (fetched.some((u) => u.includes('chessboard-record'))) fail(name, 'the record is fetched on the first visit');
  else pass();
  const got = await savedFile(page, '#pgn');
  const want = replayOut(keys, '--pgn');
  if (got !== want) fail(name, `the PGN saved is\n${got}\nthe replay's\n${want}`);
  else pass();
  await page.click('#fen');
  await page.waitForFunction(() => /FEN/.test(document.getElementById('speech').textContent), { timeout: 5000 })
    .catch(() => {});
  const fen = await page.evaluate(() => navigator.clipboard.readText());
  const wantFen = replayOut(keys, '--fen').trim();
  if (fen !== wantFen) fail(name, `the FEN copied is "${fen}", the replay's "${wantFen}"`);
  else pass();
  await expectReplayPicture(page, `${name}: the game untouched`, keys);
  await expectNoErrors(page, name);
  await context.close();
}

export default async function (browser, url) {
  await followed(browser, url);
  await followedLate(browser, url);
  await followedOpen(browser, url);
  await reviewed(browser, url);
  await recorded(browser, url);
}
