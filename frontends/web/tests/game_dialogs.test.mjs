// The page for a keyboard and a screen reader: a button over a control that
// would do nothing is disabled and a held reel's Hold button pressed; every
// panel is a modal dialog named by its title, its words in the page, the
// focus on its close or continue control, Tab kept inside, Escape closing
// it and the focus back where it was; a whole game played by the keyboard
// alone opens no link; and the live region speaks at most once a second.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import path from 'node:path';
import { after, before, describe, it } from 'node:test';

import { openGame, read, runOnPage, startGameServer } from './game_page.mjs';
import { projectRoot } from './sites.mjs';

const SCENES = path.join(projectRoot, 'frontends', 'desktop', 'tests', 'scenes');

// Every window.open the page asks for is counted, and none is opened.
const countLinks = ({ context }) =>
  context.addInitScript(() => {
    window.linksOpened = 0;
    window.open = () => {
      window.linksOpened++;
      return null;
    };
  });

// The focusable buttons as a screen reader finds them.
function buttons(page) {
  return page.evaluate(() =>
    [...document.querySelectorAll('#controls button, #panel button')]
      .filter((b) => !b.hidden)
      .map((b) => ({
        name: b.getAttribute('aria-label'),
        disabled: b.getAttribute('aria-disabled') === 'true',
        pressed: b.getAttribute('aria-pressed'),
      })),
  );
}

// The dialog, if one is open: its role, name, words, buttons, and whether
// the focus is inside it and on which button.
function dialog(page) {
  return page.evaluate(() => {
    const d = document.getElementById('panel');
    const focused = document.activeElement;
    if (d.hidden) return { open: false, focused: focused?.getAttribute('aria-label') ?? null };
    const title = document.getElementById(d.getAttribute('aria-labelledby'));
    return {
      open: true,
      role: d.getAttribute('role'),
      modal: d.getAttribute('aria-modal'),
      name: title?.textContent ?? '',
      words: d.textContent,
      headings: [...d.querySelectorAll('th')].map((th) => th.textContent),
      focusInside: d.contains(focused),
      focused: focused?.getAttribute('aria-label') ?? null,
      buttons: [...d.querySelectorAll('button')].filter((b) => !b.hidden).length,
    };
  });
}

// The words drawn on the topmost panel's card, less its buttons' captions.
async function drawnOnPanel(page) {
  const items = await page.evaluate(() => window.fruitTrailsTest.items());
  const top = items.findLastIndex((i) => i.kind === 'Card');
  const onTop = items.slice(top);
  const inside = (r, b) => r.x >= b.x && r.y >= b.y && r.x + r.w <= b.x + b.w && r.y + r.h <= b.y + b.h;
  const buttonRects = onTop.filter((i) => i.kind === 'Button').map((i) => i.rect);
  return onTop
    .filter((i) => i.kind === 'Text' && i.text && !buttonRects.some((b) => inside(i.rect, b)))
    .map((i) => i.text);
}

const step = (page, frames) => page.evaluate((n) => window.fruitTrailsTest.step(n), frames);

// Each panel and how it is opened on a page at its start screen, Start
// focused (unless it says where the focus was).
const PANELS = [
  { name: 'the credits', open: (page) => runOnPage(page, 'press ShowCredits') },
  { name: 'the rate prompt', open: (page) => runOnPage(page, 'set reel.rateMyAppCanvas.visible true') },
  { name: 'the house advert', open: (page) => runOnPage(page, 'press ShowAdvert') },
  { name: 'the recall', open: (page) => page.keyboard.press('r') },
  { name: 'how to play', open: (page) => page.keyboard.press('i') },
  {
    name: 'the sound settings',
    // Opened from its own button, where the focus goes back to.
    from: 'Sound settings',
    open: async (page) => {
      const settings = page.locator('#controls button[aria-label="Sound settings"]');
      await settings.focus();
      await page.keyboard.press('Enter');
    },
  },
  {
    name: 'the result card',
    open: async (page) => {
      const ended = await runOnPage(
        page,
        ['press SpinReels', 'set plays 0', 'until gameState GameOver 2000'].join('\n'),
      );
      assert.equal(ended.status, 0, ended.err);
      // The advert and the rate prompt a game's end may bring stand over the card.
      await runOnPage(page, 'set reel.rateMyAppCanvas.visible false');
      await page.keyboard.press('Escape');
      await step(page, 1);
    },
  },
];

describe('keyboard and screen reader', () => {
  let run;
  before(async () => {
    run = await startGameServer();
  });
  after(() => run?.stop());

  it('disables the buttons of controls that would do nothing and shows a held reel pressed', async () => {
    const { context, page, check } = await openGame(run, 'phone', { hook: true });
    const start = Object.fromEntries((await buttons(page)).map((b) => [b.name, b]));
    assert.equal(start.Start.disabled, false, 'Start starts a game');
    assert.equal(start.Hi.disabled, true, 'Hi does nothing on the start screen');
    assert.equal(start.Start.pressed, null, 'Start is no toggle');
    const scene = await runOnPage(page, readFileSync(path.join(SCENES, 'nudges_held.ft'), 'utf8'));
    assert.equal(scene.status, 0, scene.err);
    await step(page, 1);
    const holds = (await buttons(page)).filter((b) => /^Hold \d/.test(b.name));
    assert.deepEqual(
      holds.map((b) => b.pressed),
      ['false', 'true', 'false'],
      JSON.stringify(holds),
    );
    check();
    await context.close();
  });

  for (const panel of PANELS) {
    it(`shows ${panel.name} as a modal dialog named by its title, its words in the page, Tab kept inside and Escape closing it`, async () => {
      const { context, page, check } = await openGame(run, 'phone', { hook: true, beforeLoad: countLinks });
      const start = page.locator('#controls button[aria-label="Start"]');
      await start.focus();
      await panel.open(page);
      await step(page, 1);
      const shown = await dialog(page);
      assert.ok(shown.open, `${panel.name} opened no dialog`);
      assert.equal(shown.role, 'dialog');
      assert.equal(shown.modal, 'true');
      assert.ok(shown.name.length > 0, 'the dialog has no name');
      for (const text of await drawnOnPanel(page)) {
        assert.ok(shown.words.includes(text), `"${text}" is drawn on ${panel.name} but not in the page`);
      }
      assert.ok(shown.focusInside, `the focus is on ${shown.focused}, outside the dialog`);
      assert.match(shown.focused, /close|continue/i);
      for (let i = 0; i <= shown.buttons; i++) {
        await page.keyboard.press(i % 2 ? 'Shift+Tab' : 'Tab');
        assert.ok((await dialog(page)).focusInside, `Tab ${i + 1} left ${panel.name}`);
      }
      await page.keyboard.press('Escape');
      await step(page, 1);
      const closed = await dialog(page);
      assert.equal(closed.open, false, `Escape left ${panel.name} open`);
      assert.equal(closed.focused, panel.from ?? 'Start', 'the focus did not go back to where it was');
      assert.equal(await page.evaluate(() => window.linksOpened), 0);
      check();
      await context.close();
    });
  }

  // The player Tabs to Start, or to Collect where an offer waits (to any
  // live control in a feature that takes no other), and presses it with
  // Enter or Space; a dialog that opens is left with Enter on its focused
  // control or with Escape. The hook's steps help the page's clock along.
  it('plays a whole game and starts the next by the keyboard alone, opening no link', async () => {
    const { context, page, check } = await openGame(run, 'phone', { hook: true, seed: 7, beforeLoad: countLinks });
    const focusedName = () => page.evaluate(() => document.activeElement?.getAttribute('aria-label') ?? null);
    const preferred = ['Start', 'Collect', 'Board collect'];
    let ended = false,
      nextGame = false,
      dialogs = 0,
      keys = 0;
    for (let turn = 0; turn < 3000 && !nextGame; turn++) {
      const shown = await dialog(page);
      const live = (await buttons(page)).filter((b) => !b.disabled && b.name !== 'Sound settings');
      if (shown.open) {
        assert.ok(shown.focusInside, `a dialog opened with the focus on ${shown.focused}`);
        // The advert's close waits two seconds.
        if (live.some((b) => b.name === shown.focused)) {
          dialogs++;
          await page.keyboard.press(dialogs % 2 ? 'Enter' : 'Escape');
        }
      } else if (live.length > 0) {
        const name = preferred.find((n) => live.some((b) => b.name === n)) ?? live[0].name;
        for (let tabs = 0; tabs < 30 && (await focusedName()) !== name; tabs++) await page.keyboard.press('Tab');
        assert.equal(await focusedName(), name, `Tab never reached ${name}`);
        await page.keyboard.press(keys++ % 2 ? 'Enter' : ' ');
      }
      await step(page, 20);
      const state = await read(page, 'gameState');
      if (state === 'GameOver') ended = true;
      else if (ended && state !== 'StartScreen') nextGame = true;
    }
    assert.ok(ended, `no game over after ${keys} presses`);
    assert.ok(nextGame, 'the next game never started');
    assert.ok(dialogs > 0, 'no dialog at the end of a game');
    assert.equal(await page.evaluate(() => window.linksOpened), 0, 'a key opened a link');
    check();
    await context.close();
  });

  // In real time, Start pressed whenever it would act: the view says at
  // most one line a second of the game's clock, which never runs ahead of
  // the page's by more than one of its 1/60 s steps.
  it('changes the live region at most once a second over a played stretch', async () => {
    const { context, page, check } = await openGame(run, 'phone', { hook: true, seed: 3 });
    await page.evaluate(() => {
      window.spokenAt = [];
      const said = document.getElementById('said');
      new MutationObserver(() => window.spokenAt.push([performance.now(), said.textContent])).observe(said, {
        childList: true,
        characterData: true,
        subtree: true,
      });
    });
    const start = page.locator('#controls button[aria-label="Start"]');
    const until = Date.now() + 8_000;
    while (Date.now() < until) {
      if ((await start.getAttribute('aria-disabled')) !== 'true') {
        await start.focus();
        await page.keyboard.press('Enter');
      }
      await page.waitForTimeout(150);
    }
    const spoken = await page.evaluate(() => window.spokenAt);
    assert.ok(spoken.length >= 4, `only ${spoken.length} lines said in 8 s: ${JSON.stringify(spoken)}`);
    for (let i = 1; i < spoken.length; i++) {
      const gap = spoken[i][0] - spoken[i - 1][0];
      assert.ok(gap >= 1000 - 1000 / 60, `"${spoken[i][1]}" ${gap.toFixed(0)} ms after "${spoken[i - 1][1]}"`);
      assert.notEqual(spoken[i][1], spoken[i - 1][1], 'the same line said twice in a row');
    }
    check();
    await context.close();
  });

  it('lays the recall out as a table with its headings', async () => {
    const { context, page, check } = await openGame(run, 'phone', { hook: true });
    await page.keyboard.press('r');
    await step(page, 1);
    const shown = await dialog(page);
    assert.deepEqual(shown.headings, ['ENDED', 'BANK', 'BEST WIN', 'FEATURES', 'JACKPOTS']);
    check();
    await context.close();
  });
});
