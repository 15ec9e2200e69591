// Playing the built game on a phone and on a tablet both ways up: the
// machine fits the screen, Start is tapped where it shows, the reels run
// and stop, and the page's live region says what the game's own names hold.
import assert from 'node:assert/strict';
import { after, before, describe, it } from 'node:test';

import { decodePng } from './png.mjs';
import { centre, openGame, read, readUntil, spoken, startGameServer, tapAt, target } from './game_page.mjs';

const DESIGN = { width: 1080, height: 1920 };

// Where a rectangle of the design shows on the page, in CSS pixels.
function onPage(canvasBox, rect) {
  const scale = canvasBox.width / DESIGN.width;
  return { x: canvasBox.x + rect.x * scale, y: canvasBox.y + rect.y * scale, width: rect.w * scale, height: rect.h * scale };
}

const distance = (a, b) => Math.max(...a.slice(0, 3).map((v, i) => Math.abs(v - b[i])));

describe('playing the web game', () => {
  let run;
  before(async () => {
    run = await startGameServer();
  });
  after(() => run?.stop());

  for (const device of ['phone', 'tablet', 'tabletLandscape']) {
    it(`on a ${device}: the machine fits, and a tap on Start plays one spin`, async () => {
      const { context, page, check } = await openGame(run, device, { hook: true });
      const viewport = page.viewportSize();
      const canvas = await page.evaluate(() => {
        const c = document.getElementById('screen');
        const r = c.getBoundingClientRect();
        return { x: r.x, y: r.y, width: r.width, height: r.height, pixels: c.width, ratio: devicePixelRatio };
      });
      // Portrait, whole, centred, and a canvas pixel for every device pixel.
      assert.ok(Math.abs(canvas.width / canvas.height - DESIGN.width / DESIGN.height) < 0.01, JSON.stringify(canvas));
      assert.ok(canvas.x >= 0 && canvas.y >= 0, JSON.stringify(canvas));
      assert.ok(canvas.x + canvas.width <= viewport.width + 0.5 && canvas.y + canvas.height <= viewport.height + 0.5);
      assert.ok(Math.abs(canvas.x + canvas.width / 2 - viewport.width / 2) <= 1, 'centred across');
      assert.ok(canvas.width >= viewport.width - 1 || canvas.height >= viewport.height - 1, 'as large as fits');
      assert.ok(Math.abs(canvas.pixels - canvas.width * canvas.ratio) <= canvas.ratio, 'sharp');

      assert.equal(await read(page, 'gameState'), 'StartScreen');
      const plays = Number(await read(page, 'plays'));
      await tapAt(page, centre(await target(page, /^start/i)));
      assert.equal(await read(page, 'gameState'), 'Spinning', 'the press shows at once');
      await readUntil(page, 'gameState', (state) => state !== 'Spinning');
      assert.equal(Number(await read(page, 'plays')), plays - 1, 'one tap, one play');

      const said = await spoken(page);
      assert.equal(said.plays, await read(page, 'game.playsText.text'));
      assert.equal(said.message, await read(page, 'reel.lcdText.text'));
      assert.match(said.plays, new RegExp(`\\b${plays - 1}\\b`));
      check();
      await context.close();
    });
  }

  it('paints the draw list: colours on screen are the colours of its items', async () => {
    const { context, page, check } = await openGame(run, 'phone', { hook: true });
    // Let the start screen settle, then hold it still while it is read.
    await page.evaluate(() => window.fruitTrailsTest.run('frames 5'));
    const canvasBox = await page.locator('#screen').boundingBox();
    const [items, shot] = await Promise.all([
      page.evaluate(() => window.fruitTrailsTest.items()),
      page.screenshot({ animations: 'disabled' }).then(decodePng),
    ]);
    const ratio = shot.width / page.viewportSize().width;
    // Solid cells the view fills with one colour and draws nothing over.
    const solid = items.filter((item) => item.kind === 'Highlight' && item.color[3] === 255 && item.rect.w > 8);
    assert.ok(solid.length > 0, `no solid items among ${[...new Set(items.map((i) => i.kind))].join(' ')}`);
    for (const item of solid) {
      const box = onPage(canvasBox, item.rect);
      const seen = shot.at(centre(box).x * ratio, centre(box).y * ratio);
      assert.ok(distance(seen, item.color) <= 24, `${item.kind} ${item.id}: drawn ${item.color}, seen ${seen}`);
    }
    check();
    await context.close();
  });
});
