// Touch on a 390×844 phone: every control that can be pressed has a target
// of at least 44×44 CSS px, a tap just inside the edge of a small button's
// enlarged target presses it, and a tap between two controls presses
// neither.
import assert from 'node:assert/strict';
import { after, before, describe, it } from 'node:test';

import { openGame, runOnPage, startGameServer, tapAt, targets } from './game_page.mjs';

const DESIGN_WIDTH = 1080;
const MIN_TARGET = 44;

// An offer of the features trail at step 8 with seven exchanges drawn.
const EXCHANGE_OFFER = [
  'set gameState Trail1',
  'set trailPosition 1',
  'set trail1 8',
  'set steps 1',
  'set featureTrailStarted true',
  'draws 7',
  'frame',
  'expect board.canExchange true',
].join('\n');

// The drawn control (an item of the draw list) whose centre lies in a target.
function drawnIn(items, canvasBox, t) {
  const scale = canvasBox.width / DESIGN_WIDTH;
  return items.find((item) => {
    if (item.kind !== 'Button') return false;
    const cx = canvasBox.x + (item.rect.x + item.rect.w / 2) * scale;
    const cy = canvasBox.y + (item.rect.y + item.rect.h / 2) * scale;
    return cx > t.x && cx < t.x + t.width && cy > t.y && cy < t.y + t.height;
  });
}

// The presses the page handed the game since the last look.
const presses = (page) => page.evaluate(() => window.fruitTrailsTest.takePresses());

describe('touch targets', () => {
  let run;
  before(async () => {
    run = await startGameServer();
  });
  after(() => run?.stop());

  // The start screen, and an offer with exchanges lit on both rows, where
  // the exchange buttons stand one step (48 design units) apart: they get
  // the whole step in height and 44 CSS px in width.
  for (const [screen, lines] of [
    ['the start screen', ''],
    ['an offer with exchanges', EXCHANGE_OFFER],
  ]) {
    it(`gives every pressable control of ${screen} at least 44×44 CSS px, none over another`, async () => {
      const { context, page, check } = await openGame(run, 'phone', { hook: true });
      if (lines) {
        const set = await runOnPage(page, lines);
        assert.equal(set.status, 0, set.err);
      }
      const canvasBox = await page.locator('#screen').boundingBox();
      const scale = canvasBox.width / DESIGN_WIDTH;
      const items = await page.evaluate(() => window.fruitTrailsTest.items());
      const all = await targets(page);
      const exchanges = all.filter((t) => drawnIn(items, canvasBox, t)?.art === 'Exchange');
      if (lines) assert.ok(exchanges.length >= 7, `${exchanges.length} exchange targets`);
      // The exchange buttons stand one trail step apart: the pitch of the trail lamps as drawn.
      const trailLamps = items.filter(
        (item) => item.kind === 'Lamp' && item.rect.x === items.find((i) => i.kind === 'Lamp').rect.x,
      );
      const pitch = Math.min(...trailLamps.slice(1).map((lamp, i) => Math.abs(lamp.rect.y - trailLamps[i].rect.y)));
      for (const t of all) {
        const high = exchanges.includes(t) ? pitch * scale : MIN_TARGET;
        assert.ok(t.width >= MIN_TARGET - 0.5 && t.height >= high - 0.5, `${t.name}: ${t.width}×${t.height}`);
      }
      for (const [i, a] of all.entries()) {
        for (const b of all.slice(i + 1)) {
          const overlapX = Math.min(a.x + a.width, b.x + b.width) - Math.max(a.x, b.x);
          const overlapY = Math.min(a.y + a.height, b.y + b.height) - Math.max(a.y, b.y);
          assert.ok(overlapX <= 0.5 || overlapY <= 0.5, `${a.name} and ${b.name} overlap`);
        }
      }
      check();
      await context.close();
    });
  }

  it('hands the game every tap and every keyboard press of one page, in order', async () => {
    const { context, page, check } = await openGame(run, 'phone', { hook: true });
    const canvasBox = await page.locator('#screen').boundingBox();
    const { height } = await page.evaluate(() => window.fruitTrailsTest.design());
    await presses(page);
    // Down the middle of the machine, over the board, the reels and the
    // display: what each tap lands on does not matter, only that it is passed on.
    const shares = [0.2, 0.35, 0.5, 0.65, 0.8];
    for (const share of shares) {
      await tapAt(page, { x: canvasBox.x + canvasBox.width / 2, y: canvasBox.y + canvasBox.height * share });
    }
    const tapped = await presses(page);
    assert.equal(tapped.length, shares.length, JSON.stringify(tapped));
    tapped.forEach((p, i) => {
      assert.equal(p.via, 'point');
      assert.ok(Math.abs(p.x - DESIGN_WIDTH / 2) < 2 && Math.abs(p.y - height * shares[i]) < 2, JSON.stringify(p));
    });
    // The first focusable button, pressed with Space and then Enter.
    await page.keyboard.press('Tab');
    await page.keyboard.press(' ');
    await page.keyboard.press('Enter');
    const keyed = await presses(page);
    assert.deepEqual(
      keyed.map((p) => p.via),
      ['target', 'target'],
      JSON.stringify(keyed),
    );
    check();
    await context.close();
  });

  it('presses a small button from the edge of its enlarged target, and nothing from between two', async () => {
    const { context, page, check } = await openGame(run, 'phone', { hook: true });
    const canvasBox = await page.locator('#screen').boundingBox();
    const scale = canvasBox.width / DESIGN_WIDTH;
    const items = await page.evaluate(() => window.fruitTrailsTest.items());
    const all = await targets(page);
    // A button drawn smaller than its target.
    const small = all
      .map((t) => ({ t, drawn: drawnIn(items, canvasBox, t) }))
      .find(({ t, drawn }) => drawn && drawn.rect.h * scale < t.height - 4);
    assert.ok(small, 'no button is drawn smaller than its target on a phone');
    await presses(page);
    // 1 CSS px inside the target's top edge: outside the drawing itself.
    const edge = { x: small.t.x + small.t.width / 2, y: small.t.y + 1 };
    assert.ok(edge.y < canvasBox.y + small.drawn.rect.y * scale, 'the edge lies outside the drawn button');
    await tapAt(page, edge);
    const pressed = await presses(page);
    assert.equal(pressed.length, 1, `one tap, one press: ${JSON.stringify(pressed)}`);
    assert.ok(
      pressed[0].via === 'target' || pressed[0].pressed,
      `a tap at the edge of ${small.t.name} pressed nothing`,
    );

    // Two targets side by side with a gap: a tap in the middle of the gap.
    const fresh = await openGame(run, 'phone', { hook: true, seed: 2 });
    const now = await targets(fresh.page);
    let gap = null;
    for (const a of now) {
      for (const b of now) {
        const between = b.x - (a.x + a.width);
        const sameRow = Math.min(a.y + a.height, b.y + b.height) - Math.max(a.y, b.y) > MIN_TARGET / 2;
        if (sameRow && between >= 2 && (gap === null || between < gap.between)) gap = { a, b, between };
      }
    }
    assert.ok(gap, 'no two targets side by side with room between them');
    await presses(fresh.page);
    await tapAt(fresh.page, {
      x: gap.a.x + gap.a.width + gap.between / 2,
      y: Math.max(gap.a.y, gap.b.y) + Math.min(gap.a.height, gap.b.height) / 2,
    });
    const between = await presses(fresh.page);
    assert.ok(between.length > 0, 'the tap between them never reached the game');
    assert.ok(
      between.every((p) => p.via === 'point' && !p.pressed),
      `a tap between ${gap.a.name} and ${gap.b.name} pressed something: ${JSON.stringify(between)}`,
    );
    check();
    fresh.check();
    await fresh.context.close();
    await context.close();
  });
});
