// The page's test hook: scenario scripts run in the browser's build give
// what the native runner gives, and the players' page carries no script
// engine and never loads the hook.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { after, before, describe, it } from 'node:test';

import { NATIVE_CLI, SITE, openGame, runFresh, runOnPage, startGameServer } from './game_page.mjs';
import { projectRoot } from './sites.mjs';

// A few scripts that reach far into the game: the reels, the feature
// board, the records and a script that must fail.
const SCRIPTS = [
  'tests/scripts/reels_nudges.ft',
  'tests/scripts/board_jackpot.ft',
  'tests/scripts/shell_records.ft',
  'tests/scripts/bad/unknown_command.ft',
];

// Runs a script natively and in the page; both must end alike.
async function expectTheNativeRun(page, script, text) {
  const native = spawnSync(NATIVE_CLI, ['script', script], {
    cwd: projectRoot,
    encoding: 'utf8',
    maxBuffer: 64 * 1024 * 1024,
  });
  assert.equal(native.error, undefined, `${NATIVE_CLI}: ${native.error?.message}`);
  const web = await runFresh(page, script, text);
  assert.deepEqual(
    { status: web.status, out: web.out, err: web.err },
    { status: native.status, out: native.stdout, err: native.stderr },
    script,
  );
}

describe('test hook', () => {
  let run;
  before(async () => {
    run = await startGameServer();
  });
  after(() => run?.stop());

  it('runs scenario scripts in the page with the native runner\u2019s results', async () => {
    const { context, page, check } = await openGame(run, 'phone', { hook: true });
    for (const script of SCRIPTS) {
      await expectTheNativeRun(page, script, readFileSync(path.join(projectRoot, script), 'utf8'));
    }
    check();
    await context.close();
  });

  // Every dump is kept until the script ends: far more than a game's memory.
  it('runs a script of 300 dumps as the native runner does', async () => {
    const { context, page, check } = await openGame(run, 'phone', { hook: true });
    const folder = mkdtempSync(path.join(tmpdir(), 'ft-dumps-'));
    try {
      const script = path.join(folder, 'dumps.ft');
      const text = `seed 5\npress SpinReels\n${'dump\n'.repeat(300)}`;
      writeFileSync(script, text);
      await expectTheNativeRun(page, script, text);
    } finally {
      rmSync(folder, { recursive: true, force: true });
    }
    check();
    await context.close();
  });

  // The page knows how many clips there are only from the module: a clip the
  // game gains is rendered and heard in the browser too.
  it('renders and plays every clip of the sound bank, as many as the module has', async () => {
    const { context, page, check } = await openGame(run, 'phone', { hook: true });
    const help = spawnSync(NATIVE_CLI, ['--help'], { encoding: 'utf8' });
    assert.equal(help.error, undefined, `${NATIVE_CLI}: ${help.error?.message}`);
    const soundOperations = [...new Set(help.stdout.match(/\b[A-Z]\w*Sound\b/g))];
    // Any key lets the sound out; this one presses nothing.
    await page.keyboard.press('x');
    const sounds = await page.evaluate(() => window.fruitTrailsTest.sounds());
    assert.equal(sounds.clipCount, soundOperations.length, 'the module has a clip for each sound operation');
    assert.deepEqual(
      sounds.rendered,
      soundOperations.map(() => true),
      'the page rendered every clip',
    );
    const asked = [];
    for (const operation of soundOperations) {
      const { status, err } = await runOnPage(page, `press ${operation}`);
      assert.equal(status, 0, err);
      asked.push(...(await page.evaluate(() => window.fruitTrailsTest.sounds())).asked);
    }
    assert.deepEqual(
      asked,
      soundOperations.map((_, clip) => ({ clip, rendered: true })),
    );
    check();
    await context.close();
  });

  // So that the first tap answers as quickly as any later one, the sounds
  // are made in the page's idle moments, before anyone presses anything.
  it('renders every clip before the first press', async () => {
    const { context, page, check } = await openGame(run, 'phone', { hook: true });
    await page.waitForFunction(() => {
      const { clipCount, rendered } = window.fruitTrailsTest.sounds();
      return rendered.length === clipCount && rendered.every(Boolean);
    });
    assert.deepEqual(await page.evaluate(() => window.fruitTrailsTest.takePresses()), []);
    check();
    await context.close();
  });

  it('is not in the players\u2019 page: no hook, no test build, no script engine', async () => {
    const requested = [];
    const { context, page, check } = await openGame(run, 'phone', {
      beforeLoad: ({ context: c }) => c.on('request', (r) => requested.push(new URL(r.url()).pathname)),
    });
    assert.equal(await page.evaluate(() => typeof window.fruitTrailsTest), 'undefined');
    assert.deepEqual(
      requested.filter((p) => p.startsWith('/test/')),
      [],
    );
    check();
    await context.close();
    // The script engine's own words are in the test build and only there.
    const engineWords = 'unknown command';
    assert.ok(readFileSync(path.join(SITE, 'test', 'fruit-trails-test.wasm')).includes(engineWords));
    assert.ok(!readFileSync(path.join(SITE, 'fruit-trails.wasm')).includes(engineWords));
  });
});
