// Loading the game: the page says what it is, nothing on it moves once it is
// first painted (the machine has its size before the script runs), and the
// link addresses come from the site's settings file beside the page.
import assert from 'node:assert/strict';
import { after, before, describe, it } from 'node:test';

import { INSTALL } from '../install.mjs';
import { openGame, runOnPage, spoken, startGameServer } from './game_page.mjs';

// Adds up the page's layout shifts as the browser reports them (the
// Layout Instability API), from the first paint on.
function watchLayoutShifts() {
  globalThis.__ftShifts = [];
  new PerformanceObserver((list) => {
    for (const entry of list.getEntries()) {
      if (!entry.hadRecentInput) globalThis.__ftShifts.push({ value: entry.value, at: entry.startTime });
    }
  }).observe({ type: 'layout-shift', buffered: true });
}

// Records the addresses the page opens instead of opening them.
function watchOpenedLinks() {
  globalThis.__ftOpened = [];
  window.open = (url) => {
    globalThis.__ftOpened.push(url);
    return null;
  };
}

describe('loading the page', () => {
  let run;
  before(async () => {
    run = await startGameServer();
  });
  after(() => run?.stop());

  it('says what the game is, and does not move once painted', async () => {
    for (const device of ['phone', 'tablet', 'tabletLandscape']) {
      const { context, page, check } = await openGame(run, device, {
        beforeLoad: ({ page: opened }) => opened.addInitScript(watchLayoutShifts),
      });
      assert.match(await page.title(), /^Fruit Trails\b.*fruit machine/i, device);
      const description = await page.locator('meta[name="description"]').getAttribute('content');
      assert.equal(description, INSTALL.description, device);
      // Long enough for the first frames and the art.
      await page.waitForTimeout(1000);
      const shifts = await page.evaluate(() => globalThis.__ftShifts);
      const total = shifts.reduce((sum, shift) => sum + shift.value, 0);
      assert.ok(total <= 0.02, `${device}: cumulative layout shift ${total.toFixed(3)} ${JSON.stringify(shifts)}`);
      check();
      await context.close();
    }
  });
});

describe("the site's link addresses", () => {
  let run;
  before(async () => {
    run = await startGameServer();
  });
  after(() => run?.stop());

  // The game with the site's settings file answered by `fulfil`, its
  // privacy link pressed: the address opened and the status line.
  async function privacyLink(fulfil) {
    const { context, page, check } = await openGame(run, 'phone', {
      hook: true,
      contextOptions: { serviceWorkers: 'block' },
      beforeLoad: async ({ page: opened }) => {
        await opened.addInitScript(watchOpenedLinks);
        if (fulfil) await opened.route('**/links.conf', fulfil);
      },
    });
    const status = (await spoken(page)).status;
    assert.equal((await runOnPage(page, 'press PrivacyPolicy')).status, 0);
    const opened = await page.evaluate(() => globalThis.__ftOpened);
    check();
    await context.close();
    return { opened, status };
  }

  it('opens the built-in addresses with the shipped file, and the site’s own from its file', async () => {
    const shipped = await privacyLink(null);
    assert.deepEqual(shipped.opened, ['https://example.com/fruit-trails/privacy']);
    assert.equal(shipped.status, '');
    const own = await privacyLink((route) =>
      route.fulfill({ status: 200, body: '# ours\nprivacyPolicy = https://games.example/privacy\n' }),
    );
    assert.deepEqual(own.opened, ['https://games.example/privacy']);
    assert.equal(own.status, '');
  });

  it('keeps the built-in addresses and says why once, for a bad file or a failed fetch', async () => {
    const cases = [
      [404, 'privacyPolicy = https://x.example\n', ''],
      [200, 'privacyPolicy = javascript:alert(1)\n', /^links\.conf: 1: .*http:\/\/ or https:\/\/.*built-in/],
      [200, `# ${'x'.repeat(70 * 1024)}\n`, /^links\.conf: larger than 64 KiB.*built-in/],
      [500, '', /^links\.conf: cannot be read \(HTTP 500\).*built-in/],
    ];
    for (const [status, body, says] of cases) {
      const { opened, status: line } = await privacyLink((route) => route.fulfill({ status, body }));
      assert.deepEqual(opened, ['https://example.com/fruit-trails/privacy'], `${status} ${body.slice(0, 40)}`);
      if (says === '') assert.equal(line, '');
      else assert.match(line, says);
    }
  });
});
