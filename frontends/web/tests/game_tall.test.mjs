// A tall phone's screen used to the full: on a 390×844 phone the view places
// the machine in a taller design and the page sizes the canvas from it, so
// the machine fills the safe area (with and without a notch's insets); a
// tablet keeps the 9:16 machine; Start is drawn, targeted and tapped at its
// new place; turning the phone round places it anew. And the hint line that
// the settings panel turns off stays off across a reload.
import assert from 'node:assert/strict';
import { after, before, describe, it } from 'node:test';

import { decodePng } from './png.mjs';
import {
  canvasOf,
  centre,
  openGame,
  read,
  setInsets,
  startGameServer,
  tapAt,
  target,
  targets,
  whenShown,
} from './game_page.mjs';

const LEAST_FILL = 0.9;
// A notched phone's insets, in CSS px: the status bar over the top, the home bar under the bottom.
const NOTCH = { top: 47, bottom: 34, left: 0, right: 0 };

const design = (page) => page.evaluate(() => window.fruitTrailsTest.design());
const items = (page) => page.evaluate(() => window.fruitTrailsTest.items());
const frame = (page) =>
  page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));

// How much of the safe area the canvas takes, each way; it must lie inside it.
function fill(canvas, viewport, insets) {
  const safe = {
    x: insets.left,
    y: insets.top,
    width: viewport.width - insets.left - insets.right,
    height: viewport.height - insets.top - insets.bottom,
  };
  assert.ok(
    canvas.x >= safe.x - 0.5 && canvas.y >= safe.y - 0.5,
    `${JSON.stringify(canvas)} inside ${JSON.stringify(safe)}`,
  );
  assert.ok(
    canvas.x + canvas.width <= safe.x + safe.width + 0.5 && canvas.y + canvas.height <= safe.y + safe.height + 0.5,
    `${JSON.stringify(canvas)} inside ${JSON.stringify(safe)}`,
  );
  return { width: canvas.width / safe.width, height: canvas.height / safe.height };
}

// The canvas has the design's shape and a pixel for every device pixel.
function assertShapedLike(canvas, d) {
  assert.ok(
    Math.abs(canvas.width / canvas.height - d.width / d.height) < 0.01,
    `${JSON.stringify(canvas)} for ${JSON.stringify(d)}`,
  );
  assert.ok(Math.abs(canvas.pixels - canvas.width * canvas.ratio) <= canvas.ratio, 'sharp');
}

// The machine's own parts reach down the whole design: the lowest button
// stands in its last tenth, so no band of empty cabinet is left.
function assertMachineFills(list, d) {
  const buttons = list.filter((i) => i.kind === 'Button');
  const bottom = Math.max(...buttons.map((b) => b.rect.y + b.rect.h));
  assert.ok(bottom >= d.height * LEAST_FILL, `the lowest button ends at ${bottom} of ${d.height}`);
}

// The drawn Start button: the button item under Start's focusable target.
async function drawnStart(page) {
  const canvas = await canvasOf(page);
  const scale = canvas.width / 1080;
  const t = centre(await target(page, /^start$/i));
  const drawn = (await items(page)).find(
    (i) =>
      i.kind === 'Button' &&
      t.x > canvas.x + i.rect.x * scale &&
      t.x < canvas.x + (i.rect.x + i.rect.w) * scale &&
      t.y > canvas.y + i.rect.y * scale &&
      t.y < canvas.y + (i.rect.y + i.rect.h) * scale,
  );
  assert.ok(drawn, 'no button is drawn under Start\u2019s target');
  return {
    rect: drawn.rect,
    onPage: {
      x: canvas.x + (drawn.rect.x + drawn.rect.w / 2) * scale,
      y: canvas.y + (drawn.rect.y + drawn.rect.h / 2) * scale,
    },
  };
}

describe('a tall phone', () => {
  let run;
  before(async () => {
    run = await startGameServer();
  });
  after(() => run?.stop());

  it('fills 390×844 inside the safe areas, with and without a notch, and a tablet keeps 9:16', async (t) => {
    const { context, page, check } = await openGame(run, 'phone', { hook: true });
    const viewport = page.viewportSize();
    for (const [name, insets] of [
      ['no insets', { top: 0, bottom: 0, left: 0, right: 0 }],
      ['a notch', NOTCH],
    ]) {
      await setInsets(page, insets);
      await frame(page);
      const d = await design(page);
      assert.ok(d.height > 1920, `${name}: a design of ${d.height} for a tall screen`);
      const canvas = await canvasOf(page);
      assertShapedLike(canvas, d);
      const filled = fill(canvas, viewport, insets);
      t.diagnostic(
        `390x844 with ${name}: design 1080x${d.height.toFixed(1)}, canvas ${canvas.width}x${canvas.height} CSS px, ` +
          `fills ${(filled.width * 100).toFixed(1)} % of the safe width and ${(filled.height * 100).toFixed(1)} % of its height`,
      );
      assert.ok(filled.width >= LEAST_FILL && filled.height >= LEAST_FILL, `${name}: ${JSON.stringify(filled)}`);
      assertMachineFills(await items(page), d);
    }
    check();
    await context.close();

    for (const device of ['tablet']) {
      const tablet = await openGame(run, device, { hook: true });
      const d = await design(tablet.page);
      assert.equal(d.height, 1920, `${device} keeps the 9:16 design`);
      const canvas = await canvasOf(tablet.page);
      assertShapedLike(canvas, d);
      const filled = fill(canvas, tablet.page.viewportSize(), { top: 0, bottom: 0, left: 0, right: 0 });
      t.diagnostic(
        `${device}: canvas ${canvas.width}x${canvas.height} CSS px, fills ${(filled.width * 100).toFixed(1)} % ` +
          `of the width and ${(filled.height * 100).toFixed(1)} % of the height`,
      );
      assert.ok(Math.max(filled.width, filled.height) > 0.995, 'as large as fits');
      tablet.check();
      await tablet.context.close();
    }
  });

  it('draws, targets and takes Start at its new place, and places the machine anew when the phone turns', async () => {
    const tablet = await openGame(run, 'tablet', { hook: true });
    const standard = await drawnStart(tablet.page);
    await tablet.context.close();

    const { context, page, check } = await openGame(run, 'phone', { hook: true });
    const start = await drawnStart(page);
    assert.ok(
      start.rect.y > standard.rect.y + 50,
      `Start at ${start.rect.y} on the phone, ${standard.rect.y} on the tablet`,
    );
    // Turned on its side the screen is wide: the machine side by side; and back.
    const before = await design(page);
    await page.setViewportSize({ width: 844, height: 390 });
    await frame(page);
    const wide = await design(page);
    assert.ok(wide.landscape, 'side by side');
    assert.ok(wide.placement > before.placement, 'placed anew');
    assertShapedLike(await canvasOf(page), wide);
    await page.setViewportSize({ width: 390, height: 844 });
    await frame(page);
    const tall = await design(page);
    assert.equal(tall.height, before.height);
    const canvas = await canvasOf(page);
    assertShapedLike(canvas, tall);
    // The cabinet is painted to the canvas's foot, not left from the wide machine.
    const shot = decodePng(await page.screenshot());
    const ratio = shot.width / 390;
    const foot = shot.at((canvas.x + 8) * ratio, (canvas.y + canvas.height - 2) * ratio);
    assert.ok(foot[0] + foot[1] + foot[2] > 0, `the foot of the canvas is black: ${foot}`);
    // Every focusable button stands over the canvas; a tap on the drawn Start starts.
    for (const b of await targets(page)) {
      assert.ok(b.y >= canvas.y - 0.5 && b.y + b.height <= canvas.y + canvas.height + 0.5, `${b.name} off the canvas`);
    }
    const again = await drawnStart(page);
    assert.deepEqual(again.rect, start.rect);
    assert.equal(await read(page, 'gameState'), 'StartScreen');
    await tapAt(page, again.onPage);
    assert.equal(await read(page, 'gameState'), 'Spinning');
    check();
    await context.close();
  });

  it('keeps the recall\u2019s button under the credits card, clear of its buttons', async () => {
    const { context, page, check } = await openGame(run, 'phone', { hook: true });
    await page.evaluate(() => window.fruitTrailsTest.run('press ShowCredits'));
    const all = await targets(page);
    const recall = all.find((b) => /^recent games$/i.test(b.name));
    assert.ok(recall, all.map((b) => b.name).join(', '));
    const card = (await items(page)).filter((i) => i.kind === 'Card');
    assert.ok(card.length > 0, 'the credits card is drawn');
    for (const b of all) {
      if (b === recall) continue;
      const overlapX = Math.min(b.x + b.width, recall.x + recall.width) - Math.max(b.x, recall.x);
      const overlapY = Math.min(b.y + b.height, recall.y + recall.height) - Math.max(b.y, recall.y);
      assert.ok(overlapX <= 0.5 || overlapY <= 0.5, `${b.name} and ${recall.name} overlap`);
    }
    check();
    await context.close();
  });
});

describe('the hint line', () => {
  let run;
  before(async () => {
    run = await startGameServer();
  });
  after(() => run?.stop());

  // The hint's text item, and how many of its pixels show its bright ink.
  async function hintShown(page) {
    const hint = (await items(page)).find((i) => i.kind === 'Text' && /^PRESS START/.test(i.text ?? ''));
    const canvas = await canvasOf(page);
    const shot = decodePng(await page.screenshot());
    const ratio = shot.width / page.viewportSize().width,
      scale = canvas.width / 1080;
    return { hint, shot, ratio, scale, canvas };
  }
  function inkIn({ shot, ratio, scale, canvas }, rect) {
    let ink = 0;
    for (let y = rect.y; y < rect.y + rect.h; y += 2) {
      for (let x = rect.x; x < rect.x + rect.w; x += 2) {
        const [r, g] = shot.at((canvas.x + x * scale) * ratio, (canvas.y + y * scale) * ratio);
        if (r > 200 && g > 150) ink++;
      }
    }
    return ink;
  }

  it('goes off from the settings panel, stays off after a reload, and comes back', async () => {
    const { context, page, check, url } = await openGame(run, 'phone', { hook: true });
    const on = await hintShown(page);
    assert.ok(on.hint, 'the start screen shows its hint');
    const line = on.hint.rect;
    assert.ok(inkIn(on, line) > 20, 'the hint\u2019s letters show on the screen');
    const toggle = async () => {
      await tapAt(page, centre(await target(page, /^sound settings$/i)));
      await tapAt(page, centre(await target(page, /^hints on or off$/i)));
      await tapAt(page, centre(await target(page, /^close the sound settings$/i)));
      await frame(page);
    };
    await toggle();
    const off = await hintShown(page);
    assert.equal(off.hint, undefined, 'no hint in the draw list');
    assert.equal(inkIn(off, line), 0, 'no hint on the screen');
    assert.equal(await page.evaluate(() => localStorage.getItem('fruit-trails/v1/HideHints')), '1');
    await page.goto(url);
    await whenShown(page, { hook: true });
    await frame(page);
    const reloaded = await hintShown(page);
    assert.equal(reloaded.hint, undefined, 'the hint stays off after a reload');
    assert.equal(inkIn(reloaded, line), 0);
    await toggle();
    const back = await hintShown(page);
    assert.ok(back.hint && inkIn(back, line) > 20, 'turned on again, the hint shows');
    check();
    await context.close();
  });
});
