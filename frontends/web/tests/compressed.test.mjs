// Compressed copies: the build leaves a brotli and a gzip copy beside every
// text and wasm file, and the server sends the best one the browser takes,
// never a stale copy nor one whose real place is outside its folder.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import { after, before, describe, it } from 'node:test';
import { brotliCompressSync, brotliDecompressSync, gunzipSync, gzipSync } from 'node:zlib';

import { acceptedEncodings, serverUrl, startServer } from '../serve.mjs';
import { playerFiles, writeCompressedCopies } from '../ship_site.mjs';

// A request whose body is kept as bytes.
function fetchRaw(base, rawPath, headers = {}, method = 'GET') {
  const url = new URL(base);
  return new Promise((resolve, reject) => {
    const req = http.request({ host: url.hostname, port: url.port, method, path: rawPath, headers }, (res) => {
      const chunks = [];
      res.on('data', (chunk) => chunks.push(chunk));
      res.on('end', () => resolve({ status: res.statusCode, headers: res.headers, body: Buffer.concat(chunks) }));
    });
    req.on('error', reject);
    req.end();
  });
}

function decoded(response) {
  const encoding = response.headers['content-encoding'];
  if (encoding === 'br') return brotliDecompressSync(response.body);
  if (encoding === 'gzip') return gunzipSync(response.body);
  assert.equal(encoding, undefined);
  return response.body;
}

function scratchSite(name) {
  return fs.mkdtempSync(path.join(os.tmpdir(), `ft-compressed-${name}-`));
}

// Moves a file's times a minute back or on.
function age(file, seconds) {
  const at = Date.now() / 1000 + seconds;
  fs.utimesSync(file, at, at);
}

describe('compressed copies at build time', () => {
  it('copies every text and wasm file, not the pictures, and remakes only what changed', () => {
    const site = scratchSite('copies');
    try {
      const page = 'body{color:red}'.repeat(200);
      fs.mkdirSync(path.join(site, 'assets'));
      fs.writeFileSync(path.join(site, 'index.html'), `<!doctype html>${page}`);
      fs.writeFileSync(path.join(site, 'app.js'), page);
      fs.writeFileSync(path.join(site, 'game.wasm'), Buffer.alloc(5000, 7));
      fs.writeFileSync(path.join(site, 'assets', 'a.svg'), `<svg>${page}</svg>`);
      fs.writeFileSync(path.join(site, 'icon.png'), Buffer.alloc(100, 1));
      fs.writeFileSync(path.join(site, 'gone.js.br'), 'left by an older build');
      assert.equal(writeCompressedCopies(site), 8);
      for (const file of ['index.html', 'app.js', 'game.wasm', 'assets/a.svg']) {
        const bytes = fs.readFileSync(path.join(site, file));
        assert.deepEqual(brotliDecompressSync(fs.readFileSync(path.join(site, `${file}.br`))), bytes, file);
        assert.deepEqual(gunzipSync(fs.readFileSync(path.join(site, `${file}.gz`))), bytes, file);
        assert.ok(fs.statSync(path.join(site, `${file}.br`)).size < bytes.length / 4, file);
      }
      assert.ok(!fs.existsSync(path.join(site, 'icon.png.br')));
      assert.ok(!fs.existsSync(path.join(site, 'gone.js.br')));
      // The copies are not files of the site the offline worker keeps.
      assert.deepEqual(playerFiles(site), ['app.js', 'assets/a.svg', 'game.wasm', 'icon.png', 'index.html']);
      // Unchanged files keep their copies; a changed one gets new ones.
      assert.equal(writeCompressedCopies(site), 0);
      fs.writeFileSync(path.join(site, 'app.js'), 'changed();');
      age(path.join(site, 'app.js'), 60);
      assert.equal(writeCompressedCopies(site), 2);
      assert.equal(brotliDecompressSync(fs.readFileSync(path.join(site, 'app.js.br'))).toString(), 'changed();');
    } finally {
      fs.rmSync(site, { recursive: true, force: true });
    }
  });
});

describe('serving the compressed copies', () => {
  let site, server, base;
  const script = 'let x = 1;\n'.repeat(500);
  before(async () => {
    site = scratchSite('serve');
    fs.writeFileSync(path.join(site, 'index.html'), '<!doctype html><title>t</title>');
    fs.writeFileSync(path.join(site, 'app.js'), script);
    fs.writeFileSync(path.join(site, 'app.js.br'), brotliCompressSync(script));
    fs.writeFileSync(path.join(site, 'app.js.gz'), gzipSync(script));
    // A copy older than its file is stale: the file itself is sent.
    fs.writeFileSync(path.join(site, 'stale.js'), script);
    fs.writeFileSync(path.join(site, 'stale.js.br'), brotliCompressSync('old();'));
    age(path.join(site, 'stale.js.br'), -60);
    // A copy that is a link out of the folder is never sent.
    const outside = scratchSite('outside');
    fs.writeFileSync(path.join(outside, 'secret.br'), brotliCompressSync('secret'));
    fs.writeFileSync(path.join(site, 'linked.js'), script);
    fs.symlinkSync(path.join(outside, 'secret.br'), path.join(site, 'linked.js.br'));
    age(path.join(site, 'linked.js'), -60);
    // Pictures are sent as they are, whatever lies beside them.
    fs.writeFileSync(path.join(site, 'icon.png'), Buffer.alloc(64, 3));
    fs.writeFileSync(path.join(site, 'icon.png.br'), brotliCompressSync(Buffer.alloc(64, 3)));
    server = await startServer({ root: site, port: 0 });
    base = serverUrl(server);
  });
  after(() => server.close());

  it('sends the copy the browser takes, brotli first, with its encoding and Vary', async () => {
    const cases = [
      ['gzip, deflate, br, zstd', 'br'],
      ['gzip, deflate', 'gzip'],
      ['br;q=0, gzip;q=0.5', 'gzip'],
      ['BR', 'br'],
      ['*', 'br'],
      ['*, br;q=0', 'gzip'],
      ['identity', undefined],
      ['gzip;q=0, br;q=0', undefined],
      [undefined, undefined],
    ];
    const tags = new Set();
    for (const [accepts, encoding] of cases) {
      const response = await fetchRaw(base, '/app.js', accepts === undefined ? {} : { 'Accept-Encoding': accepts });
      assert.equal(response.status, 200, accepts);
      assert.equal(response.headers['content-encoding'], encoding, accepts);
      assert.equal(response.headers.vary, 'Accept-Encoding', accepts);
      assert.equal(response.headers['content-type'], 'text/javascript; charset=utf-8', accepts);
      assert.equal(response.headers['x-content-type-options'], 'nosniff', accepts);
      assert.equal(Number(response.headers['content-length']), response.body.length, accepts);
      assert.equal(decoded(response).toString(), script, accepts);
      tags.add(`${encoding}:${response.headers.etag}`);
    }
    // Each encoding has a tag of its own, and 304s only its own.
    assert.equal(new Set([...tags].map((t) => t.split(':')[1])).size, 3);
    const br = await fetchRaw(base, '/app.js', { 'Accept-Encoding': 'br' });
    const again = await fetchRaw(base, '/app.js', { 'Accept-Encoding': 'br', 'If-None-Match': br.headers.etag });
    assert.equal(again.status, 304);
    assert.equal(again.headers['content-encoding'], 'br');
    const plain = await fetchRaw(base, '/app.js', { 'If-None-Match': br.headers.etag });
    assert.equal(plain.status, 200);
    const head = await fetchRaw(base, '/app.js', { 'Accept-Encoding': 'br' }, 'HEAD');
    assert.equal(Number(head.headers['content-length']), br.body.length);
  });

  it('sends the file itself when its copy is stale, a link out, or the file is a picture', async () => {
    for (const file of ['/stale.js', '/linked.js', '/icon.png']) {
      const response = await fetchRaw(base, file, { 'Accept-Encoding': 'br, gzip' });
      assert.equal(response.status, 200, file);
      assert.equal(response.headers['content-encoding'], undefined, file);
      assert.deepEqual(response.body, fs.readFileSync(path.join(site, file)), file);
    }
    assert.equal((await fetchRaw(base, '/icon.png')).headers.vary, undefined);
  });

  it('sends every file as it is when asked to', async () => {
    const plain = await startServer({ root: site, port: 0, compressed: false });
    try {
      const response = await fetchRaw(serverUrl(plain), '/app.js', { 'Accept-Encoding': 'br, gzip' });
      assert.equal(response.headers['content-encoding'], undefined);
      assert.equal(response.body.toString(), script);
    } finally {
      plain.close();
    }
  });

  it('reads Accept-Encoding as browsers and proxies write it', () => {
    assert.deepEqual([...acceptedEncodings('gzip;q=1.0, br; q=0.8')].sort(), ['br', 'gzip']);
    assert.deepEqual([...acceptedEncodings(' , ;q=1')], []);
    assert.deepEqual([...acceptedEncodings('br;q=0.000')], []);
  });
});
