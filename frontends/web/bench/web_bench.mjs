#!/usr/bin/env node
// Figures of the built web game, printed (not judged): the gzipped size of
// the code a phone is sent, the whole first load with the art, what a first
// visit transfers from serve.mjs with and without the build's compressed
// copies, the time to the first frame on the canvas from a cold cache, the
// first tap's time to the frame that shows it beside later taps', the time
// the page spends per frame (the game's logic and the painting) at 390×844
// and devicePixelRatio 3, the garbage-collection pauses, the page's JS heap
// and canvas memory and what the page's scripts allocate over a minute of
// play, in Debian's Chromium headless.
// With --sizes, only the sizes; given several sites (two builds side by
// side), their sizes in columns.
//
//   node frontends/web/bench/web_bench.mjs [--site DIR]... [--sizes] [--seconds N] [--loads N]

import { statSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';

import { readOptions, wholeNumber } from '../options.mjs';
import { serverUrl, startServer } from '../serve.mjs';
import { CODE_LIMIT, kilobytes as kb, sentFiles } from '../ship_site.mjs';
import { launchBrowser, openDevicePage } from '../tests/browser.mjs';
import { projectRoot } from '../tests/sites.mjs';

// Pauses on the page's main thread; the collector's background work is not
// a pause.
const GC_PAUSES = new Set(['MinorGC', 'MajorGC', 'V8.GCIncrementalMarking']);
// The longest pause a frame can take in its stride (a 120 Hz frame is 8 ms).
const PAUSE_AIM_MS = 2;
// The parts of a major collection's pause, by the trace events V8 and
// Blink's collector (Oilpan) time them with: what each does with the page's
// objects (the parts not listed are the collector's own book-keeping).
const PAUSE_PARTS = [
  ['V8.GC_MC_MARK', 'marking'],
  ['CppGC.AtomicMark', 'of which Blink objects'],
  ['V8.GC_MC_CLEAR', 'clearing weak references'],
  ['CppGC.AtomicWeak', 'Blink weak references'],
  ['V8.GC_MC_EVACUATE', 'moving JS objects'],
  ['CppGC.SweepInvokePreFinalizers', 'Blink pre-finalizers'],
  ['CppGC.AtomicCompact', 'moving Blink objects'],
];
const USAGE = 'usage: web_bench.mjs [--site DIR]... [--sizes] [--seconds N] [--loads N]';

function options() {
  let values;
  try {
    values = readOptions(
      process.argv.slice(2),
      {
        site: { type: 'string', multiple: true },
        sizes: { type: 'boolean', default: false },
        seconds: { type: 'string', default: '60' },
        loads: { type: 'string', default: '5' },
      },
      USAGE,
    );
    if (values === null) {
      console.log(USAGE);
      process.exit(0);
    }
    const sites = values.site ?? [path.join(projectRoot, 'build', 'web', 'site')];
    if (sites.length > 1 && !values.sizes)
      throw new Error('several sites are compared by their sizes only (add --sizes)');
    return {
      sites,
      sizesOnly: values.sizes,
      seconds: wholeNumber('seconds', values.seconds, 1, 3600),
      loads: wholeNumber('loads', values.loads, 1, 1000),
    };
  } catch (error) {
    console.error(`web_bench: ${error.message}`);
    process.exit(2);
  }
}

const ms = (value) => `${value.toFixed(2)} ms`;

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted.length === 0 ? NaN : sorted[Math.floor(sorted.length / 2)];
}

// The code each site sends, file by file, a column for each site.
function printSizes(sites) {
  const sizes = sites.map((site) => sentFiles(site));
  const column = (text) => text.padStart(22);
  const files = [...new Set(sizes.flatMap((size) => size.code.map((row) => row.file)))].sort();
  console.log('Code sent to the phone (gzipped -9, raw in brackets):');
  if (sites.length > 1) sites.forEach((site, i) => console.log(`  [${i + 1}] ${site}`));
  const cell = (row) => (row === undefined ? '-' : `${kb(row.gzipped)} (${kb(row.raw)})`);
  for (const file of files) {
    const cells = sizes.map((size) => column(cell(size.code.find((row) => row.file === file))));
    console.log(`  ${file.padEnd(24)}${cells.join('')}`);
  }
  const totals = sizes.map((size) => column(`${kb(size.codeGzipped)} (${size.code.length} files)`));
  console.log(`  ${'all code'.padEnd(24)}${totals.join('')}  (limit ${kb(CODE_LIMIT)})`);
  const whole = sizes.map((size) => column(`${kb(size.allGzipped)} (${size.rows.length} files)`));
  console.log(`  ${'first load with the art'.padEnd(24)}${whole.join('')}  (aim: under 300 KB)`);
  const brotli = sizes.map((size) => column(`${kb(size.allBrotli)} (raw ${kb(size.allRaw)})`));
  console.log(`  ${'the same, brotli copies'.padEnd(24)}${brotli.join('')}`);
}

// Times every animation-frame callback of the page (its logic and its
// painting both run inside one), and notes the first frame that shows the
// game: the frame after the first drawing on the page's visible canvas
// (the page paints once before its loop starts). The drawing calls are
// watched only until then, and a frame's timing allocates nothing, so that
// the figures of a minute of play are the page's own. It also keeps every
// canvas the page makes (weakly), to add up their pixels, and times each
// press from its event to the frame after it. Runs before the page's own
// scripts.
function timeFrames() {
  const frames = new Float64Array(1 << 17);
  const canvases = [];
  const taps = [];
  const bench = { frames, frameCount: 0, firstDraw: null, firstFrame: null, canvases, taps };
  globalThis.__ftBench = bench;
  const request = globalThis.requestAnimationFrame.bind(globalThis);
  const proto = CanvasRenderingContext2D.prototype;
  const originals = {};
  for (const name of ['drawImage', 'fillRect', 'fillText', 'fill', 'stroke', 'putImageData']) {
    const original = (originals[name] = proto[name]);
    proto[name] = function drawn(...args) {
      if (bench.firstDraw === null && this.canvas.isConnected) {
        bench.firstDraw = performance.now();
        Object.assign(proto, originals);
        request(() => {
          bench.firstFrame = performance.now();
        });
      }
      return original.apply(this, args);
    };
  }
  const wrapped = new WeakMap();
  globalThis.requestAnimationFrame = (callback) => {
    let timed = wrapped.get(callback);
    if (timed === undefined) {
      timed = (time) => {
        const start = performance.now();
        callback(time);
        if (bench.frameCount < frames.length) frames[bench.frameCount++] = performance.now() - start;
      };
      wrapped.set(callback, timed);
    }
    return request(timed);
  };
  const create = Document.prototype.createElement;
  Document.prototype.createElement = function created(name, options) {
    const element = create.call(this, name, options);
    if (String(name).toLowerCase() === 'canvas') canvases.push(new WeakRef(element));
    return element;
  };
  // From a press's event to the frame after the one that shows it: the
  // page paints the press in the event itself.
  addEventListener(
    'pointerdown',
    (event) => {
      const at = event.timeStamp;
      request(() => setTimeout(() => taps.push(performance.now() - at)));
    },
    true,
  );
}

// The page's JS heap and the pixels of every canvas it still holds (the
// screen's among them), in bytes; with `collect`, after a full collection
// (which sets V8's memory reducer going for the next seconds: never before
// the minute measured).
async function memory(page, devtools, collect) {
  if (collect) await devtools.send('HeapProfiler.collectGarbage');
  const { usedSize } = await devtools.send('Runtime.getHeapUsage');
  const canvas = await page.evaluate(() => {
    let bytes = 0,
      count = 0;
    const seen = new Set([
      ...globalThis.__ftBench.canvases.map((ref) => ref.deref()),
      document.getElementById('screen'),
    ]);
    for (const c of seen) {
      if (c === undefined || c === null) continue;
      bytes += c.width * c.height * 4;
      count++;
    }
    return { bytes, count };
  });
  return { heap: usedSize, canvas: canvas.bytes, canvases: canvas.count };
}

const mb = (bytes) => `${(bytes / (1024 * 1024)).toFixed(1)} MB`;

// What a first visit transfers from serve.mjs (headers and bodies, the
// offline worker's own fetches too), with the build's compressed copies
// and without them.
async function firstVisit(browser, site) {
  const sent = {};
  for (const compressed of [false, true]) {
    const server = await startServer({ root: site, port: 0, compressed });
    const sockets = new Set();
    server.on('connection', (socket) => sockets.add(socket));
    const { context, page } = await openDevicePage(browser, 'phone');
    await page.goto(serverUrl(server));
    await page.evaluate(() => navigator.serviceWorker.ready);
    await page.waitForLoadState('networkidle');
    await context.close();
    sent[compressed ? 'compressed' : 'plain'] = [...sockets].reduce((sum, socket) => sum + socket.bytesWritten, 0);
    server.close();
  }
  return sent;
}

// The first tap's time to the frame that shows it, and two later taps',
// on Start, a player's first touch after a moment taken to look.
async function taps(browser, base) {
  const { context, page, check } = await openDevicePage(browser, 'phone');
  await page.addInitScript(timeFrames);
  await page.goto(base);
  await page.waitForFunction(() => globalThis.__ftBench.firstFrame !== null);
  const box = await page.getByRole('button', { name: /^start/i }).boundingBox();
  for (let tap = 0; tap < 3; tap++) {
    await new Promise((resolve) => setTimeout(resolve, tap === 0 ? 2000 : 1500));
    await page.touchscreen.tap(box.x + box.width / 2, box.y + box.height / 2);
  }
  await page.waitForFunction(() => globalThis.__ftBench.taps.length >= 3);
  const times = await page.evaluate(() => globalThis.__ftBench.taps);
  check();
  await context.close();
  return times;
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
  // What the page's scripts allocate, sampled (an object every 256 bytes
  // on average), collected objects included.
  const devtools = await context.newCDPSession(page);
  const atStart = await memory(page, devtools, false);
  await browser.startTracing(page, {
    categories: ['devtools.timeline', 'v8', 'disabled-by-default-v8.gc', 'cppgc'],
  });
  await devtools.send('HeapProfiler.enable');
  await devtools.send('HeapProfiler.startSampling', {
    samplingInterval: 256,
    includeObjectsCollectedByMajorGC: true,
    includeObjectsCollectedByMinorGC: true,
  });
  // The minute starts here, on the trace's own clock too.
  await page.evaluate(() => {
    globalThis.__ftBench.frameCount = 0;
    console.timeStamp('fruit-trails play starts');
  });
  const until = Date.now() + seconds * 1000;
  while (Date.now() < until) {
    await page.touchscreen.tap(box.x + box.width / 2, box.y + box.height / 2);
    await new Promise((resolve) => setTimeout(resolve, 500));
  }
  // The trace ends first: ending the sampling collects the whole heap.
  const trace = JSON.parse((await browser.stopTracing()).toString());
  const { profile } = await devtools.send('HeapProfiler.stopSampling');
  const frames = await page.evaluate(() => [
    ...globalThis.__ftBench.frames.subarray(0, globalThis.__ftBench.frameCount),
  ]);
  const atEnd = await memory(page, devtools, true);
  check();
  await context.close();
  // Only the pages' main threads: a pause there holds up a frame.
  const mainThreads = new Set(
    trace.traceEvents
      .filter((event) => event.ph === 'M' && event.name === 'thread_name' && event.args?.name === 'CrRendererMain')
      .map((event) => `${event.pid}:${event.tid}`),
  );
  const start = trace.traceEvents.find(
    (event) => event.name === 'TimeStamp' && event.args?.data?.message === 'fruit-trails play starts',
  )?.ts;
  const onMain = (event) => mainThreads.has(`${event.pid}:${event.tid}`);
  // Why each major collection's marking began ("memory reducer": the
  // collector took the page for idle and gave memory back), in order.
  const reasons = trace.traceEvents
    .filter((event) => event.name === 'V8.GCIncrementalMarkingStart' && onMain(event))
    .map((event) => event.args?.value?.gc_reason ?? 'unknown');
  const timed = trace.traceEvents.filter((event) => event.ph === 'X' && onMain(event));
  const pauses = timed
    .filter((event) => GC_PAUSES.has(event.name))
    .map((event) => ({
      name: event.name,
      ms: event.dur / 1000,
      at: event.ts - (start ?? event.ts),
      parts: event.name === 'MajorGC' ? pauseParts(timed, event) : null,
    }));
  return { frames, pauses, reasons, allocated: allocatedByScript(profile), atStart, atEnd };
}

// The milliseconds of each of PAUSE_PARTS inside the pause (on its thread).
function pauseParts(events, pause) {
  const inside = events.filter(
    (event) =>
      event.pid === pause.pid &&
      event.tid === pause.tid &&
      event.ts >= pause.ts &&
      event.ts + event.dur <= pause.ts + pause.dur,
  );
  return PAUSE_PARTS.map(([name, part]) => ({
    part,
    ms: inside.filter((event) => event.name === name).reduce((sum, event) => sum + event.dur / 1000, 0),
  }));
}

// Bytes the sampled profile puts down to each of the site's scripts (by
// the script a function is in: a canvas call's own allocation counts to
// the function that made it), largest first.
function allocatedByScript(profile) {
  const bytes = new Map();
  const visit = (node) => {
    const file = node.callFrame.url ? new URL(node.callFrame.url).pathname.slice(1) : '';
    if (file && node.selfSize > 0) bytes.set(file, (bytes.get(file) ?? 0) + node.selfSize);
    node.children.forEach(visit);
  };
  visit(profile.head);
  return [...bytes].sort((a, b) => b[1] - a[1]);
}

async function main() {
  const { sites, sizesOnly, seconds, loads } = options();
  for (const site of sites) {
    try {
      statSync(path.join(site, 'index.html'));
    } catch {
      console.error(`web_bench: ${site} holds no built game; run cmake --preset web && cmake --build --preset web`);
      process.exit(2);
    }
  }
  printSizes(sites);
  if (sizesOnly) return;
  const site = sites[0];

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
    const sent = await firstVisit(browser, site);
    console.log(
      `A first visit from serve.mjs transfers ${kb(sent.plain)} with every file as it is, ` +
        `${kb(sent.compressed)} with the build's compressed copies`,
    );
    const tapTimes = await taps(browser, base);
    console.log(
      `A tap to the frame after the one that shows it: the first ${ms(tapTimes[0])}, ` +
        `later ones ${tapTimes.slice(1).map(ms).join(', ')} (aim: the first within 10 ms of the later)`,
    );
    const { frames, pauses, reasons, allocated, atStart, atEnd } = await play(browser, base, seconds);
    const sorted = [...frames].sort((a, b) => a - b);
    console.log(
      `Frame time (logic and painting) over ${seconds} s of play, ${frames.length} frames: ` +
        `median ${ms(median(frames))}, 99th percentile ${ms(sorted[Math.floor(frames.length * 0.99)] ?? NaN)}, ` +
        `slowest ${ms(Math.max(...frames))} (aim: median under 4 ms)`,
    );
    const majors = pauses.filter((pause) => pause.name === 'MajorGC');
    const over = pauses.filter((pause) => pause.ms > PAUSE_AIM_MS);
    const longest = pauses.reduce((a, b) => (b.ms > a.ms ? b : a), { name: 'none', ms: 0 });
    console.log(
      `Garbage-collection pauses over ${seconds} s of play: ${pauses.length}, ${majors.length} major, longest ` +
        `${ms(longest.ms)} (${longest.name}), ${over.length} over ${PAUSE_AIM_MS} ms (aim: no major one, none over ${PAUSE_AIM_MS} ms)`,
    );
    if (over.length > 0 || majors.length > 0) {
      const shown = pauses.filter((pause) => pause.ms > PAUSE_AIM_MS || pause.name === 'MajorGC');
      console.log(`  ${shown.map((p) => `${p.name} ${ms(p.ms)} at ${(p.at / 1e6).toFixed(1)} s`).join(', ')}`);
    }
    if (reasons.length > 0) console.log(`  major collections begun by: ${reasons.join(', ')}`);
    for (const pause of majors) {
      const parts = pause.parts.filter((p) => p.ms >= 0.01).map((p) => `${p.part} ${ms(p.ms)}`);
      console.log(
        `  the ${ms(pause.ms)} pause at ${(pause.at / 1e6).toFixed(1)} s: ${parts.join(', ') || 'no parts traced'}`,
      );
    }
    const shown = (m) => `JS heap ${mb(m.heap)}, canvases ${mb(m.canvas)} (${m.canvases})`;
    console.log(
      `Memory at the start of play: ${shown(atStart)} (garbage not yet collected counted too); ` +
        `after ${seconds} s, collected: ${shown(atEnd)}`,
    );
    const total = allocated.reduce((sum, [, bytes]) => sum + bytes, 0);
    console.log(
      `Allocated by the site's scripts over ${seconds} s of play (sampled): ${kb(total)}, ` +
        `${(total / Math.max(1, frames.length)).toFixed(0)} bytes a frame; ` +
        allocated.map(([file, bytes]) => `${file} ${kb(bytes)}`).join(', '),
    );
  } finally {
    await browser.close();
    server.close();
  }
}

await main();
