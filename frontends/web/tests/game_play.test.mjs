// Playing the built game on a phone and on a tablet both ways up: the
// machine fits the screen, Start is tapped where it shows, the reels run
// and stop, and the page's live region says what the game's own names hold.
import assert from 'node:assert/strict';
import { after, before, describe, it } from 'node:test';

import { decodePng } from './png.mjs';
import { centre, openGame, read, readUntil, runOnPage, spoken, startGameServer, tapAt, target } from './game_page.mjs';

const DESIGN_WIDTH = 1080;

// Where a rectangle of the design shows on the page, in CSS pixels.
function onPage(canvasBox, rect, designWidth = DESIGN_WIDTH) {
  const scale = canvasBox.width / designWidth;
  return {
    x: canvasBox.x + rect.x * scale,
    y: canvasBox.y + rect.y * scale,
    width: rect.w * scale,
    height: rect.h * scale,
  };
}

// The channel (0 red, 1 green, 2 blue) that stands well above the other
// two, or null for a colour without one.
function dominant([r, g, b]) {
  const channels = [r, g, b];
  const top = Math.max(...channels);
  const index = channels.indexOf(top);
  const rest = channels.filter((_, i) => i !== index);
  return top >= 60 && rest.every((v) => top - v >= top * 0.35) ? index : null;
}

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
      // In the shape of the design the view chose for this screen (portrait),
      // whole, centred, and a canvas pixel for every device pixel.
      const design = await page.evaluate(() => window.fruitTrailsTest.design());
      assert.ok(
        Math.abs(canvas.width / canvas.height - design.width / design.height) < 0.01,
        JSON.stringify({ canvas, design }),
      );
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

  // The canvas's message line is the view's (native tests read it); the
  // page's words for it say the same.
  it("names a feature just collected in the page's words for the message line", async () => {
    const { context, page, check } = await openGame(run, 'phone', { hook: true });
    // The features trail offered at Skill Shot's step, painted while offered.
    const offer = await runOnPage(
      page,
      ['set trail1 13', 'set trailPosition 1', 'set steps 1', 'set featureTrailStarted true', 'set gameState Trail1']
        .concat(['frames 40', 'expect reel.lcdText.text "GAMBLE HI OR LO"'])
        .join('\n'),
    );
    assert.equal(offer.status, 0, offer.err);
    assert.equal((await spoken(page)).message, 'GAMBLE HI OR LO');

    // Collected: the game's display still holds the offer's words.
    const collect = await runOnPage(
      page,
      [
        'press CollectTrail',
        'frames 2',
        'expect gameState SkillShot',
        'expect reel.lcdText.text "GAMBLE HI OR LO"',
      ].join('\n'),
    );
    assert.equal(collect.status, 0, collect.err);
    assert.equal((await spoken(page)).message, 'SKILL SHOT');
    check();
    await context.close();
  });

  for (const device of ['phone', 'tabletLandscape']) {
    it(`paints the draw list on a ${device}: each lamp shows in its own colour`, async () => {
      const { context, page, check } = await openGame(run, device, { hook: true });
      // The three trails lit to step 8 while a trail is picked: lit and unlit
      // lamps stand still; read the list and the screen at once.
      const set = await runOnPage(
        page,
        ['set trail1 8', 'set trail2 8', 'set trail3 8', 'set gameState PickATrail', 'frame'].join('\n'),
      );
      assert.equal(set.status, 0, set.err);
      const canvasBox = await page.locator('#screen').boundingBox();
      // Side by side on a landscape tablet, the design is twice as wide.
      const { width: designWidth } = await page.evaluate(() => window.fruitTrailsTest.design());
      const [items, shot] = await Promise.all([
        page.evaluate(() => window.fruitTrailsTest.items()),
        page.screenshot().then(decodePng),
      ]);
      const ratio = shot.width / page.viewportSize().width;
      // Lamps of a clear colour (one channel well above the others); looked
      // at low on the left, clear of the caption in the middle and the shine
      // at the top.
      const lamps = items.filter((item) => item.kind === 'Lamp' && dominant(item.color) !== null);
      assert.ok(lamps.length >= 10, `${lamps.length} coloured lamps in the draw list`);
      const wrong = [];
      for (const lamp of lamps) {
        const place = onPage(
          canvasBox,
          { x: lamp.rect.x + lamp.rect.w * 0.12, y: lamp.rect.y + lamp.rect.h * 0.7, w: 0, h: 0 },
          designWidth,
        );
        const seen = shot.at(place.x * ratio, place.y * ratio);
        if (dominant(seen) !== dominant(lamp.color)) wrong.push(`lamp ${lamp.id} ${lamp.color} shows ${seen}`);
      }
      assert.deepEqual(wrong, []);
      check();
      await context.close();
    });
  }
});
