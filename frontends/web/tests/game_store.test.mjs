// The game's records in the browser: they survive a reload, and a storage
// that throws on every write leaves the game playing and says so once in
// the status line.
import assert from 'node:assert/strict';
import { after, before, describe, it } from 'node:test';

import {
  centre,
  openGame,
  read,
  readUntil,
  recordsWritten,
  runOnPage,
  spoken,
  startGameServer,
  tapAt,
  target,
  whenShown,
} from './game_page.mjs';

// Makes every localStorage write throw as a full storage does; runs before
// the page's own scripts.
function storageThatThrows() {
  Storage.prototype.setItem = function refuse() {
    throw new DOMException('The quota has been exceeded.', 'QuotaExceededError');
  };
}

// Every key of the game's storage the page reads (the saved game's claim it
// reads only where the browser has no Web Locks).
const KEYS_READ = [
  'HighScore',
  'GamesPlayed',
  'TotalJackpots',
  'Volume',
  'Muted',
  'HideHints',
  'FastPlay',
  'NoVibration',
  'usage',
  'saved-game',
  'recent-games',
];
// Far more than the game's memory could take in: 6 MB as the browser counts
// a value (two bytes a character, within its quota), 9 MB as the game would
// (three bytes a euro sign).
const HUGE = 3 * 1024 * 1024;

// The records as the game's store holds them (a new page reads them in).
const RECORDS = ['store.GamesPlayed', 'store.HighScore', 'store.TotalJackpots'];

describe('records in the browser', () => {
  let run;
  before(async () => {
    run = await startGameServer();
  });
  after(() => run?.stop());

  it('keeps the records of a finished game across a reload', async () => {
    const { context, page, check, url } = await openGame(run, 'phone', { hook: true, seed: 7 });
    const played = await runOnPage(page, 'play GameOver');
    assert.equal(played.status, 0, played.err);
    const records = (p) => Promise.all(RECORDS.map((name) => read(p, name)));
    const before = await records(page);
    assert.equal(before[0], '1', 'one game played');
    assert.notEqual(before[1], '0', 'a high score');
    await recordsWritten(page);
    await page.goto(url);
    await whenShown(page, { hook: true });
    assert.deepEqual(await records(page), before);
    assert.equal(await read(page, 'highScore'), before[1], 'the game starts from the stored high score');
    const stored = await page.evaluate(() => Object.keys(localStorage).filter((k) => k.startsWith('fruit-trails/')));
    assert.ok(stored.includes('fruit-trails/v1/GamesPlayed'), stored.join(' '));
    check();
    await context.close();
  });

  it('adds up the games of two tabs open at once', async () => {
    const first = await openGame(run, 'phone', { hook: true, seed: 3 });
    const second = await first.context.newPage();
    second.on('pageerror', (error) => first.faults.push(`second tab: ${error.message}`));
    await second.goto(first.url.replace('seed=3', 'seed=4'));
    await whenShown(second, { hook: true });
    for (const page of [first.page, second, first.page]) {
      const played = await runOnPage(page, 'play GameOver');
      assert.equal(played.status, 0, played.err);
    }
    await recordsWritten(first.page);
    const stored = await first.page.evaluate(() => localStorage.getItem('fruit-trails/v1/GamesPlayed'));
    assert.equal(stored, '3');
    await second.close();
    first.check();
    await first.context.close();
  });

  // Each key in turn holds a value of 6 MB: the page starts, a game is
  // started and played to its end, the value is left as it was, and the
  // status line names it.
  it('starts and plays whatever size of value a key holds', async () => {
    for (const name of KEYS_READ) {
      const key = `fruit-trails/v1/${name}`;
      // Stored from another page of the site, before the game's first visit.
      const storeHuge = async ({ page: p }) => {
        await p.goto(new URL('manifest.webmanifest', run.base).href);
        await p.evaluate(([k, size]) => localStorage.setItem(k, '\u20ac'.repeat(size)), [key, HUGE]);
      };
      const { context, page, check } = await openGame(run, 'phone', { hook: true, seed: 7, beforeLoad: storeHuge });
      await tapAt(page, centre(await target(page, /^start/i)));
      const played = await runOnPage(page, 'play GameOver');
      assert.equal(played.status, 0, `${name}: ${played.err}`);
      await recordsWritten(page);
      assert.equal(await page.evaluate((k) => localStorage.getItem(k)?.length, key), HUGE, `${name} is kept`);
      assert.match((await spoken(page)).status, new RegExp(`${name} is too large to read`), name);
      check();
      await context.close();
    }
  });

  it('plays on with a storage that throws on write, and shows the status line', async () => {
    const { context, page, check } = await openGame(run, 'phone', {
      hook: true,
      beforeLoad: ({ page: p }) => p.addInitScript(storageThatThrows),
    });
    const plays = Number(await read(page, 'plays'));
    await tapAt(page, centre(await target(page, /^start/i)));
    await readUntil(page, 'gameState', (state) => state !== 'Spinning');
    assert.equal(Number(await read(page, 'plays')), plays - 1);
    // A finished game writes the records; the page says once that it could not.
    const played = await runOnPage(page, 'play GameOver');
    assert.equal(played.status, 0, played.err);
    const said = await spoken(page);
    assert.match(said.status, /\S/, 'the status line is empty');
    // The player sees it too: the view draws it on the machine.
    const items = await page.evaluate(() => window.fruitTrailsTest.items());
    assert.ok(
      items.some((item) => item.kind === 'Text' && item.text === said.status),
      `no text on the canvas says "${said.status}"`,
    );
    assert.equal(await read(page, 'store.GamesPlayed'), '1', 'the records go on in memory');
    check();
    await context.close();
  });
});
