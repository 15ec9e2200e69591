// The view's own panels in the page: the result card at game over, after
// the advert, closed by a key that goes no further; the recall of the games
// played, opened by R.
import assert from 'node:assert/strict';
import { after, before, describe, it } from 'node:test';

import { openGame, read, readUntil, runOnPage, startGameServer, texts, waitForText } from './game_page.mjs';

describe('the result card and the recall in the browser', () => {
  let run;
  before(async () => {
    run = await startGameServer();
  });
  after(() => run?.stop());

  it('shows the game just ended once the advert is closed, and keeps it in the recall', async () => {
    const { context, page, check } = await openGame(run, 'phone', { hook: true, seed: 3 });
    // The game ends in the page's own next frame, as a player's would.
    const set = await runOnPage(
      page,
      'press SpinReels\nuntil gameState Idle 2000\nset bank 61\nset gameState GoToGameOver',
    );
    assert.equal(set.status, 0, set.err);
    await readUntil(page, 'gameState', (s) => s === 'GameOver');
    assert.ok(!(await texts(page)).includes('THIS GAME'), 'the card waits while the advert shows');
    await page.keyboard.press('Escape');
    await waitForText(page, 'THIS GAME');
    assert.ok((await texts(page)).includes('\u00a361'));
    // Start would begin a new game; on the card it only closes the card.
    await page.keyboard.press('Space');
    assert.ok(!(await texts(page)).includes('THIS GAME'));
    assert.equal(await read(page, 'gameState'), 'GameOver');
    await page.keyboard.press('r');
    await waitForText(page, 'RECENT GAMES');
    assert.ok((await texts(page)).includes('\u00a361'), 'the finished game is in the recall');
    await page.keyboard.press('Escape');
    assert.ok(!(await texts(page)).includes('RECENT GAMES'));
    check();
    await context.close();
  });
});
