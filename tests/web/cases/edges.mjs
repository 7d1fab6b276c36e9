// The tab's keeping at its edges: a game far longer than the kept ones
// rotates only the oldest out, a storage that refuses a finished game
// deletes no kept one and says why, and a huge key file is read as it is
// played, shows how far it is, stops at Esc and loses nothing read to a
// reload.
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { decodePalettePng } from '../png.mjs';
import {
  work, replay, pass, fail, settled, type, openTab, firstFrame, expectPicture,
  expectReplayPicture, statusLine, expectNoErrors, storedJournal,
} from '../harness.mjs';

const kMove = 'Down Down Down Space Up Up Space'.split(' ');

// A game of `length` keys: a pawn's move, then the cursor right and left.
function longKeys(length) {
  const lines = [...kMove];
  while (lines.length < length) lines.push(lines.length % 2 ? 'Right' : 'Left');
  return `${lines.join('\n')}\n`;
}

function writeKeys(name, text) {
  const file = path.join(work, name);
  fs.writeFileSync(file, text);
  return file;
}

function replayOf(file) {
  const png = `${file}.png`;
  execFileSync(replay, ['--keys-file', file, '--screen', png], { maxBuffer: 1 << 26 });
  return decodePalettePng(fs.readFileSync(png));
}

function tokensOf(text) {
  return (text || '').split('\n').map((line) => line.replace(/#.*/, '').trim()).filter(Boolean);
}

// The kept games, oldest first, as a reload finds them.
function keptGames(page) {
  return page.evaluate(async () => {
    const list = ((await chessPage.stored('chessboard.games')) || '').split('\n').filter(Boolean);
    return Promise.all(list.map(async (name) => [name, await chessPage.stored(name)]));
  });
}

// Ten games of a key each (the n-th: n Downs), each left with Esc Esc.
async function tenGames(page) {
  for (let game = 1; game <= 10; game += 1) {
    await type(page, [...Array(game).fill('Down'), 'Esc', 'Esc', 'Space']);
  }
  await page.evaluate(() => chessPage.written());
}

// Until the file opened is played (Module._chess_opening says while).
async function untilOpened(page, timeout = 120000) {
  await page.waitForFunction(() => Module._chess_opening() === 1, { timeout: 10000, polling: 5 });
  await page.waitForFunction(() => Module._chess_opening() === 0, { timeout, polling: 50 });
  await settled(page);
}

// Ten kept games, then a file of 600,000 keys opened, finished and a move
// after it: the ten but the oldest are still stored, the long game is the
// newest, and the move survives a reload.
async function longGameKept(browser, url) {
  const name = 'a 600,000-key file after ten kept games';
  const page = await openTab(browser, url);
  await tenGames(page);
  const before = await keptGames(page);
  if (before.length !== 10) fail(name, `${before.length} games kept, want 10`);
  const keys = longKeys(600000);
  const file = writeKeys('edges-600k.keys', keys);
  const started = Date.now();
  await (await page.$('#open')).uploadFile(file);
  await untilOpened(page);
  console.log(`  (opened 600,000 keys in ${Date.now() - started} ms)`);
  await expectPicture(page, `${name}: the file's picture`, replayOf(file));
  await type(page, ['Esc', 'Esc', 'Space', ...kMove]);
  const kept = await keptGames(page);
  const names = kept.map(([n]) => n);
  const want = [...before.slice(1).map(([n]) => n)];
  if (kept.length !== 10 || names.slice(0, 9).join() !== want.join()) {
    fail(name, `kept ${names.join(', ')}, want ${want.join(', ')} and the long game`);
  } else {
    pass();
  }
  for (let i = 0; i < 9 && i < kept.length; i += 1) {
    if (kept[i][1] !== before[i + 1][1]) fail(name, `${kept[i][0]} changed`);
  }
  const newest = kept.length ? tokensOf(kept[kept.length - 1][1]) : [];
  if (newest.length !== 600002 || newest.slice(-2).join(' ') !== 'Esc Esc') {
    fail(name, `the long game kept has ${newest.length} keys`);
  }
  await page.reload({ waitUntil: 'load' });
  await firstFrame(page);
  await settled(page);
  await expectReplayPicture(page, `${name}: the move after a reload`, kMove);
  await expectNoErrors(page, name);
  await page.browserContext().close();
}

// A storage full to its quota with other data: finishing a game deletes no
// kept game, the status line says why it is not kept, and a reload finds
// the ten as they were and the game still there to be kept.
async function fullStorage(browser, url) {
  const name = 'a full storage and a game finished';
  const page = await openTab(browser, url);
  await tenGames(page);
  const before = await keptGames(page);
  await type(page, kMove);
  await page.evaluate(() => chessPage.written());
  // The quota is met: the database takes no more.
  await page.evaluate(() => {
    IDBObjectStore.prototype.put = function () { throw new DOMException('full', 'QuotaExceededError'); };
  });
  await type(page, ['Esc', 'Esc']);
  await page.evaluate(() => chessPage.written());
  await settled(page);
  const [line] = await statusLine(page);
  if (!line.startsWith("The game just finished is not kept: the browser's storage is full")) {
    fail(name, `status "${line}"`);
  } else {
    pass();
  }
  const after = await keptGames(page);
  if (JSON.stringify(after) !== JSON.stringify(before)) {
    fail(name, `kept games ${after.map(([n]) => n).join(', ')}, were ${before.map(([n]) => n).join(', ')}`);
  }
  const journal = await storedJournal(page);
  if (tokensOf(journal).join(' ') !== kMove.join(' ')) {
    fail(name, `the game is not in the journal: ${JSON.stringify(journal)}`);
  }
  await page.browserContext().close();
}

// A file of 2,000,000 keys: the status line says how far it is,
// Esc stops it there, and a reload in the middle finds what was read.
async function hugeFile(browser, url) {
  const name = 'a large key file';
  const keys = longKeys(2000000);
  const file = writeKeys('edges-2m.keys', keys);
  const page = await openTab(browser, url);
  await (await page.$('#open')).uploadFile(file);
  await page.waitForFunction(() => /^Open keys: playing the file, [1-9]\d*%/.test(
    document.getElementById('status').textContent), { timeout: 60000, polling: 20 });
  pass();
  await page.keyboard.press('Escape');
  await page.waitForFunction(() => document.getElementById('status').textContent.startsWith('Open keys: stopped'),
    { timeout: 10000 });
  await settled(page);
  const journal = await storedJournal(page);
  const played = tokensOf(journal);
  if (played.length < 8 || played.length >= 2000000) fail(name, `${played.length} keys journalled after Esc`);
  const cut = writeKeys('edges-cut.keys', journal || '');
  await expectPicture(page, `${name}: stopped`, replayOf(cut));
  await type(page, ['Up']);
  await expectPicture(page, `${name}: the game goes on`, replayOf(writeKeys('edges-cut-up.keys', `${journal}Up\n`)));

  // Opened again, and reloaded in the middle.
  await (await page.$('#open')).uploadFile(file);
  await page.waitForFunction(() => /^Open keys: playing the file, [1-9]\d*%/.test(
    document.getElementById('status').textContent), { timeout: 60000, polling: 20 });
  const read = tokensOf(await storedJournal(page)).length;
  await page.reload({ waitUntil: 'load' });
  await firstFrame(page);
  await page.waitForFunction(() => window.chessPage.frames > 0, { timeout: 60000 });
  await settled(page);
  const resumed = await storedJournal(page);
  if (tokensOf(resumed).length < read) fail(name, `${tokensOf(resumed).length} keys after a reload, ${read} were read`);
  await expectPicture(page, `${name}: after a reload`, replayOf(writeKeys('edges-reloaded.keys', resumed || '')));
  await expectNoErrors(page, name);
  await page.browserContext().close();
}

// A bad token far into a file (past its first slices): said where it
// stands, and nothing changed.
async function badTokenFar(browser, url) {
  const name = 'a bad token 3 MB into a file';
  const file = writeKeys('edges-bad.keys', `${longKeys(600000)}Up Sideways\n`);
  const page = await openTab(browser, url);
  await type(page, ['Down']);
  await (await page.$('#open')).uploadFile(file);
  await page.waitForFunction(() => document.getElementById('status').textContent.startsWith('Open keys: unknown'),
    { timeout: 60000 });
  const [line] = await statusLine(page);
  const want = 'Open keys: unknown key token "Sideways" (token 600002, line 600001, column 4)';
  if (line !== want) fail(name, `status "${line}", want "${want}"`);
  else pass();
  await expectReplayPicture(page, `${name}: the game goes on`, ['Down']);
  await page.browserContext().close();
}

export default async function (browser, url) {
  for (const run of [longGameKept, fullStorage, hugeFile, badTokenFar]) {
    try {
      await run(browser, url);
    } catch (error) {
      fail(run.name, error.stack || String(error));
    }
  }
}
