// The built game installed for offline play, and a damaged build: after
// the worker installed, the game loads and plays with the network cut; a
// wasm or an art file that does not load leaves one plain message.
import assert from 'node:assert/strict';
import { after, before, describe, it } from 'node:test';

import { readFileSync } from 'node:fs';
import path from 'node:path';

import { CONTENT_SECURITY_POLICY, HEADER_POLICY } from '../policy.mjs';
import { playerFiles } from '../ship_site.mjs';
import { SITE, centre, openGame, startGameServer, tapAt, target, whenShown } from './game_page.mjs';

async function controlled(page) {
  await page.evaluate(async () => {
    await navigator.serviceWorker.ready;
    if (!navigator.serviceWorker.controller) {
      await new Promise((resolve) =>
        navigator.serviceWorker.addEventListener('controllerchange', resolve, { once: true }),
      );
    }
  });
}

describe('installing and damage', () => {
  let run;
  before(async () => {
    run = await startGameServer();
  });
  after(() => run?.stop());

  it('carries its policy in the page and the header, loads nothing from elsewhere, and has an installable manifest', async () => {
    const origins = new Set();
    const { context, page, check } = await openGame(run, 'phone', {
      beforeLoad: ({ context: c }) => c.on('request', (r) => origins.add(new URL(r.url()).origin)),
    });
    const response = await page.goto(run.base);
    assert.equal(response.headers()['content-security-policy'], HEADER_POLICY);
    assert.equal(
      await page.locator('meta[http-equiv="Content-Security-Policy"]').getAttribute('content'),
      CONTENT_SECURITY_POLICY,
    );
    const manifestUrl = await page.locator('link[rel="manifest"]').getAttribute('href');
    const manifest = await page.evaluate((u) => fetch(u).then((r) => r.json()), manifestUrl);
    assert.equal(manifest.display, 'standalone');
    const icons = await page.evaluate(
      (list) => Promise.all(list.map((i) => fetch(i.src).then((r) => `${r.status} ${r.headers.get('content-type')}`))),
      manifest.icons,
    );
    assert.ok(
      icons.every((i) => i === '200 image/png'),
      icons.join(', '),
    );
    assert.deepEqual([...origins], [new URL(run.base).origin]);
    // The glue and the page's scripts never turn strings into code.
    for (const file of playerFiles(SITE).filter((f) => f.endsWith('.js'))) {
      const text = readFileSync(path.join(SITE, file), 'utf8');
      assert.doesNotMatch(text, /\beval\s*\(|\bnew\s+Function\s*\(/, file);
    }
    check();
    await context.close();
  });

  it('loads and plays with the network cut once the worker installed', async () => {
    const { context, page, check, url } = await openGame(run, 'phone');
    await controlled(page);
    await context.setOffline(true);
    await page.goto(url);
    await whenShown(page);
    const plays = await page.locator('#say-plays').textContent();
    await tapAt(page, centre(await target(page, /^start/i)));
    await page.waitForFunction((before) => document.getElementById('say-plays').textContent !== before, plays);
    check();
    await context.close();
  });

  for (const [what, pattern, answer] of [
    ['a missing wasm', /fruit-trails\.wasm$/, { status: 404, body: 'Not found.' }],
    [
      'a damaged wasm',
      /fruit-trails\.wasm$/,
      { status: 200, contentType: 'application/wasm', body: 'not wasm at all' },
    ],
    ['a missing art file', /assets\/symbols\/cherry\.svg$/, { status: 404, body: 'Not found.' }],
  ]) {
    it(`shows one plain message for ${what}`, async () => {
      // No worker here: the page's routes do not see what a worker fetches,
      // and a worker that claims the page before the wasm is fetched would
      // fetch the real one past the damage.
      const { context, page, check } = await openGame(run, 'phone', {
        contextOptions: { serviceWorkers: 'block' },
        beforeLoad: ({ page: p }) => p.route(pattern, (route) => route.fulfill(answer)),
        expectFault: true,
      });
      const fault = page.locator('#fault');
      assert.match(await fault.textContent(), /^Fruit Trails cannot start/);
      assert.equal(await page.locator('[role="alert"]:visible').count(), 1);
      assert.equal(await page.locator('#stage').isVisible(), false);
      check();
      await context.close();
    });
  }
});
