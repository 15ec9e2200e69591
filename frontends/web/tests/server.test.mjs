// The static server: types, the policy header, and nothing served from
// outside its folder.
import assert from 'node:assert/strict';
import { after, before, describe, it } from 'node:test';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import http from 'node:http';
import { spawn, spawnSync } from 'node:child_process';
import { once } from 'node:events';
import fs from 'node:fs';
import net from 'node:net';
import os from 'node:os';

import { HEADER_POLICY } from '../policy.mjs';
import { fileForRequest, serverUrl, startServer } from '../serve.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const root = path.join(here, 'fixtures', 'placeholder');

// A raw request, so that paths reach the server exactly as written.
function request(base, method, rawPath, headers = {}) {
  const url = new URL(base);
  return new Promise((resolve, reject) => {
    const req = http.request({ host: url.hostname, port: url.port, method, path: rawPath, headers }, (res) => {
      let body = '';
      res.on('data', (chunk) => (body += chunk));
      res.on('end', () => resolve({ status: res.statusCode, headers: res.headers, body }));
    });
    req.on('error', reject);
    req.end();
  });
}

describe('static server', () => {
  let server;
  let base;
  before(async () => {
    server = await startServer({ root, port: 0 });
    base = serverUrl(server);
  });
  after(() => server.close());

  it('sends each kind of file with its type and the policy header', async () => {
    const cases = [
      ['/', 'text/html; charset=utf-8'],
      ['/index.html', 'text/html; charset=utf-8'],
      ['/page.js', 'text/javascript; charset=utf-8'],
      ['/empty.wasm', 'application/wasm'],
      ['/app.webmanifest', 'application/manifest+json'],
    ];
    for (const [file, type] of cases) {
      const response = await request(base, 'GET', file);
      assert.equal(response.status, 200, file);
      assert.equal(response.headers['content-type'], type, file);
      assert.equal(response.headers['content-security-policy'], HEADER_POLICY, file);
      assert.equal(response.headers['x-content-type-options'], 'nosniff', file);
    }
  });

  it('answers a request for an unchanged file with 304', async () => {
    const first = await request(base, 'GET', '/page.js');
    assert.match(first.headers.etag, /^".+"$/);
    const again = await request(base, 'GET', '/page.js', { 'If-None-Match': first.headers.etag });
    assert.equal(again.status, 304);
    assert.equal(again.body, '');
    const stale = await request(base, 'GET', '/page.js', { 'If-None-Match': '"other"' });
    assert.equal(stale.status, 200);
    assert.equal(stale.body, first.body);
  });

  it('answers HEAD without a body and refuses other methods', async () => {
    const head = await request(base, 'HEAD', '/page.js');
    assert.equal(head.status, 200);
    assert.equal(head.body, '');
    assert.ok(Number(head.headers['content-length']) > 0);
    const post = await request(base, 'POST', '/page.js');
    assert.equal(post.status, 405);
    assert.equal(post.headers.allow, 'GET, HEAD');
  });

  it('serves nothing outside its folder and nothing that is not a file', async () => {
    const cases = [
      ['/../server.test.mjs', 404],
      ['/%2e%2e/server.test.mjs', 404],
      ['/..%2fserver.test.mjs', 400],
      ['/%2e%2e%2f%2e%2e%2fpolicy.mjs', 400],
      ['/%ZZ', 400],
      ['/page.js%00.html', 400],
      ['/no-such-file.js', 404],
      ['/fixtures/', 404],
    ];
    for (const [rawPath, status] of cases) {
      const response = await request(base, 'GET', rawPath);
      assert.equal(response.status, status, rawPath);
      assert.doesNotMatch(response.body, /describe\(|CONTENT_TYPES/, rawPath);
    }
  });

  it('maps request paths into the folder', () => {
    assert.equal(fileForRequest('/site', '/'), path.resolve('/site/index.html'));
    assert.equal(fileForRequest('/site', '/art/a.svg?v=2'), path.resolve('/site/art/a.svg'));
    assert.equal(fileForRequest('/site', '/a/../../etc/passwd'), path.resolve('/site/etc/passwd'));
    assert.equal(fileForRequest('/site', '/..%2F..%2Fetc%2Fpasswd'), null);
  });
});

// A folder of its own for a test, with the game's page in it.
function scratchSite(name) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), `ft-serve-${name}-`));
  fs.writeFileSync(path.join(dir, 'index.html'), '<!doctype html><title>t</title>');
  return dir;
}

describe('static server under attack', () => {
  it('follows no link out of its folder', async () => {
    const site = scratchSite('links');
    fs.writeFileSync(path.join(site, 'inside.txt'), 'inside');
    fs.symlinkSync('/etc', path.join(site, 'outside'));
    fs.symlinkSync('/proc/self/mem', path.join(site, 'mem.txt'));
    fs.symlinkSync(path.join(site, 'inside.txt'), path.join(site, 'alias.txt'));
    const server = await startServer({ root: site, port: 0 });
    try {
      const base = serverUrl(server);
      for (const [rawPath, status] of [
        ['/outside/hostname', 404],
        ['/outside/passwd', 404],
        ['/mem.txt', 404],
        ['/alias.txt', 200],
      ]) {
        const response = await request(base, 'GET', rawPath);
        assert.equal(response.status, status, rawPath);
      }
      assert.equal((await request(base, 'GET', '/index.html')).status, 200);
    } finally {
      server.close();
    }
  });

  it('answers a file it cannot read with an error and keeps serving', async () => {
    // /proc/self/mem opens but cannot be read from its start (EIO).
    const proc = await startServer({ root: '/proc/self', port: 0 });
    try {
      const base = serverUrl(proc);
      const failed = await request(base, 'GET', '/mem');
      assert.equal(failed.status, 500);
      assert.equal(failed.headers['x-content-type-options'], 'nosniff');
      assert.equal((await request(base, 'GET', '/status')).status, 200);
    } finally {
      proc.close();
    }
    // Only a user other than root is refused by the file's permissions.
    if (process.getuid?.() !== 0) {
      const site = scratchSite('unreadable');
      fs.writeFileSync(path.join(site, 'secret.js'), 'x');
      fs.chmodSync(path.join(site, 'secret.js'), 0);
      const server = await startServer({ root: site, port: 0 });
      try {
        assert.equal((await request(serverUrl(server), 'GET', '/secret.js')).status, 403);
        assert.equal((await request(serverUrl(server), 'GET', '/index.html')).status, 200);
      } finally {
        server.close();
      }
    }
  });

  it('survives files made and deleted beside its requests', async () => {
    const site = scratchSite('flicker');
    const file = path.join(site, 'flicker.js');
    const body = 'x'.repeat(100_000);
    const server = await startServer({ root: site, port: 0 });
    let churning = true;
    const churn = (async () => {
      while (churning) {
        fs.writeFileSync(file, body);
        await new Promise((resolve) => setImmediate(resolve));
        fs.rmSync(file, { force: true });
        await new Promise((resolve) => setImmediate(resolve));
      }
    })();
    try {
      const base = serverUrl(server);
      const seen = new Set();
      for (let i = 0; i < 150; ++i) {
        const response = await request(base, 'GET', '/flicker.js').catch(() => ({ status: 'cut' }));
        seen.add(response.status);
        if (response.status === 200) assert.ok(body.startsWith(response.body));
      }
      for (const status of seen) assert.ok([200, 404, 'cut'].includes(status), String(status));
      assert.equal((await request(base, 'GET', '/index.html')).status, 200);
    } finally {
      churning = false;
      await churn;
      server.close();
    }
  });

  it('sends the security headers with its error replies too', async () => {
    const server = await startServer({ root, port: 0 });
    try {
      const base = serverUrl(server);
      for (const [method, rawPath, status] of [
        ['GET', '/%ZZ', 400],
        ['GET', '/no-such-file.js', 404],
        ['POST', '/page.js', 405],
      ]) {
        const response = await request(base, method, rawPath);
        assert.equal(response.status, status, rawPath);
        assert.equal(response.headers['content-security-policy'], HEADER_POLICY, rawPath);
        assert.equal(response.headers['x-content-type-options'], 'nosniff', rawPath);
        assert.equal(response.headers['referrer-policy'], 'no-referrer', rawPath);
      }
    } finally {
      server.close();
    }
  });

  it('closes connections that stay idle or send their headers too slowly', async () => {
    const timeouts = { headersMs: 300, requestMs: 600, keepAliveMs: 200 };
    const server = await startServer({ root, port: 0, timeouts });
    const { port } = server.address();
    const closedWithin = async (socket, ms) => {
      const closed = once(socket, 'close').then(() => true);
      const late = new Promise((resolve) => setTimeout(() => resolve(false), ms).unref());
      return Promise.race([closed, late]);
    };
    try {
      const silent = net.connect(port, '127.0.0.1');
      await once(silent, 'connect');
      const trickle = net.connect(port, '127.0.0.1');
      await once(trickle, 'connect');
      for (const socket of [silent, trickle]) socket.on('error', () => {}).resume();
      trickle.write('GET / HTTP/1.1\r\nHost: x\r\nX-Slow: ');
      const [silentClosed, trickleClosed] = await Promise.all([
        closedWithin(silent, 3000),
        closedWithin(trickle, 3000),
      ]);
      assert.ok(silentClosed, 'a silent connection stayed open');
      assert.ok(trickleClosed, 'a connection trickling its headers stayed open');
      // A finished request's connection is closed once it has been idle.
      const kept = net.connect(port, '127.0.0.1');
      await once(kept, 'connect');
      kept.on('data', () => {});
      kept.on('error', () => {});
      kept.write('GET /page.js HTTP/1.1\r\nHost: x\r\n\r\n');
      assert.ok(await closedWithin(kept, 3000), 'an idle kept-alive connection stayed open');
    } finally {
      server.close();
    }
  });
});

describe('serve.mjs from the command line', () => {
  const serve = fileURLToPath(new URL('../serve.mjs', import.meta.url));

  it('says where it serves, serves, and stops on Ctrl-C', async () => {
    const child = spawn(process.execPath, [serve, '--root', root, '--port=0'], {
      stdio: ['ignore', 'pipe', 'pipe'],
    });
    let said = '';
    child.stdout.setEncoding('utf8');
    while (!/\n/.test(said)) {
      const [chunk] = await once(child.stdout, 'data');
      said += chunk;
    }
    const url = said.match(/^Serving .* on (http:\/\/127\.0\.0\.1:\d+\/) \(Ctrl-C stops\)$/m);
    assert.ok(url, said);
    const response = await request(url[1], 'GET', '/empty.wasm');
    assert.equal(response.headers['content-type'], 'application/wasm');
    child.kill('SIGINT');
    const [code] = await once(child, 'exit');
    assert.equal(code, 0);
  });

  it('refuses bad arguments and a folder without a game in one line', () => {
    const cases = [
      [['--port', 'eighty'], /^serve: --port "eighty" is not a port number\n$/],
      [['--port=65536'], /^serve: --port "65536" is not a port number\n$/],
      [['--colour', 'red'], /^serve: unknown argument "--colour"/],
      [['--colour=red'], /^serve: unknown argument "--colour"/],
      [['site'], /^serve: unexpected argument "site"/],
      [['--root'], /^serve: --root needs a value\n$/],
      [['--help=yes'], /^serve: --help takes no value\n$/],
      [['--root', path.join(root, 'no-such-folder')], /holds no built game \(no index\.html\); build it first\n$/],
    ];
    for (const [args, message] of cases) {
      const run = spawnSync(process.execPath, [serve, ...args], { encoding: 'utf8' });
      assert.equal(run.status, 2, args.join(' '));
      assert.match(run.stderr, message, args.join(' '));
      assert.equal(run.stderr.trim().split('\n').length, 1, args.join(' '));
    }
  });

  it('prints its usage for --help', () => {
    const run = spawnSync(process.execPath, [serve, '--help'], { encoding: 'utf8' });
    assert.equal(run.status, 0);
    assert.match(run.stdout, /^usage: serve\.mjs \[--root DIR\] \[--host ADDRESS\] \[--port N\]\n$/);
  });
});
