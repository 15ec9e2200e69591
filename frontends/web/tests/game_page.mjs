// The built game as the tests open it: served from build/web/site, on a
// device of browser.mjs, optionally with the test hook (?test), and the
// places of its controls read from the page (the buttons laid over the
// canvas are placed from the view's rectangles).

import { existsSync } from 'node:fs';
import path from 'node:path';

import { serverUrl, startServer } from '../serve.mjs';
import { launchBrowser, openDevicePage } from './browser.mjs';
import { projectRoot } from './sites.mjs';

export const SITE = process.env.FT_WEB_SITE ?? path.join(projectRoot, 'build', 'web', 'site');
export const NATIVE_CLI = path.join(projectRoot, 'build', 'release', 'tools', 'cli', 'fruit-trails-cli');

// The server and the browser a test file shares; `stop()` ends both.
export async function startGameServer() {
  if (!existsSync(path.join(SITE, 'index.html'))) {
    throw new Error(`${SITE} holds no built game: cmake --preset web && cmake --build --preset web`);
  }
  const server = await startServer({ root: SITE, port: 0 });
  const browser = await launchBrowser();
  return {
    base: serverUrl(server),
    browser,
    stop: async () => {
      await browser.close();
      server.close();
    },
  };
}

// Opens the game with a fixed seed; with `hook` the test build and its hook.
// Resolves once the page shows the game (or its fault line, with
// `expectFault`).
export async function openGame(run, device, { hook = false, seed = 1, contextOptions, beforeLoad, expectFault } = {}) {
  const opened = await openDevicePage(run.browser, device, { contextOptions });
  if (beforeLoad) await beforeLoad(opened);
  const query = new URLSearchParams({ seed: String(seed) });
  if (hook) query.set('test', '');
  opened.url = `${run.base}?${query}`;
  await opened.page.goto(opened.url);
  await whenShown(opened.page, { hook, expectFault });
  return opened;
}

export async function whenShown(page, { hook = false, expectFault = false } = {}) {
  if (expectFault) {
    await page.locator('#fault').waitFor({ state: 'visible' });
    return;
  }
  await page.locator('#say-plays').filter({ hasText: /\S/ }).waitFor({ state: 'attached' });
  if (hook) await page.waitForFunction(() => document.documentElement.dataset.testHook === 'ready');
}

// The live region's words.
export function spoken(page) {
  return page.evaluate(() =>
    Object.fromEntries(
      ['message', 'plays', 'bank', 'status'].map((k) => [k, document.getElementById(`say-${k}`).textContent]),
    ),
  );
}

// The texts the view draws now, and a wait until one of them shows.
export const texts = (page) =>
  page.evaluate(() =>
    window.fruitTrailsTest
      .items()
      .filter((i) => i.kind === 'Text')
      .map((i) => i.text),
  );

export async function waitForText(page, text) {
  await page.waitForFunction(
    (t) => window.fruitTrailsTest.items().some((i) => i.kind === 'Text' && i.text === t),
    text,
  );
}

export const read = (page, name) => page.evaluate((n) => window.fruitTrailsTest.read(n), name);
export const runOnPage = (page, lines) => page.evaluate((l) => window.fruitTrailsTest.run(l), lines);
export const runFresh = (page, fileName, text) =>
  page.evaluate(([f, t]) => window.fruitTrailsTest.runFresh(f, t), [fileName, text]);

// Resolves once the records' changes the page has asked to write are
// written: they wait for the records' lock (storage.js), and the lock is
// granted in the order asked.
export const recordsWritten = (page) =>
  page.evaluate(() => navigator.locks.request('fruit-trails/v1/records', () => {}));

// Reads a name through the hook, a frame of the page's own loop between
// reads, until it reads as wanted; fails after `frames` frames.
export async function readUntil(page, name, accept, frames = 3000) {
  let value;
  for (let i = 0; i < frames; i++) {
    value = await read(page, name);
    if (accept(value)) return value;
    await page.evaluate(() => new Promise(requestAnimationFrame));
  }
  throw new Error(`${name} still reads "${value}" after ${frames} frames`);
}

// The focusable button of each control that can be pressed now, as the
// page placed it (over the machine, or in the dialog of a panel that shows):
// its name and its box in CSS pixels.
export function targets(page) {
  return page.evaluate(() =>
    [...document.querySelectorAll('#controls button:not([hidden]), #panel button:not([hidden])')].map((b) => {
      const r = b.getBoundingClientRect();
      return { name: b.getAttribute('aria-label'), x: r.x, y: r.y, width: r.width, height: r.height };
    }),
  );
}

// The target whose name matches a pattern, or is a given name.
export async function target(page, pattern) {
  const matches = typeof pattern === 'string' ? (name) => name === pattern : (name) => pattern.test(name);
  const found = (await targets(page)).find((t) => matches(t.name));
  if (!found) throw new Error(`no control named like ${pattern} can be pressed now`);
  return found;
}

export const centre = (box) => ({ x: box.x + box.width / 2, y: box.y + box.height / 2 });

export async function tapAt(page, { x, y }) {
  await page.touchscreen.tap(x, y);
}

// Gives the page the safe-area insets of a phone's notch and rounded corners.
export async function setInsets(page, insets) {
  const cdp = await page.context().newCDPSession(page);
  await cdp.send('Emulation.setSafeAreaInsetsOverride', { insets });
  await cdp.detach();
}

// The canvas's box in CSS px, and its pixels across.
export const canvasOf = (page) =>
  page.evaluate(() => {
    const c = document.getElementById('screen');
    const r = c.getBoundingClientRect();
    return { x: r.x, y: r.y, width: r.width, height: r.height, pixels: c.width, ratio: devicePixelRatio };
  });
