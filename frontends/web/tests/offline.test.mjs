// Installing for offline play, on the placeholder page shipped as the game
// is: after the first visit the page loads and answers taps with the
// network cut, and a new build replaces the old copy.
import assert from 'node:assert/strict';
import { readFileSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { after, before, describe, it } from 'node:test';

import { serverUrl, startServer } from '../serve.mjs';
import { launchBrowser, openDevicePage } from './browser.mjs';
import { shippedPlaceholder } from './sites.mjs';

// Waits until a worker controls the page and answers with the caches' names.
async function controlledCaches(page) {
  await page.evaluate(async () => {
    await navigator.serviceWorker.ready;
    if (!navigator.serviceWorker.controller) {
      await new Promise((resolve) =>
        navigator.serviceWorker.addEventListener('controllerchange', resolve, { once: true }),
      );
    }
  });
  return page.evaluate(() => caches.keys());
}

describe('offline play', () => {
  let placeholder;
  let server;
  let base;
  let browser;
  before(async () => {
    placeholder = shippedPlaceholder();
    server = await startServer({ root: placeholder.site, port: 0 });
    base = serverUrl(server);
    browser = await launchBrowser();
  });
  after(async () => {
    await browser?.close();
    server?.close();
    placeholder?.remove();
  });

  it('loads and answers a tap with the network cut once the worker installed', async () => {
    const { context, page, check } = await openDevicePage(browser, 'phone');
    await page.goto(base);
    assert.deepEqual(await controlledCaches(page), [placeholder.cacheName]);
    await context.setOffline(true);
    await page.reload();
    await page.locator('#start').tap();
    await page.locator('#said', { hasText: 'pressed' }).waitFor();
    // The cut is real: a file the build does not hold cannot be fetched.
    const stranger = await page.evaluate(() =>
      fetch('not-in-the-build.txt').then(
        () => 'fetched',
        () => 'failed',
      ),
    );
    assert.equal(stranger, 'failed');
    check();
    await context.close();
  });

  it('replaces the old copy when a new build is served', async () => {
    const { context, page, check } = await openDevicePage(browser, 'phone');
    await page.goto(base);
    const first = await controlledCaches(page);
    const pageScript = path.join(placeholder.site, 'page.js');
    writeFileSync(pageScript, `${readFileSync(pageScript, 'utf8')}// a new build\n`);
    const { cacheName } = placeholder.reship();
    assert.notDeepEqual([cacheName], first);
    await page.evaluate(async () => {
      const registration = await navigator.serviceWorker.ready;
      const changed = new Promise((resolve) =>
        navigator.serviceWorker.addEventListener('controllerchange', resolve, { once: true }),
      );
      await registration.update();
      await changed;
    });
    // The new worker removes the old copy as it activates, just after it
    // takes the page over.
    const left = await page.evaluate(async (name) => {
      for (;;) {
        const names = await caches.keys();
        if (!names.some((other) => other !== name)) return names;
        await new Promise((resolve) => setTimeout(resolve, 10));
      }
    }, cacheName);
    assert.deepEqual(left, [cacheName]);
    await context.setOffline(true);
    await page.reload();
    assert.match(await page.evaluate(() => fetch('page.js').then((r) => r.text())), /a new build/);
    check();
    await context.close();
  });
});
