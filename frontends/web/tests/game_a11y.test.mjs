// An accessibility audit of the game with axe: on the start screen, in
// play, and with a panel open, no serious or critical violation.
import assert from 'node:assert/strict';
import { after, before, describe, it } from 'node:test';

import { AxeBuilder } from '@axe-core/playwright';

import { centre, openGame, read, runOnPage, startGameServer, tapAt, target, targets } from './game_page.mjs';

async function seriousViolations(page) {
  const { violations } = await new AxeBuilder({ page }).analyze();
  return violations
    .filter((v) => v.impact === 'serious' || v.impact === 'critical')
    .map((v) => `${v.id} (${v.impact}): ${v.nodes.map((n) => n.target.join(' ')).join(', ')}`);
}

describe('accessibility', () => {
  let run;
  before(async () => {
    run = await startGameServer();
  });
  after(() => run?.stop());

  it('has no serious violation on the start screen, in play, or with the credits or settings panel open', async () => {
    const { context, page, check } = await openGame(run, 'phone', { hook: true });
    assert.deepEqual(await seriousViolations(page), [], 'start screen');

    // Collect on the start screen shows the credits, as its message says.
    await tapAt(page, centre(await target(page, /^collect/i)));
    assert.equal(await read(page, 'game.creditsCanvas.visible'), 'true');
    assert.deepEqual(await seriousViolations(page), [], 'credits panel');

    const closed = await runOnPage(page, 'press HideCredits');
    assert.equal(closed.status, 0, closed.err);

    // The sound settings panel, reached by touch: its own controls appear.
    const before = (await targets(page)).map((t) => t.name);
    await tapAt(page, centre(await target(page, /settings/i)));
    const panel = (await targets(page)).map((t) => t.name).filter((name) => !before.includes(name));
    assert.ok(panel.length > 0, `the settings panel brought no controls (${before.join(', ')})`);
    assert.deepEqual(await seriousViolations(page), [], 'settings panel');
    const close = panel.find((name) => /close|done|back/i.test(name));
    assert.ok(close, `no way to close the settings panel among ${panel.join(', ')}`);
    await tapAt(page, centre(await target(page, close)));
    const after = (await targets(page)).map((t) => t.name);
    assert.ok(
      panel.every((name) => !after.includes(name)),
      `the settings panel stayed open: ${after.join(', ')}`,
    );

    await tapAt(page, centre(await target(page, /^start/i)));
    assert.equal(await read(page, 'gameState'), 'Spinning');
    assert.deepEqual(await seriousViolations(page), [], 'in play');
    check();
    await context.close();
  });

  it('reaches the controls by keyboard, each with a name', async () => {
    const { context, page, check } = await openGame(run, 'phone', { hook: true });
    const names = [];
    for (let i = 0; i < 40; i++) {
      await page.keyboard.press('Tab');
      const focused = await page.evaluate(() => {
        const e = document.activeElement;
        return e && e.tagName === 'BUTTON' ? e.getAttribute('aria-label') || e.textContent.trim() : null;
      });
      if (focused === null || names.includes(focused)) break;
      names.push(focused);
    }
    assert.ok(
      names.some((n) => /^start/i.test(n)),
      names.join(', '),
    );
    assert.ok(names.every((n) => n.length > 0));
    check();
    await context.close();
  });
});
