#!/usr/bin/env node
// A small static server for the built web game: the right types for the wasm,
// the manifest and the service worker, the page's security policy as a
// header, the build's brotli or gzip copy of a file to a browser that takes
// it, nothing outside the folder it serves (nor what its links lead to).
// A file that cannot be read is answered with an error and the server keeps
// serving; idle or slow connections are closed after a while, so that they
// cannot hold it. `./play web` runs it.
//
//   node frontends/web/serve.mjs [--root DIR] [--host ADDRESS] [--port N]

import { open, realpath, stat } from 'node:fs/promises';
import http from 'node:http';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

import { readOptions, wholeNumber } from './options.mjs';
import { COMPRESSED_COPIES, COMPRESSIBLE, CONTENT_TYPES, HEADER_POLICY } from './policy.mjs';

const DEFAULTS = { root: 'build/web/site', host: '127.0.0.1', port: 8080 };

// How long a connection may take to send its headers, its whole request, and
// how long it may stay idle between requests.
export const TIMEOUTS = { headersMs: 10_000, requestMs: 30_000, keepAliveMs: 5_000 };

// Every reply carries these, the error replies too.
const SECURITY_HEADERS = {
  'Content-Security-Policy': HEADER_POLICY,
  'X-Content-Type-Options': 'nosniff',
  'Referrer-Policy': 'no-referrer',
};

// The reply to a file that could not be opened or read.
function failureStatus(error) {
  if (error?.code === 'EACCES' || error?.code === 'EPERM') return [403, 'Forbidden.\n'];
  if (['ENOENT', 'ENOTDIR', 'ELOOP', 'EISDIR', 'ENAMETOOLONG'].includes(error?.code)) return [404, 'Not found.\n'];
  return [500, 'The file could not be read.\n'];
}

function contentType(file) {
  return CONTENT_TYPES[path.extname(file).toLowerCase()] ?? 'application/octet-stream';
}

const compressible = (file) => COMPRESSIBLE.has(path.extname(file).toLowerCase());

// The encodings a request's Accept-Encoding takes (a q of 0 refuses one;
// `*` takes any not named).
export function acceptedEncodings(header) {
  const taken = new Set();
  const refused = new Set();
  let any = false;
  for (const part of String(header ?? '').split(',')) {
    const [name, ...params] = part.trim().toLowerCase().split(';');
    if (!name) continue;
    const q = params.map((p) => p.trim()).find((p) => p.startsWith('q='));
    const accepted = q === undefined || Number(q.slice(2)) > 0;
    if (name === '*') any = accepted;
    else (accepted ? taken : refused).add(name);
  }
  if (any) for (const { encoding } of COMPRESSED_COPIES) if (!refused.has(encoding)) taken.add(encoding);
  return taken;
}

// The file a request path names inside root, or null when it names none
// (bad escapes, a NUL, a way out of the folder).
export function fileForRequest(root, requestUrl) {
  let pathname;
  try {
    pathname = decodeURIComponent(new URL(requestUrl, 'http://x').pathname);
  } catch {
    return null;
  }
  if (pathname.includes('\0')) return null;
  if (pathname.endsWith('/')) pathname += 'index.html';
  const file = path.resolve(root, `.${pathname}`);
  return file.startsWith(path.resolve(root) + path.sep) ? file : null;
}

function sendText(response, status, text, extraHeaders = {}) {
  response.writeHead(status, {
    ...SECURITY_HEADERS,
    'Content-Type': 'text/plain; charset=utf-8',
    'Content-Length': Buffer.byteLength(text),
    ...extraHeaders,
  });
  response.end(text);
}

// Opens a file whose real place is inside realRoot; throws as open does
// (ENOENT for one outside).
async function openInside(realRoot, file) {
  const real = await realpath(file);
  if (!real.startsWith(realRoot + path.sep)) throw Object.assign(new Error('outside'), { code: 'ENOENT' });
  return open(real, 'r');
}

// The build's compressed copy of a file for this request, opened, or null:
// only a regular file inside the folder, no older than the file itself.
async function compressedCopy(realRoot, file, real, info, request) {
  if (!compressible(file)) return null;
  const taken = acceptedEncodings(request.headers['accept-encoding']);
  for (const { encoding, suffix } of COMPRESSED_COPIES) {
    if (!taken.has(encoding)) continue;
    let copy = null;
    try {
      copy = await openInside(realRoot, real + suffix);
      const copyInfo = await copy.stat();
      if (copyInfo.isFile() && copyInfo.mtimeMs >= info.mtimeMs) return { handle: copy, info: copyInfo, encoding };
    } catch {
      // no usable copy: the next, or the file itself
    }
    await copy?.close().catch(() => {});
  }
  return null;
}

async function handle(root, request, response, compressed) {
  if (request.method !== 'GET' && request.method !== 'HEAD') {
    sendText(response, 405, 'Only GET and HEAD are served.\n', { Allow: 'GET, HEAD' });
    return;
  }
  const file = fileForRequest(root, request.url);
  if (file === null) {
    sendText(response, 400, 'Bad path.\n');
    return;
  }
  // The file's real place, its links followed, must still be inside the
  // folder: a link out of it (to /etc, to /proc/self/mem) is not served.
  let real;
  try {
    real = await realpath(file);
  } catch (error) {
    sendText(response, ...failureStatus(error));
    return;
  }
  const realRoot = await realpath(root);
  if (!real.startsWith(realRoot + path.sep)) {
    sendText(response, 404, 'Not found.\n');
    return;
  }
  // Opened before anything is sent, so that a file that cannot be read (or is
  // deleted meanwhile, as a rebuild does) gets an error reply of its own.
  let handle;
  try {
    handle = await open(real, 'r');
  } catch (error) {
    sendText(response, ...failureStatus(error));
    return;
  }
  try {
    let info = await handle.stat();
    if (!info.isFile()) {
      sendText(response, 404, 'Not found.\n');
      return;
    }
    const copy = compressed ? await compressedCopy(realRoot, file, real, info, request) : null;
    if (copy !== null) {
      await handle.close();
      ({ handle, info } = copy);
    }
    const headers = {
      ...SECURITY_HEADERS,
      'Content-Type': contentType(file),
      // Always ask again (a new build must reach the service worker on the
      // next visit), but an unchanged file costs only a 304.
      'Cache-Control': 'no-cache',
      ETag: `"${info.size.toString(36)}-${Math.trunc(info.mtimeMs).toString(36)}${copy ? `-${copy.encoding}` : ''}"`,
    };
    if (copy !== null) headers['Content-Encoding'] = copy.encoding;
    // What is sent depends on what the browser accepts, so caches keep a copy per encoding.
    if (compressible(file)) headers.Vary = 'Accept-Encoding';
    if (request.headers['if-none-match'] === headers.ETag) {
      response.writeHead(304, headers);
      response.end();
      return;
    }
    if (request.method === 'HEAD') {
      response.writeHead(200, { ...headers, 'Content-Length': info.size });
      response.end();
      return;
    }
    // The first bytes are read before the headers go, so that a file that
    // opens but cannot be read (EIO) is still answered with an error.
    // A file that says it is empty is read all the same: /proc's files do.
    const first = Buffer.alloc(Math.max(1, Math.min(info.size, 64 * 1024)));
    const bytesRead = Math.min(info.size, (await handle.read(first, 0, first.length, 0)).bytesRead);
    response.writeHead(200, { ...headers, 'Content-Length': info.size });
    if (bytesRead >= info.size) {
      response.end(first.subarray(0, bytesRead));
      return;
    }
    response.write(first.subarray(0, bytesRead));
    const stream = handle.createReadStream({ start: bytesRead, end: info.size - 1, autoClose: true });
    handle = null; // the stream closes it
    stream.on('error', () => response.destroy());
    response.on('close', () => stream.destroy());
    stream.pipe(response);
  } catch (error) {
    if (!response.headersSent) sendText(response, ...failureStatus(error));
    else response.destroy();
  } finally {
    await handle?.close().catch(() => {});
  }
}

// Starts serving root; resolves to the listening server once it listens.
// `timeouts` replaces TIMEOUTS (the tests shorten them); `compressed: false`
// sends every file as it is (the benchmark's "before").
export function startServer({
  root = DEFAULTS.root,
  host = DEFAULTS.host,
  port = DEFAULTS.port,
  timeouts = TIMEOUTS,
  compressed = true,
} = {}) {
  const server = http.createServer(
    {
      headersTimeout: timeouts.headersMs,
      requestTimeout: timeouts.requestMs,
      keepAliveTimeout: timeouts.keepAliveMs,
      // How often the first two are looked at (Node's default: every 30 s).
      connectionsCheckingInterval: Math.min(1000, timeouts.headersMs),
    },
    (request, response) => {
      handle(root, request, response, compressed).catch(() => {
        if (!response.headersSent) sendText(response, 500, 'The file could not be read.\n');
        else response.destroy();
      });
    },
  );
  // A socket that sends nothing at all is closed too.
  // Node's own checks start with the first byte of a request (and its socket
  // timeouts do not fire beside them), so a connection that never asks for
  // anything has a timer of its own.
  const asked = new WeakSet();
  server.on('request', (request) => asked.add(request.socket));
  server.on('connection', (socket) => {
    const timer = setTimeout(() => asked.has(socket) || socket.destroy(), timeouts.requestMs);
    timer.unref();
    socket.once('close', () => clearTimeout(timer));
  });
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, host, () => {
      server.off('error', reject);
      resolve(server);
    });
  });
}

// The address to print and to open: IPv6 hosts in brackets.
export function serverUrl(server) {
  const { address, port } = server.address();
  return `http://${address.includes(':') ? `[${address}]` : address}:${port}/`;
}

const USAGE = 'usage: serve.mjs [--root DIR] [--host ADDRESS] [--port N]';

// The command line's options; null for --help. Throws with a one-line reason.
export function parseArguments(argv) {
  const values = readOptions(
    argv,
    {
      root: { type: 'string', default: DEFAULTS.root },
      host: { type: 'string', default: DEFAULTS.host },
      port: { type: 'string', default: String(DEFAULTS.port) },
    },
    USAGE,
  );
  if (values === null) return null;
  return { root: values.root, host: values.host, port: wholeNumber('port', values.port, 0, 65535, 'a port number') };
}

async function main() {
  let options;
  try {
    options = parseArguments(process.argv.slice(2));
    if (options === null) {
      console.log(USAGE);
      return;
    }
    const info = await stat(path.join(options.root, 'index.html')).catch(() => null);
    if (info === null) throw new Error(`${options.root} holds no built game (no index.html); build it first`);
  } catch (error) {
    console.error(`serve: ${error.message}`);
    process.exit(2);
  }
  let server;
  try {
    server = await startServer(options);
  } catch (error) {
    const reason = error.code === 'EADDRINUSE' ? 'the port is already in use' : error.message;
    console.error(`serve: cannot listen on ${options.host}:${options.port}: ${reason}`);
    process.exit(1);
  }
  console.log(`Serving ${options.root} on ${serverUrl(server)} (Ctrl-C stops)`);
  const stop = () => {
    console.log('Stopped.');
    server.close();
    server.closeAllConnections();
    process.exit(0);
  };
  process.on('SIGINT', stop);
  process.on('SIGTERM', stop);
}

if (process.argv[1] && path.resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  await main();
}
