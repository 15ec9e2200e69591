// Debian's Chromium driven headless by Playwright, the devices the game is
// made for, and the watchers every page test shares: no page error and no
// security-policy violation may pass unnoticed.

import { accessSync, constants } from 'node:fs';
import path from 'node:path';

import { chromium } from 'playwright-core';

export const DEVICES = {
  phone: { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true },
  tablet: { viewport: { width: 820, height: 1180 }, deviceScaleFactor: 2, isMobile: true, hasTouch: true },
  tabletLandscape: { viewport: { width: 1180, height: 820 }, deviceScaleFactor: 2, isMobile: true, hasTouch: true },
};

// No updates, sync or background fetches: the only traffic is to the test's
// own server. Playwright starts each browser on a new empty profile.
const CHROMIUM_FLAGS = [
  '--disable-gpu',
  '--disable-background-networking',
  '--disable-component-update',
  '--disable-sync',
  '--no-first-run',
];

export function chromiumPath() {
  for (const folder of (process.env.PATH ?? '').split(path.delimiter).filter(Boolean)) {
    const candidate = path.join(folder, 'chromium');
    try {
      accessSync(candidate, constants.X_OK);
      return candidate;
    } catch {
      // not in this folder
    }
  }
  throw new Error('chromium is not on PATH (scripts/deps.sh installs it)');
}

export function launchBrowser() {
  return chromium.launch({ executablePath: chromiumPath(), headless: true, args: CHROMIUM_FLAGS });
}

// Reports every security-policy violation to the test as it happens (on
// every document the page loads, before any of the page's own scripts).
function watchPolicyViolations() {
  document.addEventListener('securitypolicyviolation', (event) => {
    globalThis.__ftReportViolation(`${event.violatedDirective} blocked ${event.blockedURI || 'inline code'}`);
  });
}

// A page on a new context for the device, with its faults gathered in
// `faults` (page errors and policy violations); `check()` throws when any
// were seen, and `nextFault()` resolves with the next one.
export async function openDevicePage(browser, device, { contextOptions = {} } = {}) {
  const context = await browser.newContext({ ...DEVICES[device], ...contextOptions });
  const page = await context.newPage();
  const faults = [];
  let waiters = [];
  const record = (text) => {
    faults.push(text);
    waiters.forEach((resolve) => resolve(text));
    waiters = [];
  };
  page.on('pageerror', (error) => record(`page error: ${error.message}`));
  await page.exposeFunction('__ftReportViolation', (text) => record(`policy violation: ${text}`));
  await page.addInitScript(watchPolicyViolations);
  const check = () => {
    if (faults.length > 0) throw new Error(faults.join('\n'));
  };
  const nextFault = () => new Promise((resolve) => waiters.push(resolve));
  return { context, page, faults, check, nextFault };
}
