#!/usr/bin/env node
// Bundles the page's modules for shipping: app.js and every module it
// imports become one minified app.js in the site, and install.js is
// minified on its own (the page's head loads it first, to register the
// offline worker). The test hook stays a file of its own, imported only by a
// page opened with ?test. Copies of the modules an older build left in the
// site are removed, so the offline worker does not keep them.
//
// With --glue it minifies Emscripten's glue (a classic script) in place,
// after each link of the players' build.
//
//   node frontends/web/bundle_page.mjs WWW_DIR SITE_DIR
//   node frontends/web/bundle_page.mjs --glue FILE

import { existsSync, readFileSync, readdirSync, rmSync, rmdirSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const ENTRY_POINTS = ['app.js', 'install.js'];
// Imported at run time from the site, never bundled.
const EXTERNAL = ['./test/hook.js'];

async function loadEsbuild() {
  try {
    return await import('esbuild');
  } catch (error) {
    throw new Error(`cannot load esbuild (run npm ci --ignore-scripts in the project's root): ${error.message}`);
  }
}

export async function bundlePage(www, site) {
  const esbuild = await loadEsbuild();
  let result;
  try {
    result = await esbuild.build({
      entryPoints: ENTRY_POINTS.map((file) => path.join(www, file)),
      outbase: www,
      outdir: site,
      bundle: true,
      minify: true,
      format: 'esm',
      target: 'es2022',
      external: EXTERNAL,
      legalComments: 'none',
      metafile: true,
      logLevel: 'silent',
    });
  } catch (error) {
    const first = error.errors?.[0];
    const where = first?.location ? `${first.location.file}:${first.location.line}: ` : '';
    throw new Error(`${where}${first?.text ?? error.message}`);
  }
  const inputs = Object.keys(result.metafile.inputs).map((file) => path.relative(www, path.resolve(file)));
  for (const file of inputs) {
    if (ENTRY_POINTS.includes(file)) continue;
    const stale = path.join(site, file);
    if (existsSync(stale)) rmSync(stale);
    const folder = path.dirname(stale);
    if (folder !== path.resolve(site) && existsSync(folder) && readdirSync(folder).length === 0) rmdirSync(folder);
  }
  // What each script of the site still imports when it runs.
  const imports = {};
  for (const [file, output] of Object.entries(result.metafile.outputs)) {
    imports[path.relative(site, path.resolve(file))] = output.imports.map(({ path: name, kind }) => ({ name, kind }));
  }
  return { modules: inputs, imports };
}

// Minifies the glue in place: local names shortened, whitespace and
// comments gone; it still defines createFruitTrails for the page.
export async function minifyGlue(file) {
  const esbuild = await loadEsbuild();
  let code;
  try {
    ({ code } = await esbuild.transform(readFileSync(file, 'utf8'), { minify: true, legalComments: 'none' }));
  } catch (error) {
    const first = error.errors?.[0];
    throw new Error(`${file}:${first?.location?.line ?? 0}: ${first?.text ?? error.message}`);
  }
  writeFileSync(file, code);
}

async function main() {
  const [first, second] = process.argv.slice(2);
  if (!first || !second || process.argv.length > 4) {
    console.error('usage: bundle_page.mjs WWW_DIR SITE_DIR | bundle_page.mjs --glue FILE');
    process.exit(2);
  }
  try {
    if (first === '--glue') await minifyGlue(path.resolve(second));
    else await bundlePage(path.resolve(first), path.resolve(second));
  } catch (error) {
    console.error(`bundle_page: ${error.message}`);
    process.exit(1);
  }
}

if (process.argv[1] && path.resolve(process.argv[1]) === fileURLToPath(import.meta.url)) await main();
