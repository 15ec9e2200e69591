#!/usr/bin/env node
// Figures (printed, not judged) of the links a player shares: for games the
// simulator plays under each policy, the record's size and the length of
// its link (the page's own packing: deflate-raw and base64url, www/share.js)
// on an address of a typical length; the mean, the median and the largest.
//
//   node frontends/web/bench/share_links.mjs [--games N] [--cli PATH]

import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';

import { readOptions, wholeNumber } from '../options.mjs';
import { projectRoot } from '../tests/sites.mjs';
import { linkTo, packRecord } from '../www/share.js';

const USAGE = 'usage: share_links.mjs [--games N] [--cli PATH]';
const POLICIES = ['random', 'sensible', 'cautious'];
// Where a player's copy of the game might be served from.
const PAGE = { origin: 'https://fruit-trails.example.org', pathname: '/play/' };

function options() {
  try {
    const values = readOptions(
      process.argv.slice(2),
      {
        games: { type: 'string', default: '40' },
        cli: {
          type: 'string',
          default: path.join(projectRoot, 'build', 'release', 'tools', 'cli', 'fruit-trails-cli'),
        },
      },
      USAGE,
    );
    if (values === null) {
      console.log(USAGE);
      process.exit(0);
    }
    return { games: wholeNumber('games', values.games, 1, 10000), cli: values.cli };
  } catch (error) {
    console.error(`share_links: ${error.message}`);
    process.exit(2);
  }
}

function figures(values) {
  const sorted = [...values].sort((a, b) => a - b);
  const mean = values.reduce((a, b) => a + b, 0) / values.length;
  return `mean ${Math.round(mean)}, median ${sorted[Math.floor(sorted.length / 2)]}, largest ${sorted.at(-1)}`;
}

const { games, cli } = options();
const dir = mkdtempSync(path.join(os.tmpdir(), 'share-links-'));
try {
  for (const policy of POLICIES) {
    const records = [];
    const links = [];
    for (let game = 0; game < games; game++) {
      const file = path.join(dir, `${policy}-${game}.rec`);
      execFileSync(cli, [
        'simulate',
        '--games',
        String(game + 1),
        '--policy',
        policy,
        '--jobs',
        '1',
        '--record-game',
        String(game),
        '--record-file',
        file,
      ]);
      const record = readFileSync(file, 'utf8');
      records.push(Buffer.byteLength(record));
      links.push(linkTo(await packRecord(record), PAGE).length);
    }
    console.log(`${policy}, ${games} games: record bytes ${figures(records)}; link characters ${figures(links)}`);
  }
} finally {
  rmSync(dir, { recursive: true, force: true });
}
