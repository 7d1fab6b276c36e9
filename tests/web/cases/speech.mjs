// The tab played by ear: after each key the live region #speech holds, in
// the accessibility tree that a screen reader reads, what the replay tool's
// --speech says for the same keys; the board is an application with a
// label that names the keys, the on-screen keys are named by what they do
// and are pressed by Enter and Space, Tab leaves the board, each key changes
// one live region at most, a lone Ctrl stops the words, and a reload or an
// opened finished game says where the game is.
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import {
  expectNoErrors, expectReplayPicture, fail, firstFrame, games, openTab, pass, replay, settled,
  type, work,
} from '../harness.mjs';

function tokensOf(file) {
  return fs.readFileSync(path.join(games, file), 'utf8')
    .split('\n').map((line) => line.replace(/#.*/, '')).join(' ').split(/\s+/).filter(Boolean);
}

let speechCount = 0;
function replaySpeech(tokens) {
  const file = path.join(work, `speech-${speechCount++}.txt`);
  execFileSync(replay, ['--keys', tokens.join(' '), '--speech', file]);
  const text = fs.readFileSync(file, 'utf8');
  return text.split('\n').slice(0, -1);
}

// The page's accessibility tree through the DevTools protocol: the node of
// the element `selector` and the text under it.
async function axNode(page, selector) {
  if (!page.chessCdp) {
    page.chessCdp = await page.createCDPSession();
    await page.chessCdp.send('Accessibility.enable');
  }
  const client = page.chessCdp;
  const { root } = await client.send('DOM.getDocument', { depth: 0 });
  const { nodeId } = await client.send('DOM.querySelector', { nodeId: root.nodeId, selector });
  if (!nodeId) return null;
  const { node } = await client.send('DOM.describeNode', { nodeId });
  const { nodes } = await client.send('Accessibility.getFullAXTree');
  const byId = new Map(nodes.map((n) => [n.nodeId, n]));
  const found = nodes.find((n) => n.backendDOMNodeId === node.backendNodeId);
  if (!found) return null;
  const texts = [];
  const walk = (n) => {
    if (n.role && n.role.value === 'StaticText' && n.name) texts.push(n.name.value);
    for (const id of n.childIds || []) if (byId.has(id)) walk(byId.get(id));
  };
  walk(found);
  const property = (name) => {
    const p = (found.properties || []).find((q) => q.name === name);
    return p ? p.value.value : undefined;
  };
  return {
    role: found.role ? found.role.value : '',
    name: found.name ? found.name.value : '',
    text: texts.join(''),
    live: property('live'),
    atomic: property('atomic'),
    focused: property('focused'),
  };
}

async function spokenCount(page) {
  return page.evaluate(() => window.chessPage.spoken);
}

export default async function (browser, url) {
  // What a screen reader finds on the page.
  {
    const name = 'speech: the page for a screen reader';
    const page = await openTab(browser, url);
    const board = await axNode(page, '#screen');
    if (!board || board.role !== 'application' || !/chess board/i.test(board.name) ||
        !/F3/.test(board.name) || !/question mark/.test(board.name) || !/Tab/.test(board.name) ||
        board.focused !== true) {
      fail(name, `the board is ${JSON.stringify(board)}`);
    } else pass();
    // What the replay says at a game's start.
    const start = replaySpeech([])[0];
    const region = await axNode(page, '#speech');
    if (!region || region.live !== 'assertive' || region.text !== start) {
      fail(name, `the live region is ${JSON.stringify(region)}`);
    } else pass();
    const keys = {
      Left: 'move the cursor left', Up: 'move the cursor up', Down: 'move the cursor down',
      Right: 'move the cursor right', Space: 'pick up or put down', F1: 'turn the board',
      F2: 'show or hide the targets', F3: 'say the whole position',
    };
    const promotion = {
      Q: 'promote to a queen', H: 'promote to a knight', E: 'promote to a bishop',
      F: 'promote to a rook',
    };
    const expectNamed = async (named) => {
      for (const [key, label] of Object.entries(named)) {
        const button = await axNode(page, `[data-key="${key}"]`);
        if (!button || button.role !== 'button' || button.name !== label) {
          fail(name, `the ${key} key is ${JSON.stringify(button)}, want the button "${label}"`);
        } else pass();
      }
    };
    await expectNamed(keys);
    // The promotion keys are on show while the game waits for a letter.
    await type(page, tokensOf('to_promotion.keys'));
    await expectNamed(promotion);
    const status = await axNode(page, '#status');
    if (!status || !status.text.startsWith('Chess Program')) {
      fail(name, `the status line is ${JSON.stringify(status)}`);
    } else pass();
    await page.browserContext().close();
  }

  // A game typed key by key: each text the replay says, once, as it is said.
  {
    const name = 'speech: a game typed';
    const tokens = [...tokensOf('midgame.keys'), 'F3', 'Esc', 'x', 'F1', 'Down', 'Space', 'Q',
      'Esc', 'Esc'];
    const lines = replaySpeech(tokens);
    if (lines.length !== tokens.length + 1) {
      fail(name, `the replay gave ${lines.length} lines for ${tokens.length} keys`);
    }
    const page = await openTab(browser, url);
    let shown = lines[0];
    let count = await spokenCount(page);
    let bad = 0;
    for (let i = 0; i < tokens.length && bad < 3; i += 1) {
      await type(page, [tokens[i]]);
      const want = lines[i + 1];
      if (want !== '') shown = want;
      const region = await axNode(page, '#speech');
      const now = await spokenCount(page);
      const said = now - count;
      count = now;
      if (!region || region.text !== shown || said !== (want === '' ? 0 : 1)) {
        bad += 1;
        fail(name, `after ${tokens.slice(0, i + 1).join(' ')}: the region reads ` +
          `"${region && region.text}" (${said} texts), want "${shown}"`);
      }
    }
    if (bad === 0) pass();
    // Any key after the game was left starts the next one, which says so.
    await type(page, ['x']);
    const next = await axNode(page, '#speech');
    const saidNext = (await spokenCount(page)) - count;
    if (!next || next.text !== lines[0] || saidNext !== 1) {
      fail(name, `the next game's region reads "${next && next.text}" (${saidNext} texts)`);
    } else pass();
    await expectNoErrors(page, name);
    await page.browserContext().close();
  }

  // Each key changes one live region at most: the status line is none.
  {
    const name = 'speech: one announcement a key';
    const page = await openTab(browser, url);
    await page.evaluate(() => {
      const live = [...document.querySelectorAll('[aria-live], [role=status], [role=alert], [role=log]')]
        .filter((e) => e.getAttribute('aria-live') !== 'off');
      window.chessLiveChanged = new Set();
      const observer = new MutationObserver((records) => {
        for (const r of records) {
          const region = live.find((e) => e === r.target || e.contains(r.target));
          if (region) window.chessLiveChanged.add(region.id || region.tagName);
        }
      });
      live.forEach((e) => observer.observe(e, { childList: true, subtree: true, characterData: true }));
      window.chessLiveTake = () => {
        const changed = [...window.chessLiveChanged];
        window.chessLiveChanged = new Set();
        return new Promise((resolve) => setTimeout(() => resolve(changed), 0));
      };
    });
    const tokens = tokensOf('midgame.keys').slice(0, 16).concat(['F3', 'o', 'K', 't']);
    let worst = [];
    for (const token of tokens) {
      await type(page, [token]);
      const changed = await page.evaluate(() => window.chessLiveTake());
      if (changed.length > worst.length) worst = changed;
      if (changed.length > 1) fail(name, `${token} changed ${changed.join(', ')}`);
    }
    if (worst.length <= 1) pass();
    await page.browserContext().close();
  }

  // Tab leaves the board for the page's controls, and Shift+Tab comes back;
  // an on-screen key with the focus is pressed by Enter and by Space.
  {
    const name = 'speech: Tab and the on-screen keys';
    const page = await openTab(browser, url);
    const focused = () => page.evaluate(() => {
      const e = document.activeElement;
      return e ? e.id || e.getAttribute('data-key') || e.tagName : '';
    });
    await page.keyboard.press('Tab');
    await settled(page);
    const after = await focused();
    if (after === 'screen' || after === 'BODY') fail(name, `Tab leaves the focus on ${after}`);
    else pass();
    await expectReplayPicture(page, `${name}: Tab is no key of the game`, []);
    await page.keyboard.down('Shift');
    await page.keyboard.press('Tab');
    await page.keyboard.up('Shift');
    if ((await focused()) !== 'screen') fail(name, `Shift+Tab comes back to ${await focused()}`);
    else pass();
    await page.focus('[data-key="Down"]');
    await page.keyboard.press('Enter');
    await settled(page);
    await page.keyboard.press('Space');
    await settled(page);
    await expectReplayPicture(page, `${name}: Enter and Space on the Down key`, ['Down', 'Down']);
    const region = await axNode(page, '#speech');
    const want = replaySpeech(['Down', 'Down'])[2];
    if (!region || region.text !== want) fail(name, `the region reads "${region && region.text}", want "${want}"`);
    else pass();
    // Another button with the focus is pressed as the browser presses it:
    // the look changes, and the game gets no Enter.
    await page.focus('#look');
    const lookBefore = await page.evaluate(() => document.getElementById('look').textContent);
    await page.keyboard.press('Enter');
    await settled(page);
    const lookAfter = await page.evaluate(() => document.getElementById('look').textContent);
    if (lookAfter === lookBefore) fail(name, `Enter on the look button leaves it "${lookBefore}"`);
    else pass();
    await expectReplayPicture(page, `${name}: Enter on the look button`, ['Down', 'Down']);
    // Every control can be reached by Tab, and Tab goes on out of the page.
    const reached = new Set();
    for (let i = 0; i < 40; i += 1) {
      await page.keyboard.press('Tab');
      reached.add(await focused());
    }
    for (const control of ['Left', 'Space', 'F3', 'new', 'download', 'pgn', 'kept', 'openkeys']) {
      if (!reached.has(control)) fail(name, `Tab never reaches ${control}`);
    }
    pass();
    await expectNoErrors(page, name);
    await page.browserContext().close();
  }

  // A long text (F3) stops at the next key, a lone Ctrl too: the live
  // region is emptied.
  {
    const name = 'speech: a lone Ctrl stops the words';
    const page = await openTab(browser, url);
    await type(page, ['F3']);
    const before = await axNode(page, '#speech');
    await page.keyboard.press('Control');
    await settled(page);
    const after = await axNode(page, '#speech');
    if (!before || before.text.length < 100 || !after || after.text !== '') {
      fail(name, `the region read "${before && before.text.slice(0, 40)}…", then "${after && after.text}"`);
    } else pass();
    await page.browserContext().close();
  }

  // A reload comes back where the game was, and says so.
  {
    const name = 'speech: a resumed game';
    const page = await openTab(browser, url);
    await type(page, ['Down', 'Down', 'Down', 'Space', 'Up', 'Up', 'Space', 'Esc']);
    // The storage has the keys (its writes follow the step).
    await page.evaluate(() => window.chessPage.written());
    await page.reload({ waitUntil: 'load' });
    await firstFrame(page);
    await settled(page);
    const region = await axNode(page, '#speech');
    const want = 'game resumed, leave the game? Esc to leave, any other key to stay';
    if (!region || region.text !== want) {
      fail(name, `the region reads "${region && region.text}", want "${want}"`);
    } else pass();
    await expectNoErrors(page, name);
    await page.browserContext().close();
  }

  // A keys file of a finished game, opened: the game is over, and said so.
  {
    const name = 'speech: a finished game opened';
    const page = await openTab(browser, url);
    const file = path.join(work, 'finished.keys');
    fs.writeFileSync(file, 'Down Down Down Space Up Up Space\nEsc Esc\n');
    const input = await page.$('#open');
    await input.uploadFile(file);
    await page.waitForFunction(() => /game over/.test(document.getElementById('speech').textContent),
      { timeout: 5000 }).catch(() => {});
    await settled(page);
    const region = await axNode(page, '#speech');
    if (!region || region.text !== 'game over') fail(name, `the region reads "${region && region.text}"`);
    else pass();
    await expectNoErrors(page, name);
    await page.browserContext().close();
  }
}
