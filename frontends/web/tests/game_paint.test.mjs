// The painter repaints only the places where a frame differs from the one
// on the canvas; what it leaves must be, pixel for pixel, the frame painted
// whole: while the reels spin and stop, lamps flash and a panel opens, and
// whatever part of the screen is repainted.
import assert from 'node:assert/strict';
import { after, before, describe, it } from 'node:test';

import { centre, openGame, read, startGameServer, tapAt, target } from './game_page.mjs';

describe('painting only what changed', () => {
  let run;
  before(async () => {
    run = await startGameServer();
  });
  after(() => run?.stop());

  it('leaves the same pixels as painting each frame whole', async () => {
    const { context, page, check } = await openGame(run, 'phone', { hook: true });
    const whole = () => page.evaluate(() => window.fruitTrailsTest.pixelsAPaintWholeChanges());
    const moments = [];
    // The start screen's chase, then spins: reels moving, stopping, and
    // the lamps and displays that follow a result.
    for (let frame = 0; frame < 8; frame++) {
      await page.waitForTimeout(70);
      moments.push({ when: `start screen ${frame}`, changed: await whole() });
    }
    for (let spin = 0; spin < 3; spin++) {
      await tapAt(page, centre(await target(page, /^start/i)));
      for (let frame = 0; frame < 12; frame++) {
        await page.waitForTimeout(60);
        moments.push({ when: `spin ${spin}, ${await read(page, 'gameState')} ${frame}`, changed: await whole() });
      }
    }
    // The sound settings panel over the machine, and the machine again.
    await tapAt(page, centre(await target(page, /sound/i)));
    moments.push({ when: 'settings open', changed: await whole() });
    await page.keyboard.press('Escape');
    await page.waitForTimeout(60);
    moments.push({ when: 'settings closed', changed: await whole() });
    assert.deepEqual(
      moments.filter((m) => m.changed !== 0),
      [],
    );
    check();
    await context.close();
  });

  it('repaints any part of a frame as painting it whole does', async () => {
    const { context, page, check } = await openGame(run, 'phone', { hook: true, seed: 7 });
    // Tiles of two sizes, so that their edges cut every item somewhere:
    // curves and soft edges must come out the same cut or whole.
    const tiles = () =>
      page.evaluate(() => [97, 61].flatMap((t) => window.fruitTrailsTest.tilesAPartRepaintChanges(t)));
    const moments = [{ when: 'start screen', differing: await tiles() }];
    await tapAt(page, centre(await target(page, /^start/i)));
    await page.waitForTimeout(200);
    moments.push({ when: 'reels spinning', differing: await tiles() });
    await page.waitForTimeout(4000);
    await tapAt(page, centre(await target(page, /sound/i)));
    const cards = await page.evaluate(
      () => window.fruitTrailsTest.items().filter((item) => item.kind === 'Card').length,
    );
    assert.equal(cards, 1, 'the settings card is shown');
    moments.push({ when: 'settings open', differing: await tiles() });
    assert.deepEqual(
      moments.filter((m) => m.differing.length > 0),
      [],
    );
    check();
    await context.close();
  });

  // A canvas that draws letters keeps caches of their shapes in the
  // browser's collected heap (tens of KB each): the words are drawn on one
  // canvas and copied into the bitmaps kept, so the page keeps one set.
  it('draws the words of every text and mark on one canvas', async () => {
    const { context, page, check } = await openGame(run, 'phone', {
      beforeLoad: ({ page }) =>
        page.addInitScript(() => {
          const lettered = new Set();
          globalThis.__letteredCanvases = lettered;
          const fillText = CanvasRenderingContext2D.prototype.fillText;
          CanvasRenderingContext2D.prototype.fillText = function drawn(...args) {
            lettered.add(this.canvas);
            return fillText.apply(this, args);
          };
        }),
    });
    await tapAt(page, centre(await target(page, /^start/i)));
    await page.waitForTimeout(3500);
    await tapAt(page, centre(await target(page, /sound/i)));
    await page.waitForTimeout(100);
    const lettered = await page.evaluate(() => ({
      canvases: globalThis.__letteredCanvases.size,
      onScreen: globalThis.__letteredCanvases.has(document.getElementById('screen')),
    }));
    assert.deepEqual(lettered, { canvases: 1, onScreen: false });
    check();
    await context.close();
  });

  it('keeps the cabinet in less than half a screen of pixels and puts back the very pixels drawn', async () => {
    const { context, page, check } = await openGame(run, 'phone', { hook: true });
    const backdrop = await page.evaluate(() => window.fruitTrailsTest.backdropChanges(37));
    assert.equal(backdrop.changed, 0);
    assert.ok(
      backdrop.keptBytes < backdrop.drawnBytes / 2,
      `${backdrop.keptBytes} bytes kept of ${backdrop.drawnBytes} drawn`,
    );
    check();
    await context.close();
  });
});
