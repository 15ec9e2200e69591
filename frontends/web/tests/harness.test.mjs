// The browser harness itself, on a placeholder page: it drives Debian's
// Chromium as a phone, taps, reads a live region, and catches what the page
// policy blocks (a harness that could not see a violation would pass every
// game test).
import assert from 'node:assert/strict';
import path from 'node:path';
import { after, before, describe, it } from 'node:test';
import { fileURLToPath } from 'node:url';

import { serverUrl, startServer } from '../serve.mjs';
import { launchBrowser, openDevicePage } from './browser.mjs';

const root = path.join(path.dirname(fileURLToPath(import.meta.url)), 'fixtures', 'placeholder');

describe('browser harness', () => {
  let server;
  let base;
  let browser;
  before(async () => {
    server = await startServer({ root, port: 0 });
    base = serverUrl(server);
    browser = await launchBrowser();
  });
  after(async () => {
    await browser?.close();
    server?.close();
  });

  it('emulates a phone with touch and reads what a tap changed', async () => {
    const { context, page, check } = await openDevicePage(browser, 'phone');
    await page.goto(base);
    const screen = await page.evaluate(() => ({
      width: innerWidth,
      ratio: devicePixelRatio,
      touch: matchMedia('(pointer: coarse)').matches,
    }));
    assert.deepEqual(screen, { width: 390, ratio: 3, touch: true });
    const box = await page.locator('#start').boundingBox();
    await page.touchscreen.tap(box.x + box.width / 2, box.y + box.height / 2);
    await page.locator('#said', { hasText: 'pressed' }).waitFor();
    check();
    await context.close();
  });

  it('reports a script the page policy blocks', async () => {
    const { context, page, check, nextFault } = await openDevicePage(browser, 'phone');
    const fault = nextFault();
    await page.goto(`${base}?inline`);
    assert.match(await fault, /^policy violation: script-src/);
    assert.throws(check, /policy violation/);
    assert.equal(await page.title(), 'Placeholder');
    await context.close();
  });
});
