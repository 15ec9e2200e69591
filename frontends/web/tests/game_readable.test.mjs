// The machine read on a phone's screenshot, as a player would read it: every
// kind of lamp and button lit is much brighter than the same control unlit,
// a held reel wears its tag in its window, the hint line shows, and no text
// is smaller than 11 CSS px. The screens are the desktop's picture scenes,
// played on the page's own game with the page's clock stopped, so nothing
// flashes between setting a screen up and taking its picture; every place
// looked at is where the page's view says it shows.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import path from 'node:path';
import { after, before, describe, it } from 'node:test';

import { openGame, runOnPage, startGameServer } from './game_page.mjs';
import { decodePng } from './png.mjs';
import { projectRoot } from './sites.mjs';

const DESIGN_WIDTH = 1080;
const SCENES = path.join(projectRoot, 'frontends', 'desktop', 'tests', 'scenes');
// Each screen and the scene that sets it up: a file of the desktop's, or
// lines. The start screen's trails climb on their own; it is taken as the
// chase starts again, every trail at its first step.
const START_OF_CHASE = [
  'expect gameState StartScreen',
  'set trail1 0',
  'set trail2 0',
  'set trail3 0',
  'set board.gameOverTimer 0.99',
  'frame',
  'expect trail1 1',
].join('\n');
const SCREENS = {
  start: START_OF_CHASE,
  trailOffer: 'trail_offer.ft',
  nudgesHeld: 'nudges_held.ft',
  boardLit: 'board_lit.ft',
  offerButtonsLit: 'offer_lit.ft',
};
// Each kind of control, by the layout's names, in the screen that lights it
// and the one that does not.
const KINDS = [
  { kind: 'trail 1 lamps', names: ['Trail1_3', 'Trail1_7'], lit: 'boardLit', unlit: 'start' },
  { kind: 'trail 2 lamps', names: ['Trail2_3', 'Trail2_7'], lit: 'trailOffer', unlit: 'start' },
  { kind: 'trail 3 lamps', names: ['Trail3_3', 'Trail3_7'], lit: 'boardLit', unlit: 'start' },
  { kind: 'symbol lamps', names: ['Cherry2'], lit: 'trailOffer', unlit: 'start' },
  { kind: 'step lamps', names: ['Step1Text'], lit: 'trailOffer', unlit: 'start' },
  { kind: "machine's buttons", names: ['Hold1Button', 'Hold3Button'], lit: 'nudgesHeld', unlit: 'start' },
  { kind: "board's buttons", names: ['HiButton', 'LoButton'], lit: 'offerButtonsLit', unlit: 'start' },
];
const LEAST_RATIO = 2.5;
const LEAST_CSS_PX = 11;

// The brightness of a colour as the eye weighs its channels (Rec. 709 luma
// of the stored values), 0 for black to 1 for white.
const luma = ([r, g, b]) => (0.2126 * r + 0.7152 * g + 0.0722 * b) / 255;

// The device pixels of a screenshot that a rectangle of the design covers.
function* pixelsOf(shot, rect) {
  const s = shot.scale;
  for (let y = Math.ceil(shot.y + rect.y * s); y < shot.y + (rect.y + rect.h) * s; y++) {
    for (let x = Math.ceil(shot.x + rect.x * s); x < shot.x + (rect.x + rect.w) * s; x++) yield [x, y];
  }
}

// The mean luma of a place lit over that of the same place unlit, over the
// pixels that differ between the two pictures.
function litOverUnlit(lit, unlit, rect) {
  let litSum = 0,
    unlitSum = 0;
  for (const [x, y] of pixelsOf(lit, rect)) {
    const a = lit.at(x, y),
      b = unlit.at(x, y);
    if (Math.max(...a.map((v, i) => Math.abs(v - b[i]))) <= 10) continue;
    litSum += luma(a);
    unlitSum += luma(b);
  }
  return unlitSum === 0 ? 0 : litSum / unlitSum;
}

// The share of a place's pixels that are the held tag's amber.
function amber(shot, rect) {
  let n = 0,
    all = 0;
  for (const [x, y] of pixelsOf(shot, rect)) {
    const [r, g, b] = shot.at(x, y);
    n += r > 200 && g > 150 && b < 90 ? 1 : 0;
    all++;
  }
  return n / all;
}

// The share of a place's pixels within a little of a colour.
function inked(shot, rect, [r, g, b]) {
  let n = 0,
    all = 0;
  for (const [x, y] of pixelsOf(shot, rect)) {
    const c = shot.at(x, y);
    n += Math.abs(c[0] - r) + Math.abs(c[1] - g) + Math.abs(c[2] - b) < 60 ? 1 : 0;
    all++;
  }
  return n / all;
}

// A fresh page on a phone with its clock stopped, set up as the scene says;
// its screenshot (with where the canvas lies in it), draw list and the view's
// places of the names asked for.
async function takeScreen(run, scene, names) {
  const { context, page, check } = await openGame(run, 'phone', {
    hook: true,
    beforeLoad: ({ context: c }) => c.clock.install(),
  });
  await page.clock.pauseAt(Date.now() + 60_000);
  const lines = scene.endsWith('.ft') ? readFileSync(path.join(SCENES, scene), 'utf8') : scene;
  const done = await runOnPage(page, lines);
  assert.equal(done.status, 0, `${scene}: ${done.err}`);
  const canvas = await page.locator('#screen').boundingBox();
  const [shot, items, places] = await Promise.all([
    page.screenshot().then(decodePng),
    page.evaluate(() => window.fruitTrailsTest.items()),
    page.evaluate((all) => Object.fromEntries(all.map((n) => [n, window.fruitTrailsTest.place(n)])), names),
  ]);
  const ratio = shot.width / page.viewportSize().width;
  Object.assign(shot, { x: canvas.x * ratio, y: canvas.y * ratio, scale: (canvas.width * ratio) / DESIGN_WIDTH });
  check();
  await context.close();
  return { shot, items, places, cssWidth: canvas.width };
}

const sameRect = (a, b) => ['x', 'y', 'w', 'h'].every((k) => Math.abs(a[k] - b[k]) < 0.5);

describe('reading the machine on a phone', () => {
  const names = [...KINDS.flatMap((k) => k.names), 'HintLine', 'HeldTag1', 'HeldTag2', 'HeldTag3'];
  const screens = {};
  let run;
  before(async () => {
    run = await startGameServer();
    for (const [screen, scene] of Object.entries(SCREENS)) screens[screen] = await takeScreen(run, scene, names);
  });
  after(() => run?.stop());

  it(`shows every kind of lamp and button at least ${LEAST_RATIO} times as bright lit as unlit`, (t) => {
    const weak = [];
    for (const { kind, names: controls, lit, unlit } of KINDS) {
      for (const name of controls) {
        const place = screens[lit].places[name];
        // The scenes light what they mean to: the view says so.
        const shown = (screen) =>
          screens[screen].items.find((item) => item.kind !== 'Text' && sameRect(item.rect, place));
        assert.equal(shown(lit)?.lit, 1, `${name} is lit in ${lit}`);
        assert.equal(shown(unlit)?.lit ?? 0, 0, `${name} is unlit in ${unlit}`);
        const ratio = litOverUnlit(screens[lit].shot, screens[unlit].shot, place);
        t.diagnostic(`${kind}: ${name} lit/unlit ${ratio.toFixed(2)}`);
        if (ratio < LEAST_RATIO) weak.push(`${kind}: ${name} ${ratio.toFixed(2)}`);
      }
    }
    assert.deepEqual(weak, []);
  });

  it('shows a held reel its tag in its window, and no other reel one', () => {
    const { shot, places } = screens.nudgesHeld;
    assert.ok(amber(shot, places.HeldTag2) > 0.5, `reel 2's tag ${amber(shot, places.HeldTag2)}`);
    for (const [screen, tag] of [
      ['nudgesHeld', 'HeldTag1'],
      ['nudgesHeld', 'HeldTag3'],
      ['start', 'HeldTag2'],
    ]) {
      const share = amber(screens[screen].shot, screens[screen].places[tag]);
      assert.ok(share < 0.2, `${tag} on ${screen}: ${share}`);
    }
  });

  for (const screen of ['start', 'trailOffer', 'nudgesHeld']) {
    it(`on ${screen}: the hint line shows, and no text is below ${LEAST_CSS_PX} CSS px`, (t) => {
      const { shot, items, places, cssWidth } = screens[screen];
      assert.equal(cssWidth, 390, 'the machine spans the phone');
      const hint = items.find((item) => item.kind === 'Text' && item.text && sameRect(item.rect, places.HintLine));
      assert.ok(hint, `no hint in ${JSON.stringify(items.filter((i) => i.kind === 'Text').map((i) => i.text))}`);
      assert.ok(inked(shot, places.HintLine, hint.color) > 0.02, `"${hint.text}" is not painted in its ink`);
      const texts = items.filter((item) => item.kind === 'Text' && item.text);
      assert.ok(
        texts.every((item) => item.fontSize > 0),
        'every text has a letter size',
      );
      const css = (item) => (item.fontSize * cssWidth) / DESIGN_WIDTH;
      const smallest = texts.reduce((a, b) => (css(b) < css(a) ? b : a));
      t.diagnostic(
        `${texts.length} texts, the smallest "${smallest.text}" at ${css(smallest).toFixed(2)} CSS px; hint "${hint.text}"`,
      );
      assert.deepEqual(
        texts.filter((item) => css(item) < LEAST_CSS_PX).map((item) => `${item.text} ${css(item)}`),
        [],
      );
    });
  }
});
