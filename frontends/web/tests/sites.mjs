// The sites the tests serve: the built game, or the placeholder page
// shipped as the build ships the game (icons, manifest, worker, policy).

import { cpSync, mkdtempSync, rmSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

import { shipSite } from '../ship_site.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
export const projectRoot = path.resolve(here, '..', '..', '..');

// A shipped copy of the placeholder page in a new folder; `remove()` deletes it.
export function shippedPlaceholder() {
  const site = mkdtempSync(path.join(os.tmpdir(), 'ft-site-'));
  cpSync(path.join(here, 'fixtures', 'placeholder'), site, { recursive: true });
  cpSync(path.join(here, '..', 'www', 'install.js'), path.join(site, 'install.js'));
  const shipped = shipSite(site);
  return {
    site,
    ...shipped,
    reship: () => shipSite(site),
    remove: () => rmSync(site, { recursive: true, force: true }),
  };
}
