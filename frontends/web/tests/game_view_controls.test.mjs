// The view's own controls on a phone: the sound settings set by touch and
// kept, the phone's pulses and the setting that stops them, and reduced motion, which slows the start screen's lamp chase to at
// most two pictures a second while the reels still run at full pace.
import assert from 'node:assert/strict';
import { after, before, describe, it } from 'node:test';

import { centre, openGame, read, runOnPage, startGameServer, tapAt, target, targets, whenShown } from './game_page.mjs';

// Counts the animation frames in which anything was painted on the page's
// canvas (the painter paints only where a picture differs from the last).
function countPaints() {
  globalThis.__ftPaints = 0;
  let frame = 0,
    paintedIn = -1;
  const request = globalThis.requestAnimationFrame.bind(globalThis);
  globalThis.requestAnimationFrame = (callback) =>
    request((time) => {
      frame++;
      callback(time);
    });
  const original = CanvasRenderingContext2D.prototype.drawImage;
  CanvasRenderingContext2D.prototype.drawImage = function counted(...args) {
    if (this.canvas.id === 'screen' && paintedIn !== frame) {
      paintedIn = frame;
      globalThis.__ftPaints++;
    }
    return original.apply(this, args);
  };
}

// Keeps the pulses the page asks the phone for instead of giving them.
function watchPulses() {
  globalThis.__ftPulses = [];
  Object.defineProperty(Navigator.prototype, 'vibrate', {
    configurable: true,
    value: (ms) => globalThis.__ftPulses.push(ms) > 0,
  });
}

// The pictures painted over the next `frames` animation frames, and the
// seconds they took (the game's own time runs no faster).
function paintsOver(page, frames) {
  return page.evaluate(async (n) => {
    globalThis.__ftPaints = 0;
    const from = performance.now();
    for (let i = 0; i < n; i++) await new Promise(requestAnimationFrame);
    return { paints: globalThis.__ftPaints, seconds: (performance.now() - from) / 1000 };
  }, frames);
}

describe('the view\u2019s own controls', () => {
  let run;
  before(async () => {
    run = await startGameServer();
  });
  after(() => run?.stop());

  it('sets the sound by touch and keeps it across a reload', async () => {
    const { context, page, check, url } = await openGame(run, 'phone', { hook: true });
    await tapAt(page, centre(await target(page, /^sound settings$/i)));
    // Only the panel's own buttons can be pressed while it shows.
    const names = (await targets(page)).map((t) => t.name);
    for (const wanted of [/^sound is on/i, /^quieter$/i, /^louder$/i, /^close the sound settings$/i]) {
      assert.ok(
        names.some((n) => wanted.test(n)),
        `${wanted} among ${names.join(', ')}`,
      );
    }
    assert.ok(!names.some((n) => /^start$/i.test(n)), names.join(', '));
    await tapAt(page, centre(await target(page, /^quieter$/i)));
    await tapAt(page, centre(await target(page, /^quieter$/i)));
    await tapAt(page, centre(await target(page, /^sound is on/i)));
    const stored = () =>
      page.evaluate(() => [
        localStorage.getItem('fruit-trails/v1/Volume'),
        localStorage.getItem('fruit-trails/v1/Muted'),
      ]);
    assert.deepEqual(await stored(), ['60', '1']);
    // While the panel shows, no press reaches the machine.
    assert.equal(await read(page, 'gameState'), 'StartScreen');
    await tapAt(page, centre(await target(page, /^close the sound settings$/i)));
    await page.goto(url);
    await whenShown(page, { hook: true });
    await tapAt(page, centre(await target(page, /^sound settings$/i)));
    assert.ok(
      (await targets(page)).some((t) => /^sound is off/i.test(t.name)),
      'the sound stays off',
    );
    assert.deepEqual(await stored(), ['60', '1']);
    check();
    await context.close();
  });

  it('gives a pulse when the jackpot starts, and none once vibration is set off', async () => {
    const { context, page, check } = await openGame(run, 'phone', {
      hook: true,
      beforeLoad: ({ page: opened }) => opened.addInitScript(watchPulses),
    });
    const pulses = () => page.evaluate(() => globalThis.__ftPulses.splice(0));
    // The game's state set, then a step of the page's own clock.
    const enter = async (state) => {
      assert.equal((await runOnPage(page, `set gameState ${state}`)).status, 0);
      await page.evaluate(() => window.fruitTrailsTest.step(1));
    };
    await enter('StartScreen');
    assert.deepEqual(await pulses(), []);
    await enter('JackpotAnim');
    const given = await pulses();
    assert.equal(given.length, 1, JSON.stringify(given));
    assert.ok(given[0] > 0);
    await enter('StartScreen');
    await tapAt(page, centre(await target(page, /^sound settings$/i)));
    await tapAt(page, centre(await target(page, /^vibration on or off$/i)));
    assert.equal(await page.evaluate(() => localStorage.getItem('fruit-trails/v1/NoVibration')), '1');
    await tapAt(page, centre(await target(page, /^close the sound settings$/i)));
    await enter('JackpotAnim');
    assert.deepEqual(await pulses(), [], 'vibration is off');
    check();
    await context.close();
  });

  it('slows the start screen\u2019s chase with reduced motion, and not the reels', async () => {
    const calm = await openGame(run, 'phone', {
      hook: true,
      beforeLoad: async ({ page }) => {
        await page.emulateMedia({ reducedMotion: 'reduce' });
        await page.addInitScript(countPaints);
      },
    });
    const lively = await openGame(run, 'phone', {
      beforeLoad: async ({ page }) => page.addInitScript(countPaints),
    });
    // The chase climbs ten steps a second; held to half-second pictures it
    // shows at most two a second.
    const calmly = await paintsOver(calm.page, 120);
    assert.ok(calmly.paints <= calmly.seconds * 2 + 2, `${calmly.paints} pictures in ${calmly.seconds} s`);
    const livelily = await paintsOver(lively.page, 120);
    assert.ok(livelily.paints >= 10, `${livelily.paints} pictures in 120 frames without reduced motion`);
    // The spinning reels are no decoration: nearly every frame is shown.
    await tapAt(calm.page, centre(await target(calm.page, /^start$/i)));
    const spinning = await paintsOver(calm.page, 10);
    assert.ok(spinning.paints >= 6, `${spinning.paints} pictures in 10 frames of spinning reels`);
    assert.equal(await read(calm.page, 'gameState'), 'Spinning');
    calm.check();
    lively.check();
    await calm.context.close();
    await lively.context.close();
  });
});
