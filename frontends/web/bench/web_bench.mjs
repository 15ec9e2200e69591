#!/usr/bin/env node
// Figures of the built web game, printed (not judged): the gzipped size of
// the code a phone is sent, the whole first load with the art, the time to
// the first frame on the canvas from a cold cache, the median time the page
// spends per frame (the game's logic and the painting) at 390×844 and
// devicePixelRatio 3, and the garbage-collection pauses over a minute of
// play, in Debian's Chromium headless.
//
//   node frontends/web/bench/web_bench.mjs [--site DIR] [--seconds N] [--loads N]

import { readFileSync, statSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { gzipSync } from 'node:zlib';

import { serverUrl, startServer } from '../serve.mjs';
import { WORKER_FILE, playerFiles } from '../ship_site.mjs';
import { launchBrowser, openDevicePage } from '../tests/browser.mjs';
import { projectRoot } from '../tests/sites.mjs';

const CODE_EXTENSIONS = new Set(['.wasm', '.js', '.mjs', '.html', '.css', '.webmanifest']);
// Pauses on the page's main thread; the collector's background work is not
// a pause.
const GC_PAUSES = new Set(['MinorGC', 'MajorGC', 'V8.GCIncrementalMarking']);

function options() {
  const result = { site: path.join(projectRoot, 'build', 'web', 'site'), seconds: 60, loads: 5 };
  const argv = process.argv.slice(2);
  for (let i = 0; i < argv.length; i += 2) {
    const name = argv[i].replace(/^--/, '');
    if (!(name in result) || argv[i + 1] === undefined) {
      console.error(`web_bench: unknown or incomplete argument "${argv[i]}" (--site DIR, --seconds N, --loads N)`);
      process.exit(2);
    }
    result[name] = name === 'site' ? argv[i + 1] : Number(argv[i + 1]);
  }
  return result;
}

const kb = (bytes) => `${(bytes / 1024).toFixed(1)} KB`;
const ms = (value) => `${value.toFixed(2)} ms`;

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted.length === 0 ? NaN : sorted[Math.floor(sorted.length / 2)];
}

function sizes(site) {
  // What a phone fetches on its first visit: the page, the code, the art,
  // the icons and the worker that keeps them (the test hook is never sent).
  const rows = [...playerFiles(site), WORKER_FILE].map((file) => {
    const bytes = readFileSync(path.join(site, file));
    return { file, raw: bytes.length, gzipped: gzipSync(bytes, { level: 9 }).length };
  });
  const code = rows.filter((row) => CODE_EXTENSIONS.has(path.extname(row.file)));
  const sum = (list, key) => list.reduce((total, row) => total + row[key], 0);
  return { rows, code, codeGzipped: sum(code, 'gzipped'), allGzipped: sum(rows, 'gzipped'), allRaw: sum(rows, 'raw') };
}

// Times every animation-frame callback of the page (its logic and its
// painting both run inside one), and notes the first frame that shows the
// game: the frame after the first drawing on the page's visible canvas
// (the page paints once before its loop starts). Runs before the page's
// own scripts.
function timeFrames() {
  const frames = [];
  const bench = { frames, firstDraw: null, firstFrame: null };
  globalThis.__ftBench = bench;
  const request = globalThis.requestAnimationFrame.bind(globalThis);
  const proto = CanvasRenderingContext2D.prototype;
  for (const name of ['drawImage', 'fillRect', 'fillText', 'fill', 'stroke', 'putImageData']) {
    const original = proto[name];
    proto[name] = function drawn(...args) {
      if (bench.firstDraw === null && this.canvas.isConnected) {
        bench.firstDraw = performance.now();
        request(() => {
          bench.firstFrame = performance.now();
        });
      }
      return original.apply(this, args);
    };
  }
  globalThis.requestAnimationFrame = (callback) =>
    request((time) => {
      const start = performance.now();
      callback(time);
      frames.push(performance.now() - start);
    });
}

async function firstFrames(browser, base, loads) {
  const times = [];
  for (let i = 0; i < loads; i++) {
    const { context, page } = await openDevicePage(browser, 'phone');
    await page.addInitScript(timeFrames);
    await page.goto(base);
    await page.waitForFunction(() => globalThis.__ftBench.firstFrame !== null);
    times.push(await page.evaluate(() => globalThis.__ftBench.firstFrame));
    await context.close();
  }
  return times;
}

// A minute of play: Start tapped twice a second, as a player presses it,
// with the collector's pauses traced.
async function play(browser, base, seconds) {
  const { context, page, check } = await openDevicePage(browser, 'phone');
  await page.addInitScript(timeFrames);
  await page.goto(base);
  await page.waitForFunction(() => globalThis.__ftBench.firstFrame !== null);
  // Start stays where it is; finding it once keeps the test tool's own
  // scripts (and their garbage) out of the minute measured.
  const box = await page.getByRole('button', { name: /^start/i }).boundingBox();
  await browser.startTracing(page, { categories: ['devtools.timeline', 'v8'] });
  await page.evaluate(() => globalThis.__ftBench.frames.splice(0));
  const until = Date.now() + seconds * 1000;
  while (Date.now() < until) {
    await page.touchscreen.tap(box.x + box.width / 2, box.y + box.height / 2);
    await new Promise((resolve) => setTimeout(resolve, 500));
  }
  const trace = JSON.parse((await browser.stopTracing()).toString());
  const frames = await page.evaluate(() => globalThis.__ftBench.frames);
  check();
  await context.close();
  // Only the pages' main threads: a pause there holds up a frame.
  const mainThreads = new Set(
    trace.traceEvents
      .filter((event) => event.ph === 'M' && event.name === 'thread_name' && event.args?.name === 'CrRendererMain')
      .map((event) => `${event.pid}:${event.tid}`),
  );
  const pauses = trace.traceEvents
    .filter((event) => event.ph === 'X' && GC_PAUSES.has(event.name) && mainThreads.has(`${event.pid}:${event.tid}`))
    .map((event) => ({ name: event.name, ms: event.dur / 1000, at: event.ts }));
  return { frames, pauses };
}

async function main() {
  const { site, seconds, loads } = options();
  try {
    statSync(path.join(site, 'index.html'));
  } catch {
    console.error(`web_bench: ${site} holds no built game; run cmake --preset web && cmake --build --preset web`);
    process.exit(2);
  }
  const size = sizes(site);
  console.log('Code sent to the phone (gzipped -9):');
  for (const row of size.code)
    console.log(`  ${row.file.padEnd(28)} ${kb(row.gzipped).padStart(10)}  (${kb(row.raw)} raw)`);
  console.log(`  ${'all code'.padEnd(28)} ${kb(size.codeGzipped).padStart(10)}  (aim: under 120 KB)`);
  console.log(
    `Whole first load with the art: ${kb(size.allGzipped)} gzipped, ${kb(size.allRaw)} raw, ` +
      `${size.rows.length} files (aim: under 300 KB)`,
  );

  // The timings below depend on what else the machine is doing.
  const load = os
    .loadavg()
    .map((value) => value.toFixed(1))
    .join(', ');
  console.log(`Timings on ${os.availableParallelism?.() ?? os.cpus().length} cores, load average ${load}:`);
  const server = await startServer({ root: site, port: 0 });
  const browser = await launchBrowser();
  try {
    const base = serverUrl(server);
    const first = await firstFrames(browser, base, loads);
    console.log(
      `First frame on the canvas after navigation, cold cache, ${loads} loads: ` +
        `median ${ms(median(first))}, slowest ${ms(Math.max(...first))} (aim: within 300 ms)`,
    );
    const { frames, pauses } = await play(browser, base, seconds);
    console.log(
      `Frame time (logic and painting) over ${seconds} s of play, ${frames.length} frames: ` +
        `median ${ms(median(frames))}, 99th percentile ${ms([...frames].sort((a, b) => a - b)[Math.floor(frames.length * 0.99)] ?? NaN)}, ` +
        `slowest ${ms(Math.max(...frames))} (aim: median under 4 ms)`,
    );
    const over = pauses.filter((pause) => pause.ms > 5);
    const longest = pauses.reduce((a, b) => (b.ms > a.ms ? b : a), { name: 'none', ms: 0 });
    console.log(
      `Garbage-collection pauses over ${seconds} s of play: ${pauses.length}, longest ` +
        `${ms(longest.ms)} (${longest.name}), ${over.length} over 5 ms (aim: none over 5 ms)`,
    );
    if (over.length > 0) {
      const start = Math.min(...pauses.map((pause) => pause.at));
      console.log(
        `  over 5 ms: ${over.map((p) => `${p.name} ${ms(p.ms)} at ${((p.at - start) / 1e6).toFixed(1)} s`).join(', ')}`,
      );
    }
  } finally {
    await browser.close();
    server.close();
  }
}

await main();
