#!/usr/bin/env node
// Finishes the built web game for shipping: draws the icons from the SVG art,
// writes the manifest, minifies the style, puts the security policy, the
// description and the install links into the page, writes the service
// worker that keeps every file of the build under a cache named after their
// contents, and leaves a brotli and a gzip copy beside every text and wasm
// file for servers that send them as they are.
//
//   node frontends/web/ship_site.mjs SITE_DIR

import { spawnSync } from 'node:child_process';
import { createHash } from 'node:crypto';
import { existsSync, mkdirSync, readdirSync, readFileSync, rmSync, statSync, writeFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { brotliCompressSync, constants as zlib, gzipSync } from 'node:zlib';

import { INSTALL, NOT_FOR_PLAYERS } from './install.mjs';
import { COMPRESSED_COPIES, COMPRESSIBLE, CONTENT_SECURITY_POLICY } from './policy.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const projectRoot = path.resolve(here, '..', '..');

export const MANIFEST_FILE = 'manifest.webmanifest';
export const WORKER_FILE = 'sw.js';
// The code a phone is sent on its first visit (the page, its scripts and
// style, the game's wasm, the manifest and the worker), gzipped, may not
// grow past this.
export const CODE_LIMIT = 120 * 1024;
const CODE_EXTENSIONS = new Set(['.wasm', '.js', '.mjs', '.html', '.css', '.webmanifest']);
const HEAD_BEGIN = '<!-- shipped: begin -->';
const HEAD_END = '<!-- shipped: end -->';

function esbuild() {
  try {
    return createRequire(import.meta.url)('esbuild');
  } catch (error) {
    throw new Error(`cannot load esbuild (run npm ci --ignore-scripts in the project's root): ${error.message}`);
  }
}

function iconFile(size) {
  return `icons/icon-${size}.png`;
}

function drawIcons(site) {
  mkdirSync(path.join(site, 'icons'), { recursive: true });
  const art = path.join(projectRoot, INSTALL.iconArt);
  for (const size of INSTALL.iconSizes) {
    const drawn = Math.round(size * INSTALL.iconArtShare);
    const margin = Math.round((size - drawn) / 2);
    const run = spawnSync(
      'rsvg-convert',
      [
        '--width',
        `${drawn}`,
        '--height',
        `${drawn}`,
        '--page-width',
        `${size}`,
        '--page-height',
        `${size}`,
        '--left',
        `${margin}`,
        '--top',
        `${margin}`,
        '--background-color',
        INSTALL.themeColor,
        '--output',
        path.join(site, iconFile(size)),
        art,
      ],
      { encoding: 'utf8' },
    );
    if (run.error)
      throw new Error(`cannot run rsvg-convert (scripts/deps.sh installs librsvg2-bin): ${run.error.message}`);
    if (run.status !== 0) throw new Error(`rsvg-convert could not draw ${art}: ${run.stderr.trim()}`);
  }
}

function writeManifest(site) {
  const manifest = {
    name: INSTALL.name,
    short_name: INSTALL.shortName,
    description: INSTALL.description,
    id: './',
    start_url: './',
    scope: './',
    display: 'standalone',
    orientation: 'portrait',
    theme_color: INSTALL.themeColor,
    background_color: INSTALL.backgroundColor,
    icons: INSTALL.iconSizes.flatMap((size) => [
      { src: iconFile(size), sizes: `${size}x${size}`, type: 'image/png', purpose: 'any' },
      { src: iconFile(size), sizes: `${size}x${size}`, type: 'image/png', purpose: 'maskable' },
    ]),
  };
  writeFileSync(path.join(site, MANIFEST_FILE), `${JSON.stringify(manifest)}\n`);
}

// The style sheets, minified in place (minifying one twice changes nothing).
function minifyStyles(site) {
  for (const file of siteFiles(site).filter((name) => name.endsWith('.css'))) {
    const where = path.join(site, file);
    const { code } = esbuild().transformSync(readFileSync(where, 'utf8'), { loader: 'css', minify: true });
    writeFileSync(where, code);
  }
}

function escapeAttribute(text) {
  return text.replaceAll('&', '&amp;').replaceAll('"', '&quot;');
}

// The page's head gains, first of all, the policy (so it covers every
// script after it), the install links, the script that registers the
// worker and the drawings of the site's art (fetched from the start, not
// once the scripts have run: the first frame waits for it). Running again
// replaces what an earlier run put there.
export function shippedPage(html, art = []) {
  const lines = [
    HEAD_BEGIN,
    `<meta http-equiv="Content-Security-Policy" content="${escapeAttribute(CONTENT_SECURITY_POLICY)}">`,
    `<meta name="description" content="${escapeAttribute(INSTALL.description)}">`,
    `<meta name="theme-color" content="${INSTALL.themeColor}">`,
    `<link rel="manifest" href="${MANIFEST_FILE}">`,
    `<link rel="icon" type="image/png" sizes="192x192" href="${iconFile(192)}">`,
    `<link rel="apple-touch-icon" href="${iconFile(192)}">`,
    '<script type="module" src="install.js"></script>',
    ...art.map((file) => `<link rel="preload" href="${escapeAttribute(file)}" as="image">`),
    HEAD_END,
  ];
  let page = html.replace(new RegExp(`${HEAD_BEGIN}[\\s\\S]*?${HEAD_END}\\n?`), '');
  page = page.replace(/<meta\s+http-equiv=["']?Content-Security-Policy["']?[^>]*>\s*/i, '');
  const head = page.match(/<head[^>]*>\s*(<meta\s+charset=[^>]*>\s*)?/i);
  if (head === null) throw new Error('index.html has no <head>');
  const at = head.index + head[0].length;
  return `${page.slice(0, at)}${lines.join('\n')}\n${page.slice(at)}`;
}

// The brotli and gzip copies of a file, beside it.
function isCompressedCopy(file) {
  return COMPRESSED_COPIES.some(({ suffix }) => file.endsWith(suffix));
}

// Every file of the site, relative to it, in a stable order; with `copies`
// the compressed copies too.
function siteFiles(site, { copies = false } = {}, folder = '') {
  return readdirSync(path.join(site, folder), { withFileTypes: true })
    .flatMap((entry) => {
      const relative = folder ? `${folder}/${entry.name}` : entry.name;
      if (entry.isDirectory()) return siteFiles(site, { copies }, relative);
      return copies || !isCompressedCopy(relative) ? [relative] : [];
    })
    .sort();
}

const COMPRESSORS = {
  br: (bytes) =>
    brotliCompressSync(bytes, {
      params: {
        [zlib.BROTLI_PARAM_QUALITY]: zlib.BROTLI_MAX_QUALITY,
        [zlib.BROTLI_PARAM_SIZE_HINT]: bytes.length,
        [zlib.BROTLI_PARAM_MODE]: zlib.BROTLI_MODE_GENERIC,
      },
    }),
  gzip: (bytes) => gzipSync(bytes, { level: 9 }),
};

// A brotli and a gzip copy beside every text and wasm file, made again only
// when the file is newer than its copy; copies whose file is gone go too.
// Returns how many copies were made.
export function writeCompressedCopies(site) {
  let made = 0;
  for (const file of siteFiles(site)) {
    if (!COMPRESSIBLE.has(path.extname(file).toLowerCase())) continue;
    const source = path.join(site, file);
    const sourceTime = statSync(source).mtimeMs;
    let bytes = null;
    for (const { encoding, suffix } of COMPRESSED_COPIES) {
      const copy = `${source}${suffix}`;
      if (existsSync(copy) && statSync(copy).mtimeMs >= sourceTime) continue;
      bytes ??= readFileSync(source);
      writeFileSync(copy, COMPRESSORS[encoding](bytes));
      made++;
    }
  }
  for (const file of siteFiles(site, { copies: true }).filter(isCompressedCopy)) {
    const source = file.slice(0, file.lastIndexOf('.'));
    if (!existsSync(path.join(site, source)) || !COMPRESSIBLE.has(path.extname(source).toLowerCase()))
      rmSync(path.join(site, file));
  }
  return made;
}

export function playerFiles(site) {
  return siteFiles(site).filter(
    (file) => file !== WORKER_FILE && !NOT_FOR_PLAYERS.some((folder) => file.startsWith(folder)),
  );
}

function writeWorker(site) {
  const files = playerFiles(site);
  const hash = createHash('sha256');
  for (const file of files) {
    hash.update(`${file}\0`);
    hash.update(readFileSync(path.join(site, file)));
  }
  const cacheName = `fruit-trails-${hash.digest('hex').slice(0, 16)}`;
  const body = esbuild().transformSync(readFileSync(path.join(here, 'offline_worker.js'), 'utf8'), {
    minify: true,
    legalComments: 'none',
  }).code;
  const worker = [
    `const CACHE_NAME = ${JSON.stringify(cacheName)};`,
    `const BUILD_FILES = ${JSON.stringify(['./', ...files])};`,
    body,
  ].join('\n');
  writeFileSync(path.join(site, WORKER_FILE), worker);
  return { cacheName, fileCount: files.length };
}

// What a phone fetches on its first visit, file by file (the page, the
// code, the art, the icons and the worker that keeps them; the test hook is
// never sent), raw and gzipped at level 9, and the size of its brotli copy
// where the build made one (else the raw size: it is sent as it is);
// `code` is the part that is code.
export function sentFiles(site) {
  const rows = [...playerFiles(site), WORKER_FILE].map((file) => {
    const bytes = readFileSync(path.join(site, file));
    const brotli = path.join(site, `${file}.br`);
    return {
      file,
      raw: bytes.length,
      gzipped: gzipSync(bytes, { level: 9 }).length,
      brotli: existsSync(brotli) ? statSync(brotli).size : bytes.length,
    };
  });
  const code = rows.filter((row) => CODE_EXTENSIONS.has(path.extname(row.file)));
  const sum = (list, key) => list.reduce((total, row) => total + row[key], 0);
  return {
    rows,
    code,
    codeGzipped: sum(code, 'gzipped'),
    allGzipped: sum(rows, 'gzipped'),
    allRaw: sum(rows, 'raw'),
    allBrotli: sum(rows, 'brotli'),
  };
}

export const kilobytes = (bytes) => `${(bytes / 1024).toFixed(1)} KB`;

// Ships the built site in place; returns the cache name and how many files
// the worker keeps. Throws with a one-line reason.
export function shipSite(site) {
  const pageFile = path.join(site, 'index.html');
  let html;
  try {
    html = readFileSync(pageFile, 'utf8');
  } catch (error) {
    throw new Error(`cannot read ${pageFile}: ${error.message}`);
  }
  drawIcons(site);
  writeManifest(site);
  minifyStyles(site);
  try {
    const art = playerFiles(site).filter((file) => file.startsWith('assets/') && file.endsWith('.svg'));
    writeFileSync(pageFile, shippedPage(html, art));
  } catch (error) {
    throw new Error(`${pageFile}: ${error.message}`);
  }
  const worker = writeWorker(site);
  return { ...worker, compressed: writeCompressedCopies(site) };
}

function main() {
  const site = process.argv[2];
  if (!site || process.argv.length > 3) {
    console.error('usage: ship_site.mjs SITE_DIR');
    process.exit(2);
  }
  try {
    const { cacheName, fileCount } = shipSite(site);
    const sent = sentFiles(site).codeGzipped;
    console.log(
      `ship_site: ${fileCount} files of ${site} cached offline as ${cacheName}; ` +
        `code sent ${kilobytes(sent)} gzipped (limit ${kilobytes(CODE_LIMIT)})`,
    );
    if (sent > CODE_LIMIT) {
      throw new Error(
        `the code sent to a phone is ${kilobytes(sent)} gzipped, over the limit of ${kilobytes(CODE_LIMIT)}`,
      );
    }
  } catch (error) {
    console.error(`ship_site: ${error.message}`);
    process.exit(1);
  }
}

if (process.argv[1] && path.resolve(process.argv[1]) === fileURLToPath(import.meta.url)) main();
