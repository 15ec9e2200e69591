// Shipping the built site: the page's policy and install links, the
// manifest and its icons, and a worker that keeps exactly the players' files
// under a name that changes with them.
import assert from 'node:assert/strict';
import { existsSync, mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { after, before, describe, it } from 'node:test';

import { bundlePage } from '../bundle_page.mjs';
import { INSTALL } from '../install.mjs';
import { CONTENT_SECURITY_POLICY } from '../policy.mjs';
import { playerFiles, shippedPage } from '../ship_site.mjs';
import { decodePng } from './png.mjs';
import { projectRoot, shippedPlaceholder } from './sites.mjs';

function pngSize(file) {
  const bytes = readFileSync(file);
  assert.equal(bytes.subarray(1, 4).toString('latin1'), 'PNG', file);
  return [bytes.readUInt32BE(16), bytes.readUInt32BE(20)];
}

function workerTable(site) {
  const text = readFileSync(path.join(site, 'sw.js'), 'utf8');
  const name = text.match(/^const CACHE_NAME = (".*");$/m);
  const files = text.match(/^const BUILD_FILES = (\[[\s\S]*?\]);$/m);
  return { cacheName: JSON.parse(name[1]), files: JSON.parse(files[1]) };
}

describe('shipping the site', () => {
  let placeholder;
  before(() => {
    placeholder = shippedPlaceholder();
  });
  after(() => placeholder.remove());

  it('puts one policy first in the head, replacing any the page had, however often it runs', () => {
    const page =
      '<!doctype html><html><head>\n<meta charset="utf-8">\n' +
      '<meta http-equiv="Content-Security-Policy" content="default-src *">\n<title>t</title></head><body></body></html>';
    const once = shippedPage(page);
    assert.equal(shippedPage(once), once);
    const policies = [...once.matchAll(/http-equiv="Content-Security-Policy" content="([^"]*)"/g)];
    assert.deepEqual(
      policies.map((m) => m[1]),
      [CONTENT_SECURITY_POLICY],
    );
    assert.ok(once.indexOf('charset') < once.indexOf('Content-Security-Policy'));
    assert.ok(once.indexOf('Content-Security-Policy') < once.indexOf('<title>'));
    assert.match(once, /<link rel="manifest" href="manifest.webmanifest">/);
    assert.match(once, /<script type="module" src="install.js"><\/script>/);
    assert.throws(() => shippedPage('<p>no head</p>'), /no <head>/);
  });

  it('writes a manifest the home screen can install, with icons drawn at their sizes', () => {
    const manifest = JSON.parse(readFileSync(path.join(placeholder.site, 'manifest.webmanifest'), 'utf8'));
    assert.equal(manifest.name, INSTALL.name);
    assert.equal(manifest.display, 'standalone');
    assert.equal(manifest.orientation, 'portrait');
    assert.equal(manifest.theme_color, INSTALL.themeColor);
    assert.equal(manifest.start_url, './');
    const sizes = new Set();
    const theme = [1, 3, 5].map((i) => parseInt(INSTALL.themeColor.slice(i, i + 2), 16));
    for (const icon of manifest.icons) {
      const [width, height] = pngSize(path.join(placeholder.site, icon.src));
      assert.equal(icon.sizes, `${width}x${height}`, icon.src);
      sizes.add(width);
      // The art on the theme colour: the corners are the colour, the
      // cherries in the middle are not.
      const picture = decodePng(readFileSync(path.join(placeholder.site, icon.src)));
      assert.deepEqual(picture.at(1, 1), theme, icon.src);
      assert.deepEqual(picture.at(width - 2, height - 2), theme, icon.src);
      assert.notDeepEqual(picture.at(width * 0.34, height * 0.64), theme, icon.src);
    }
    assert.deepEqual(
      [...sizes].sort((a, b) => a - b),
      [192, 512],
    );
  });

  it('keeps every file players load, not the worker itself nor the test hook', () => {
    mkdirSync(path.join(placeholder.site, 'test'), { recursive: true });
    writeFileSync(path.join(placeholder.site, 'test', 'hook.js'), '// test only\n');
    placeholder.reship();
    const { files } = workerTable(placeholder.site);
    assert.deepEqual(files, ['./', ...playerFiles(placeholder.site)]);
    for (const file of [
      'index.html',
      'page.js',
      'empty.wasm',
      'manifest.webmanifest',
      'icons/icon-512.png',
      'install.js',
    ]) {
      assert.ok(files.includes(file), file);
    }
    assert.ok(!files.includes('sw.js'));
    assert.ok(!files.some((file) => file.startsWith('test/')));
  });

  it('names the cache after the files: the same build keeps it, a changed file changes it', () => {
    const before = workerTable(placeholder.site).cacheName;
    assert.match(before, /^fruit-trails-[0-9a-f]{16}$/);
    placeholder.reship();
    assert.equal(workerTable(placeholder.site).cacheName, before);
    writeFileSync(path.join(placeholder.site, 'page.js'), `${readFileSync(path.join(placeholder.site, 'page.js'))}\n`);
    placeholder.reship();
    assert.notEqual(workerTable(placeholder.site).cacheName, before);
  });
});

describe('bundling the page', () => {
  it('makes one script of the page and its modules, leaving only the test hook to import, and drops older copies', async () => {
    const www = path.join(projectRoot, 'frontends', 'web', 'www');
    const site = mkdtempSync(path.join(os.tmpdir(), 'ft-bundle-'));
    try {
      // What a build from before the bundle left: each module a file.
      mkdirSync(path.join(site, 'paint'));
      for (const stale of ['painter.js', 'sound.js', 'paint/text.js'])
        writeFileSync(path.join(site, stale), '// old\n');
      const { modules, imports } = await bundlePage(www, site);
      assert.ok(modules.includes('painter.js') && modules.includes('paint/changes.js'), modules.join(' '));
      assert.deepEqual(imports, { 'app.js': [{ name: './test/hook.js', kind: 'dynamic-import' }], 'install.js': [] });
      for (const stale of ['painter.js', 'sound.js', 'paint']) assert.ok(!existsSync(path.join(site, stale)), stale);
      // Minified: far smaller than the modules it holds.
      const sources = modules.reduce((total, file) => total + readFileSync(path.join(www, file)).length, 0);
      assert.ok(readFileSync(path.join(site, 'app.js')).length < sources / 2);
    } finally {
      rmSync(site, { recursive: true, force: true });
    }
  });
});
