// What the web game allows itself, said once: the page's <meta> tag and the
// server's header both carry this policy. Scripts and the wasm come from the
// game's own origin only; the glue never evaluates strings.
export const CONTENT_SECURITY_POLICY = [
  "default-src 'self'",
  "script-src 'self' 'wasm-unsafe-eval'",
  "object-src 'none'",
  "base-uri 'none'",
  "form-action 'none'",
].join('; ');

// frame-ancestors only works from a header (a <meta> tag that names it makes
// the browser complain), so the server adds it to the page's policy.
export const HEADER_POLICY = `${CONTENT_SECURITY_POLICY}; frame-ancestors 'none'`;

// The types the game's files are served with; the browser compiles wasm as
// it streams only when it arrives as application/wasm, and installs the
// manifest only from application/manifest+json.
export const CONTENT_TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.wasm': 'application/wasm',
  '.webmanifest': 'application/manifest+json',
  '.json': 'application/json',
  '.png': 'image/png',
  '.svg': 'image/svg+xml',
  '.txt': 'text/plain; charset=utf-8',
  '.conf': 'text/plain; charset=utf-8',
};

// The files worth compressing (text and the wasm; the icons are compressed
// already). The build leaves a brotli and a gzip copy beside each, and a
// server sends the best copy the browser accepts, brotli first.
export const COMPRESSIBLE = new Set([
  '.html',
  '.js',
  '.mjs',
  '.css',
  '.wasm',
  '.webmanifest',
  '.json',
  '.svg',
  '.txt',
  '.conf',
]);
export const COMPRESSED_COPIES = [
  { encoding: 'br', suffix: '.br' },
  { encoding: 'gzip', suffix: '.gz' },
];
