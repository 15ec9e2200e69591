// Watching a game again in the browser: a finished game watched from the
// recall comes to the same final bank and the game in progress comes back; a
// game shared as a link plays in a fresh profile without touching its
// records; a link damaged, cut or from another build opens the game as
// usual with one line saying why.
import assert from 'node:assert/strict';
import { after, before, describe, it } from 'node:test';

import { packRecord } from '../www/share.js';
import { openDevicePage } from './browser.mjs';
import {
  openGame,
  read,
  readUntil,
  runOnPage,
  spoken,
  startGameServer,
  texts,
  waitForText,
  whenShown,
} from './game_page.mjs';

const KEYS = 'fruit-trails/v1/';

// Steps the page's clock until a text shows, in fewer steps at a time than
// the replay's end stays; the texts then.
async function stepUntilText(page, accept, most = 3000) {
  for (let i = 0; i < most; i++) {
    const shown = await texts(page);
    if (shown.some(accept)) return shown;
    await page.evaluate(() => window.fruitTrailsTest.steps(100));
  }
  throw new Error('the text never showed');
}

const stored = (page, key) => page.evaluate((k) => localStorage.getItem(k), KEYS + key);
const isOverLine = (t) => t.startsWith('REPLAY OVER: BANK ');

// What a player would see of the game in progress.
async function gameInProgress(page) {
  const values = {};
  for (const name of ['gameState', 'bank', 'plays', 'tally.bestWin', 'reel.reel1Position']) {
    values[name] = await read(page, name);
  }
  return values;
}

// A whole game played by the demo player and left at game over, with its
// advert and result card closed.
async function finishAGame(page) {
  const played = await runOnPage(page, 'play');
  assert.equal(played.status, 0, played.err);
  await page.keyboard.press('Escape');
  await waitForText(page, 'THIS GAME');
  return read(page, 'bank');
}

// A record's checksum, as the game makes it: FNV-1a over the text's
// 8-byte words (read little-endian), then over the bytes left; 16 hex digits.
function checksum(text) {
  const bytes = new TextEncoder().encode(text);
  const prime = 0x100000001b3n;
  let h = 0xcbf29ce484222325n;
  let i = 0;
  for (; i + 8 <= bytes.length; i += 8) {
    let word = 0n;
    for (let k = 7; k >= 0; k--) word = (word << 8n) | BigInt(bytes[i + k]);
    h = ((h ^ word) * prime) & 0xffffffffffffffffn;
  }
  for (; i < bytes.length; i++) h = ((h ^ BigInt(bytes[i])) * prime) & 0xffffffffffffffffn;
  return h.toString(16).padStart(16, '0');
}

describe('watching a game again in the browser', () => {
  let run;
  before(async () => {
    run = await startGameServer();
  });
  after(() => run?.stop());

  it('watches a finished game from the recall to the same bank, and gives back the game in progress', async () => {
    const { context, page, check } = await openGame(run, 'phone', { hook: true, seed: 3 });
    const bank = await finishAGame(page);
    await page.keyboard.press('Space');
    const begun = await runOnPage(page, 'press SpinReels\nuntil gameState Idle 2000');
    assert.equal(begun.status, 0, begun.err);
    const before = await gameInProgress(page);
    const recall = [await stored(page, 'recent-games'), await stored(page, 'recent-records')];
    assert.match(recall[1], /fruit-trails record 1\n/, 'the finished game keeps its record beside the recall');

    await page.keyboard.press('r');
    await waitForText(page, 'WATCH');
    await page.keyboard.press('w');
    await waitForText(page, 'STOP');
    assert.ok((await texts(page)).some((t) => t.startsWith('REPLAY 1x')));
    const end = await stepUntilText(page, isOverLine);
    assert.ok(end.includes(`REPLAY OVER: BANK \u00a3${bank}, AS RECORDED`), end.filter(isOverLine).join());
    assert.equal(await read(page, 'bank'), bank);
    assert.equal(await read(page, 'gameState'), 'GameOver');

    // A press brings the game back, exactly as it was.
    await page.mouse.click(200, 400);
    await readUntil(page, 'gameState', (s) => s === before.gameState);
    assert.deepEqual(await gameInProgress(page), before);
    assert.ok(!(await texts(page)).includes('STOP'));
    assert.deepEqual([await stored(page, 'recent-games'), await stored(page, 'recent-records')], recall);
    assert.equal((await spoken(page)).status, '', 'nothing said against the replay');
    check();
    await context.close();
  });

  it('hands the link to the system share sheet where the browser has one', async () => {
    const { context, page, check } = await openGame(run, 'phone', {
      hook: true,
      seed: 4,
      beforeLoad: ({ page: p }) =>
        p.addInitScript(() => {
          navigator.share = async (data) => {
            window.sharedWith = data;
          };
        }),
    });
    await finishAGame(page);
    await page.getByRole('button', { name: 'Share the game as a link' }).focus();
    await page.keyboard.press('Enter');
    await page.waitForFunction(() => document.getElementById('say-status').textContent === 'shared a link to the game');
    const shared = await page.evaluate(() => window.sharedWith);
    assert.equal(shared.title, 'Fruit Trails');
    assert.match(shared.url, /^http:\/\/[^#?]+#replay=[A-Za-z0-9_-]+$/, 'the page without its query, and the record');
    check();
    await context.close();
  });

  it('shares a game as a link that plays in a fresh profile and keeps nothing there', async () => {
    const permissions = { permissions: ['clipboard-read', 'clipboard-write'] };
    const sharer = await openGame(run, 'phone', { hook: true, seed: 8, contextOptions: permissions });
    const bank = await finishAGame(sharer.page);
    // The page's buttons over the canvas, as a keyboard presses them.
    await sharer.page.getByRole('button', { name: 'Share the game as a link' }).focus();
    await sharer.page.keyboard.press('Enter');
    await sharer.page.waitForFunction(() =>
      document.getElementById('say-status').textContent.startsWith('a link to the game is on the clipboard'),
    );
    const link = await sharer.page.evaluate(() => navigator.clipboard.readText());
    const fragment = new URL(link).hash;
    assert.match(fragment, /^#replay=[A-Za-z0-9_-]+$/);
    assert.ok(link.length < 8000, `a link of ${link.length} characters`);
    const record = await sharer.page.evaluate(
      (k) => localStorage.getItem(k).split('\n').slice(2).join('\n'),
      KEYS + 'recent-records',
    );
    sharer.check();
    await sharer.context.close();

    // A player who has never played opens it.
    const opened = await openDevicePage(run.browser, 'phone');
    await opened.page.goto(`${run.base}?seed=1&test${fragment}`);
    await whenShown(opened.page, { hook: true });
    await waitForText(opened.page, 'STOP');
    assert.ok(!opened.page.url().includes('#replay'), 'a reload plays the opener\u2019s own game');
    const end = await stepUntilText(opened.page, isOverLine);
    assert.ok(end.includes(`REPLAY OVER: BANK \u00a3${bank}, AS RECORDED`), end.filter(isOverLine).join());
    await opened.page.evaluate(() => window.fruitTrailsTest.steps(300));
    assert.equal((await spoken(opened.page)).status, 'that was the shared game; START plays a game of your own');
    assert.equal(await read(opened.page, 'gameState'), 'StartScreen');
    for (const key of ['recent-games', 'recent-records', 'GamesPlayed', 'HighScore']) {
      assert.ok(!(await stored(opened.page, key)), `the replay wrote ${key}`);
    }
    opened.check();
    await opened.context.close();

    // Links that cannot be shown: cut, damaged, from another build.
    const otherBuild = record.replace(/^build \S+/m, 'build 0.0.1');
    const resealed = otherBuild.replace(/checksum [0-9a-f]+\n$/, '');
    assert.equal(checksum(record.replace(/checksum [0-9a-f]+\n$/, '')), record.match(/checksum ([0-9a-f]+)\n$/)[1]);
    const packedOther = await packRecord(`${resealed}checksum ${checksum(resealed)}\n`);
    const cases = [
      {
        name: 'cut short',
        fragment: fragment.slice(0, fragment.length / 2),
        says: /^the shared game cannot be shown: the link is damaged or cut short$/,
      },
      {
        name: 'damaged',
        fragment: '#replay=not*base64',
        says: /^the shared game cannot be shown: the link is damaged or cut short$/,
      },
      {
        name: 'another build',
        fragment: `#replay=${packedOther}`,
        says: /^cannot replay this game: the record was made by build 0\.0\.1 /,
      },
    ];
    for (const c of cases) {
      const { context, page, check } = await openDevicePage(run.browser, 'phone');
      await page.goto(`${run.base}?seed=1&test${c.fragment}`);
      await whenShown(page, { hook: true });
      await page.waitForFunction(() => document.getElementById('say-status').textContent !== '');
      assert.match((await spoken(page)).status, c.says, c.name);
      assert.equal(await read(page, 'gameState'), 'StartScreen', c.name);
      assert.ok(!(await texts(page)).includes('STOP'), `${c.name}: no replay`);
      check();
      await context.close();
    }
  });
});
