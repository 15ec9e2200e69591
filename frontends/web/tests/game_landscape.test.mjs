// The machine side by side on a screen wider than tall: on landscape tablets
// (1180×820, 1366×1024) the canvas fills the safe area with letters of 11 CSS
// px or more and every target a fingertip; on an 844×390 phone with no insets
// it shows too, and a tap on its Start spins; with a notch's insets either
// side the phone asks to be turned upright over a paused, silent game, and
// turned back the game goes on.
import assert from 'node:assert/strict';
import { after, before, describe, it } from 'node:test';

import { canvasOf, centre, openGame, read, setInsets, startGameServer, tapAt, target, targets } from './game_page.mjs';

const LEAST_FILL = 0.8;
const LEAST_TEXT_PX = 11;
const LEAST_TARGET_PX = 44;
const TURN = 'TURN YOUR PHONE UPRIGHT TO PLAY';
const NONE = { top: 0, bottom: 0, left: 0, right: 0 };
// A notched phone on its side: the notch on one side, the rounded corners
// on the other, the home bar under the bottom.
const NOTCH = { top: 0, bottom: 21, left: 47, right: 47 };

const design = (page) => page.evaluate(() => window.fruitTrailsTest.design());
const items = (page) => page.evaluate(() => window.fruitTrailsTest.items());
const frames = (page, n) =>
  page.evaluate(
    (count) =>
      new Promise((resolve) => {
        let left = count;
        const next = () => (--left <= 0 ? resolve() : requestAnimationFrame(next));
        requestAnimationFrame(next);
      }),
    n,
  );

// Keeps every audio context the page makes, to read its state.
function keepAudioContexts() {
  globalThis.__ftAudio = [];
  const Made = window.AudioContext;
  window.AudioContext = class extends Made {
    constructor(...options) {
      super(...options);
      globalThis.__ftAudio.push(this);
    }
  };
}
const audioStates = (page) => page.evaluate(() => globalThis.__ftAudio.map((c) => c.state));

// The canvas against the safe area: the share of it the machine covers.
function filled(canvas, viewport, insets) {
  const safe = {
    width: viewport.width - insets.left - insets.right,
    height: viewport.height - insets.top - insets.bottom,
  };
  assert.ok(canvas.x >= insets.left - 0.5 && canvas.y >= insets.top - 0.5, 'inside the safe area');
  assert.ok(canvas.width <= safe.width + 0.5 && canvas.height <= safe.height + 0.5, 'inside the safe area');
  return (canvas.width * canvas.height) / (safe.width * safe.height);
}

// What a player reads and presses on the side-by-side machine, in CSS px.
async function measure(page) {
  const d = await design(page);
  const canvas = await canvasOf(page);
  const scale = canvas.width / d.width;
  const list = await items(page);
  const texts = list.filter((i) => i.kind === 'Text' && i.text);
  const leastText = Math.min(...texts.map((i) => i.fontSize * scale));
  const shown = await targets(page);
  return { d, canvas, scale, list, leastText, shown };
}

describe('a screen wider than tall', () => {
  let run;
  before(async () => {
    run = await startGameServer();
  });
  after(() => run?.stop());

  for (const [name, viewport] of [
    ['1180×820', { width: 1180, height: 820 }],
    ['1366×1024', { width: 1366, height: 1024 }],
  ]) {
    it(`shows the machine side by side on a ${name} tablet, filled, readable and pressable`, async (t) => {
      const { context, page, check } = await openGame(run, 'tabletLandscape', {
        hook: true,
        contextOptions: { viewport },
      });
      const m = await measure(page);
      assert.ok(m.d.landscape && !m.d.asksUpright, JSON.stringify(m.d));
      const fill = filled(m.canvas, viewport, NONE);
      t.diagnostic(
        `${name}: design ${m.d.width}x${m.d.height.toFixed(0)}, fills ${(fill * 100).toFixed(1)} % of the screen, ` +
          `least text ${m.leastText.toFixed(1)} CSS px`,
      );
      assert.ok(fill >= LEAST_FILL, `fills ${fill}`);
      assert.ok(m.leastText >= LEAST_TEXT_PX, `least text ${m.leastText}`);
      assert.ok(m.shown.length > 3, 'targets over the machine');
      for (const b of m.shown) {
        assert.ok(
          b.width >= LEAST_TARGET_PX - 0.5 && b.height >= LEAST_TARGET_PX - 0.5,
          `${b.name}: ${b.width}x${b.height}`,
        );
      }
      // The board stands on the left, the buttons on the right.
      const start = await target(page, /^start$/i);
      assert.ok(start.x > m.canvas.x + m.canvas.width / 2, 'Start in the right column');
      await tapAt(page, centre(start));
      assert.equal(await read(page, 'gameState'), 'Spinning');
      check();
      await context.close();
    });
  }

  it('shows the machine side by side on an 844×390 phone, and a tap on the drawn Start spins', async (t) => {
    const { context, page, check } = await openGame(run, 'phone', {
      hook: true,
      contextOptions: { viewport: { width: 844, height: 390 } },
    });
    await setInsets(page, NONE);
    const m = await measure(page);
    assert.ok(m.d.landscape && !m.d.asksUpright, JSON.stringify(m.d));
    t.diagnostic(`844x390: least text ${m.leastText.toFixed(1)} CSS px`);
    assert.ok(m.leastText >= LEAST_TEXT_PX && m.leastText < 13, `about 12 px: ${m.leastText}`);
    // The drawn Start: the button under its target, tapped at its middle.
    const t0 = centre(await target(page, /^start$/i));
    const drawn = m.list.find(
      (i) =>
        i.kind === 'Button' &&
        t0.x > m.canvas.x + i.rect.x * m.scale &&
        t0.x < m.canvas.x + (i.rect.x + i.rect.w) * m.scale &&
        t0.y > m.canvas.y + i.rect.y * m.scale &&
        t0.y < m.canvas.y + (i.rect.y + i.rect.h) * m.scale,
    );
    assert.ok(drawn, 'Start is drawn under its target');
    assert.ok(drawn.rect.x >= 1080, 'in the right column');
    await tapAt(page, {
      x: m.canvas.x + (drawn.rect.x + drawn.rect.w / 2) * m.scale,
      y: m.canvas.y + (drawn.rect.y + drawn.rect.h / 2) * m.scale,
    });
    assert.equal(await read(page, 'gameState'), 'Spinning');
    check();
    await context.close();
  });

  it('keeps the sound still under the card, and lets it out again when turned back', async () => {
    const { context, page, check } = await openGame(run, 'phone', {
      hook: true,
      beforeLoad: ({ page: opened }) => opened.addInitScript(keepAudioContexts),
    });
    // A press lets the sound out; the reels spin with it.
    await tapAt(page, centre(await target(page, /^start$/i)));
    await page.waitForFunction(() => globalThis.__ftAudio.some((c) => c.state === 'running'));
    await page.setViewportSize({ width: 844, height: 390 });
    await setInsets(page, NOTCH);
    await frames(page, 2);
    assert.ok((await design(page)).asksUpright, 'the card shows');
    assert.deepEqual(await audioStates(page), ['suspended']);
    await setInsets(page, NONE);
    await page.setViewportSize({ width: 390, height: 844 });
    await page.waitForFunction(() => globalThis.__ftAudio.every((c) => c.state === 'running'));
    check();
    await context.close();
  });

  it('asks a notched phone on its side to turn upright, paused, and plays on when turned back', async () => {
    const { context, page, check } = await openGame(run, 'phone', { hook: true });
    await page.setViewportSize({ width: 844, height: 390 });
    await setInsets(page, NOTCH);
    await frames(page, 2);
    const d = await design(page);
    const list = await items(page);
    const card = list.some((i) => i.text === TURN);
    assert.equal(card, d.asksUpright);
    if (!d.asksUpright) {
      // The placement fits in what the insets leave: it must be readable.
      const m = await measure(page);
      assert.ok(m.d.landscape && m.leastText >= LEAST_TEXT_PX);
    } else {
      // Paused: no frames run, so the start screen's lamps stand still, and
      // nothing can be pressed.
      const still = JSON.stringify(list);
      await frames(page, 30);
      assert.equal(JSON.stringify(await items(page)), still, 'no frame ran under the card');
      assert.equal((await targets(page)).length, 0, 'nothing to press under the card');
      const canvas = await canvasOf(page);
      await tapAt(page, { x: canvas.x + canvas.width * 0.8, y: canvas.y + canvas.height * 0.9 });
      assert.equal(await read(page, 'gameState'), 'StartScreen');
    }
    // Turned upright the card goes and the game plays on.
    await setInsets(page, { top: 47, bottom: 34, left: 0, right: 0 });
    await page.setViewportSize({ width: 390, height: 844 });
    await frames(page, 2);
    const upright = await design(page);
    assert.ok(!upright.landscape && !upright.asksUpright, JSON.stringify(upright));
    assert.ok(!(await items(page)).some((i) => i.text === TURN), 'the card has gone');
    const before = JSON.stringify(await items(page));
    await frames(page, 30);
    assert.notEqual(JSON.stringify(await items(page)), before, 'the game runs again');
    await tapAt(page, centre(await target(page, /^start$/i)));
    assert.equal(await read(page, 'gameState'), 'Spinning');
    check();
    await context.close();
  });
});
