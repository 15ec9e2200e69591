// How to play on a phone: opened by its own control, read from the page's
// text as a screen reader reads it, turned page by page with NEXT and BACK,
// and closed again, while the game beneath it stays as it was.
import assert from 'node:assert/strict';
import { after, before, describe, it } from 'node:test';

import { centre, openGame, read, startGameServer, tapAt, target, targets } from './game_page.mjs';

// The panel's words as the page holds them for a screen reader.
const panelWords = (page) =>
  page.evaluate(() => [...document.querySelectorAll('#panel-words p')].map((p) => p.textContent));

// A frame of the page's own loop, so that it shows what the last press did.
const nextFrame = (page) => page.evaluate(() => new Promise(requestAnimationFrame));

describe('how to play', () => {
  let run;
  before(async () => {
    run = await startGameServer();
  });
  after(() => run?.stop());

  it('opens by its control, reads its pages to a screen reader and changes nothing of the game', async () => {
    const { context, page, check } = await openGame(run, 'phone', { hook: true });
    assert.deepEqual(await panelWords(page), []);
    const plays = await read(page, 'plays');
    await tapAt(page, centre(await target(page, /^how to play$/i)));
    await nextFrame(page);
    const first = await panelWords(page);
    assert.ok(
      first.some((line) => line.includes(`A game is ${plays} plays`)),
      first.join('\n'),
    );
    // Only the panel's buttons can be pressed while it shows, each a fingertip tall.
    const names = (await targets(page)).map((t) => t.name);
    assert.deepEqual(names.sort(), ['Close how to play', 'Next page', 'Previous page']);
    for (const t of await targets(page)) assert.ok(t.height >= 44, `${t.name} is ${t.height} px tall`);
    // Page by page to the features, whose names and steps the board shows too.
    const feature = await read(page, 'board.trail1_6.text');
    const seen = [...first];
    for (let turns = 0; turns < 10 && !seen.some((l) => l.startsWith(`${feature} (step 6)`)); turns++) {
      await tapAt(page, centre(await target(page, 'Next page')));
      await nextFrame(page);
      seen.push(...(await panelWords(page)));
    }
    assert.ok(
      seen.some((l) => l.startsWith(`${feature} (step 6): `)),
      seen.join('\n'),
    );
    const last = await panelWords(page);
    await tapAt(page, centre(await target(page, 'Previous page')));
    await nextFrame(page);
    const back = await panelWords(page);
    assert.ok(back.length > 0 && back.join('\n') !== last.join('\n'), 'BACK shows the page before');
    assert.equal(await read(page, 'gameState'), 'StartScreen');
    assert.equal(await read(page, 'plays'), plays);
    await tapAt(page, centre(await target(page, 'Close how to play')));
    await nextFrame(page);
    assert.deepEqual(await panelWords(page), []);
    assert.ok((await targets(page)).some((t) => /^start$/i.test(t.name)));
    check();
    await context.close();
  });
});
