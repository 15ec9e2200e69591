// The game in progress survives the page: a reload in the middle of a
// feature goes on with it, and so does a tab closed and opened again.
import assert from 'node:assert/strict';
import { after, before, describe, it } from 'node:test';

import { openGame, read, runOnPage, startGameServer, whenShown } from './game_page.mjs';

// A feature collected from the trail, a few frames in, with a bank of its own
// (the seed's first spin wins nothing, so the machine waits in Idle).
const INTO_A_FEATURE = [
  'press SpinReels',
  'until gameState Idle 2000',
  'set bank 37',
  'set trail1 6',
  'set trailPosition 1',
  'set gameState Trail1',
  'press CollectTrail',
  'frames 30',
].join('\n');

const FEATURE_STATES = new Set(['SpinAWinStart', 'SpinAWin']);

// Once held, every animation frame of the page's loop is handed the same
// time, so the game moves only by the script's lines and stands still
// however slowly the machine running the test reloads: the feature is where
// it was when the page went, not over. (The page saves on pagehide, which
// needs no frame.)
function frameClock() {
  const request = globalThis.requestAnimationFrame.bind(globalThis);
  globalThis.requestAnimationFrame = (callback) => request((time) => callback(globalThis.__ftHeldAt ?? time));
}
const withFrameClock = { beforeLoad: ({ context }) => context.addInitScript(frameClock) };

// Holds the game's time in the page and in every page the context opens next.
async function holdTheGamesTime(context, page) {
  await page.evaluate(() => {
    globalThis.__ftHeldAt = performance.now();
  });
  await context.addInitScript(() => {
    globalThis.__ftHeldAt = 1;
  });
}

async function intoAFeature(page) {
  const done = await runOnPage(page, INTO_A_FEATURE);
  assert.equal(done.status, 0, done.err);
  assert.ok(FEATURE_STATES.has(await read(page, 'gameState')));
  return { plays: await read(page, 'plays'), bank: await read(page, 'bank') };
}

async function expectTheSameGame(page, was) {
  assert.ok(FEATURE_STATES.has(await read(page, 'gameState')), 'the feature goes on');
  assert.equal(await read(page, 'plays'), was.plays);
  assert.equal(await read(page, 'bank'), was.bank);
  assert.equal(await read(page, 'tally.featuresWon'), '1');
}

describe('a game in progress in the browser', () => {
  let run;
  before(async () => {
    run = await startGameServer();
  });
  after(() => run?.stop());

  it('goes on with the feature after a reload', async () => {
    const { context, page, check } = await openGame(run, 'phone', { hook: true, seed: 3, ...withFrameClock });
    await holdTheGamesTime(context, page);
    const was = await intoAFeature(page);
    await page.reload();
    await whenShown(page, { hook: true });
    await expectTheSameGame(page, was);
    check();
    await context.close();
  });

  it('goes on in a new tab after the tab is closed', async () => {
    const { context, page, url } = await openGame(run, 'phone', { hook: true, seed: 3, ...withFrameClock });
    await holdTheGamesTime(context, page);
    const was = await intoAFeature(page);
    await page.close();
    const again = await context.newPage();
    await again.goto(url);
    await whenShown(again, { hook: true });
    await expectTheSameGame(again, was);
    await context.close();
  });

  it('is not taken by a second tab while the first plays it', async () => {
    const { context, page, url } = await openGame(run, 'phone', { hook: true, seed: 3 });
    await intoAFeature(page);
    const second = await context.newPage();
    await second.goto(url);
    await whenShown(second, { hook: true });
    assert.equal(await read(second, 'gameState'), 'StartScreen');
    const said = await second.evaluate(() => document.getElementById('say-status').textContent);
    assert.match(said, /another tab is playing this game/);
    await context.close();
  });
});
