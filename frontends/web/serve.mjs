#!/usr/bin/env node
// A small static server for the built web game: the right types for the wasm,
// the manifest and the service worker, the page's security policy as a
// header, nothing outside the folder it serves. `./play web` runs it.
//
//   node frontends/web/serve.mjs [--root DIR] [--host ADDRESS] [--port N]

import { createReadStream } from 'node:fs';
import { stat } from 'node:fs/promises';
import http from 'node:http';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

import { readOptions, wholeNumber } from './options.mjs';
import { CONTENT_TYPES, HEADER_POLICY } from './policy.mjs';

const DEFAULTS = { root: 'build/web/site', host: '127.0.0.1', port: 8080 };

function contentType(file) {
  return CONTENT_TYPES[path.extname(file).toLowerCase()] ?? 'application/octet-stream';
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
    'Content-Type': 'text/plain; charset=utf-8',
    'Content-Length': Buffer.byteLength(text),
    ...extraHeaders,
  });
  response.end(text);
}

async function handle(root, request, response) {
  if (request.method !== 'GET' && request.method !== 'HEAD') {
    sendText(response, 405, 'Only GET and HEAD are served.\n', { Allow: 'GET, HEAD' });
    return;
  }
  const file = fileForRequest(root, request.url);
  if (file === null) {
    sendText(response, 400, 'Bad path.\n');
    return;
  }
  let info;
  try {
    info = await stat(file);
  } catch {
    info = null;
  }
  if (info === null || !info.isFile()) {
    sendText(response, 404, 'Not found.\n');
    return;
  }
  const headers = {
    'Content-Type': contentType(file),
    'Content-Security-Policy': HEADER_POLICY,
    'X-Content-Type-Options': 'nosniff',
    'Referrer-Policy': 'no-referrer',
    // Always ask again (a new build must reach the service worker on the
    // next visit), but an unchanged file costs only a 304.
    'Cache-Control': 'no-cache',
    ETag: `"${info.size.toString(36)}-${Math.trunc(info.mtimeMs).toString(36)}"`,
  };
  if (request.headers['if-none-match'] === headers.ETag) {
    response.writeHead(304, headers);
    response.end();
    return;
  }
  response.writeHead(200, { ...headers, 'Content-Length': info.size });
  if (request.method === 'HEAD') {
    response.end();
    return;
  }
  createReadStream(file).pipe(response);
}

// Starts serving root; resolves to the listening server once it listens.
export function startServer({ root = DEFAULTS.root, host = DEFAULTS.host, port = DEFAULTS.port } = {}) {
  const server = http.createServer((request, response) => {
    handle(root, request, response).catch(() => {
      if (!response.headersSent) sendText(response, 500, 'The file could not be read.\n');
      else response.destroy();
    });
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
