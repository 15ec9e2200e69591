#!/usr/bin/env node
// Finishes the built web game for shipping: draws the icons from the SVG art,
// writes the manifest, puts the security policy and the install links into
// the page, and writes the service worker that keeps every file of the build
// under a cache named after their contents.
//
//   node frontends/web/ship_site.mjs SITE_DIR

import { spawnSync } from 'node:child_process';
import { createHash } from 'node:crypto';
import { mkdirSync, readdirSync, readFileSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { gzipSync } from 'node:zlib';

import { transformSync } from 'esbuild';

import { INSTALL, NOT_FOR_PLAYERS } from './install.mjs';
import { CONTENT_SECURITY_POLICY } from './policy.mjs';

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

// Every file of the site, relative to it, in a stable order.
function siteFiles(site, folder = '') {
  return readdirSync(path.join(site, folder), { withFileTypes: true })
    .flatMap((entry) => {
      const relative = folder ? `${folder}/${entry.name}` : entry.name;
      return entry.isDirectory() ? siteFiles(site, relative) : [relative];
    })
    .sort();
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
  // Minified, as the page's scripts are: it is sent with them.
  const { code: body } = transformSync(readFileSync(path.join(here, 'offline_worker.js'), 'utf8'), {
    minify: true,
    legalComments: 'none',
  });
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
// never sent), raw and gzipped at level 9; `code` is the part that is code.
export function sentFiles(site) {
  const rows = [...playerFiles(site), WORKER_FILE].map((file) => {
    const bytes = readFileSync(path.join(site, file));
    return { file, raw: bytes.length, gzipped: gzipSync(bytes, { level: 9 }).length };
  });
  const code = rows.filter((row) => CODE_EXTENSIONS.has(path.extname(row.file)));
  const sum = (list, key) => list.reduce((total, row) => total + row[key], 0);
  return { rows, code, codeGzipped: sum(code, 'gzipped'), allGzipped: sum(rows, 'gzipped'), allRaw: sum(rows, 'raw') };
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
  try {
    const art = playerFiles(site).filter((file) => file.startsWith('assets/') && file.endsWith('.svg'));
    writeFileSync(pageFile, shippedPage(html, art));
  } catch (error) {
    throw new Error(`${pageFile}: ${error.message}`);
  }
  return writeWorker(site);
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
