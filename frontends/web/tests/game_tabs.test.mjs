// Two tabs of one browser profile share the game's storage: each page runs
// in a process of its own, as tabs do, and they finish their games in the
// same moment, round after round. The records add up exactly, and never do
// both tabs keep the game in progress. Without the Web Locks API the game
// still writes its records at once.
import assert from 'node:assert/strict';
import { after, before, describe, it } from 'node:test';

import { openGame, read, recordsWritten, runOnPage, startGameServer, whenShown } from './game_page.mjs';

const TABS = 2;
const ROUNDS = Number(process.env.FT_TAB_ROUNDS ?? 20);
const CLAIM_ROUNDS = Number(process.env.FT_CLAIM_ROUNDS ?? 5);

// A game started and given a bank and a count of jackpots of its own; then
// its end, the frame that writes the records, run in every tab at once.
const startAGame = (bank, jackpots) =>
  ['press SpinReels', 'frames 10', `set bank ${bank}`, `set totalJackpots ${jackpots}`].join('\n');
const END_THE_GAME = 'set gameState GoToGameOver\nuntil gameState GameOver 10';

const storedRecord = (page, name) => page.evaluate((key) => localStorage.getItem(`fruit-trails/v1/${key}`), name);

// The second tab, in the first one's browser context (one profile).
async function openTabs(run, options) {
  const first = await openGame(run, 'phone', { hook: true, seed: 3, ...options });
  const pages = [first.page];
  for (let i = 1; i < TABS; i++) {
    const page = await first.context.newPage();
    page.on('pageerror', (error) => first.faults.push(`tab ${i + 1}: ${error.message}`));
    await page.goto(first.url.replace('seed=3', `seed=${3 + i}`));
    await whenShown(page, { hook: true });
    pages.push(page);
  }
  return { ...first, pages };
}

// Resolves once no page waits for the saved game's lock, as the page sees
// it: its own request is in what it asks the lock manager after making it.
async function claimsSettled(page) {
  const waiting = () =>
    page.evaluate(() =>
      navigator.locks.query().then(({ pending }) => pending.some((lock) => lock.name === 'fruit-trails/v1/saved-game')),
    );
  while (await waiting()) await page.waitForTimeout(10);
  // The request's end reaches the game in the page's next task.
  await page.evaluate(() => new Promise((resolve) => setTimeout(resolve)));
}

describe('tabs sharing the browser\u2019s storage', () => {
  let run;
  before(async () => {
    run = await startGameServer();
  });
  after(() => run?.stop());

  it('adds up the records of games the tabs finish in the same moment', async () => {
    const { context, pages, check } = await openTabs(run);
    const own = (name) => Promise.all(pages.map((page) => read(page, name).then(Number)));
    let jackpots = 0;
    for (let round = 1; round <= ROUNDS; round++) {
      const carried = await own('totalJackpots');
      for (const [tab, page] of pages.entries()) {
        jackpots += tab + round;
        const started = await runOnPage(page, startAGame(10 * round + tab, carried[tab] + tab + round));
        assert.equal(started.status, 0, started.err);
      }
      const ends = await Promise.all(pages.map((page) => runOnPage(page, END_THE_GAME)));
      for (const ended of ends) assert.equal(ended.status, 0, ended.err);
    }
    await Promise.all(pages.map(recordsWritten));
    const best = Math.max(...(await own('highScore')));
    const played = TABS * ROUNDS;
    assert.deepEqual(
      {
        games: await storedRecord(pages[0], 'GamesPlayed'),
        jackpots: await storedRecord(pages[0], 'TotalJackpots'),
        best: await storedRecord(pages[0], 'HighScore'),
      },
      { games: String(played), jackpots: String(jackpots), best: String(best) },
    );
    console.log(`tabs x rounds: ${TABS} x ${ROUNDS}: ${played} games and ${jackpots} jackpots, all counted`);
    check();
    await context.close();
  });

  // The tab that keeps the game goes into the browser's back-forward cache
  // and lets it go; then both come back in the same moment and ask for it.
  it('lets one tab at a time keep the game when both ask at once', async () => {
    const { context, pages, check } = await openTabs(run);
    const keeping = () => Promise.all(pages.map((page) => page.evaluate(() => window.fruitTrailsTest.keepsTheGame())));
    const transition = (page, type) =>
      page.evaluate((t) => window.dispatchEvent(new PageTransitionEvent(t, { persisted: true })), type);
    for (let round = 1; round <= CLAIM_ROUNDS; round++) {
      const before = await keeping();

      await transition(pages[before.indexOf(true)], 'pagehide');
      assert.deepEqual(await keeping(), [false, false]);
      await Promise.all(pages.map((page) => transition(page, 'pageshow')));
      // The tab that does not get the game waits for it a while first. Each
      // page's own request is in what it asks the lock manager after it.
      for (const page of pages) await claimsSettled(page);
      await Promise.all(pages.map((page) => page.evaluate(() => new Promise(requestAnimationFrame))));
      const now = await keeping();

      assert.equal(now.filter(Boolean).length, 1, `round ${round}: tabs keeping the game: ${now}`);
      const other = pages[now.indexOf(false)];
      assert.match(await other.evaluate(() => document.getElementById('say-status').textContent), /another tab/);
    }
    console.log(`tabs x rounds: ${TABS} x ${CLAIM_ROUNDS} claims at once, one tab keeping the game each time`);
    check();
    await context.close();
  });

  it('writes the records at once where the browser has no Web Locks', async () => {
    const noLocks = () => delete Navigator.prototype.locks;
    const { context, page, check } = await openGame(run, 'phone', {
      hook: true,
      beforeLoad: ({ context: c }) => c.addInitScript(noLocks),
    });
    assert.equal(await page.evaluate(() => 'locks' in navigator), false);
    assert.equal(await page.evaluate(() => window.fruitTrailsTest.keepsTheGame()), true);
    const ended = await runOnPage(page, `${startAGame(25, 1)}\n${END_THE_GAME}`);
    assert.equal(ended.status, 0, ended.err);
    assert.equal(await storedRecord(page, 'GamesPlayed'), '1');
    assert.equal(await storedRecord(page, 'HighScore'), '25');
    check();
    await context.close();
  });
});
