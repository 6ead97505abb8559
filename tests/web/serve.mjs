// A small static server for the browser build (build/web by default), with no dependencies: the right
// types for .wasm and .webmanifest, revalidation by ETag (never a stale file after a new build), and the
// page's content security policy. `./run web` serves phones with it; the browser test starts and stops
// it in-process.
//
//   node tests/web/serve.mjs [--dir DIR] [--port N] [--host ADDRESS]
import { createHash } from 'node:crypto';
import { createServer } from 'node:http';
import { readFile, stat } from 'node:fs/promises';
import { networkInterfaces } from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.webmanifest': 'application/manifest+json; charset=utf-8',
  '.json': 'application/json; charset=utf-8',
  '.txt': 'text/plain; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.png': 'image/png',
  '.svg': 'image/svg+xml',
  '.ico': 'image/x-icon',
  '.ttf': 'font/ttf',
};

// What the page may load: its own files only, no inline script, no eval (WebAssembly excepted).
const CSP = [
  "default-src 'self'",
  "script-src 'self' 'wasm-unsafe-eval'",
  "style-src 'self' 'unsafe-inline'",
  "img-src 'self' data: blob:",
  "connect-src 'self'",
  "worker-src 'self'",
  "manifest-src 'self'",
  "object-src 'none'",
  "base-uri 'none'",
  "frame-ancestors 'none'",
].join('; ');

// Starts serving `dir`; resolves once it listens. The server it returns can serve a text instead of a
// file (`override('/version.txt', 'another build')`, null to stop), as a new build on the server would.
export async function startServer({ dir, port = 8000, host = '0.0.0.0', log = null } = {}) {
  const root = path.resolve(dir);
  const overrides = new Map();
  const server = createServer(async (req, res) => {
    const send = (status, headers, body) => {
      res.writeHead(status, headers);
      res.end(req.method === 'HEAD' ? undefined : body);
      if (log) log(`${status} ${req.method} ${req.url}`);
    };
    if (req.method !== 'GET' && req.method !== 'HEAD') return send(405, { Allow: 'GET, HEAD' }, '');
    let pathname;
    try {
      pathname = decodeURIComponent(new URL(req.url, 'http://localhost').pathname);
    } catch (e) {
      return send(400, {}, 'bad request');
    }
    if (pathname.endsWith('/')) pathname += 'index.html';
    const file = path.join(root, pathname);
    if (file !== root && !file.startsWith(root + path.sep)) return send(403, {}, 'forbidden');
    const type = TYPES[path.extname(file).toLowerCase()] || 'application/octet-stream';
    const base = {
      'Content-Type': type,
      'Cache-Control': 'no-cache',
      'X-Content-Type-Options': 'nosniff',
      'Content-Security-Policy': CSP,
      'Referrer-Policy': 'no-referrer',
    };
    let body;
    let etag;
    if (overrides.has(pathname)) {
      body = Buffer.from(overrides.get(pathname));
      etag = `"o-${createHash('sha256').update(body).digest('hex').slice(0, 16)}"`;
      if (req.headers['if-none-match'] === etag) return send(304, { ETag: etag, 'Cache-Control': 'no-cache' }, '');
    } else {
      let st;
      try {
        st = await stat(file);
      } catch (e) {
        return send(404, { 'Content-Type': 'text/plain; charset=utf-8', 'Cache-Control': 'no-store' }, 'not found');
      }
      if (!st.isFile()) return send(404, { 'Content-Type': 'text/plain; charset=utf-8' }, 'not found');
      etag = `"${st.size.toString(16)}-${Math.floor(st.mtimeMs).toString(16)}"`;
      if (req.headers['if-none-match'] === etag) return send(304, { ETag: etag, 'Cache-Control': 'no-cache' }, '');
      try {
        body = await readFile(file);
      } catch (e) {
        return send(500, {}, 'cannot read');
      }
    }
    send(200, { ...base, ETag: etag, 'Content-Length': body.length }, body);
  });
  // Closed pages' keep-alive connections must not hold a stop up.
  const sockets = new Set();
  server.on('connection', (s) => {
    sockets.add(s);
    s.on('close', () => sockets.delete(s));
  });
  await new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, host, () => {
      server.off('error', reject);
      resolve();
    });
  });
  return {
    port: server.address().port,
    override(pathname, text) {
      if (text === null || text === undefined) overrides.delete(pathname);
      else overrides.set(pathname, text);
    },
    close() {
      return new Promise((resolve) => {
        server.close(() => resolve());
        for (const s of sockets) s.destroy();
      });
    },
  };
}

function usage(message) {
  if (message) console.error(message);
  console.error('usage: node tests/web/serve.mjs [--dir DIR] [--port N] [--host ADDRESS]');
  process.exit(2);
}

if (process.argv[1] && path.resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  const repo = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..', '..');
  let dir = path.join(repo, 'build', 'web'), port = 8000, host = '0.0.0.0';
  const args = process.argv.slice(2);
  for (let i = 0; i < args.length; i++) {
    const a = args[i], next = () => (i + 1 < args.length ? args[++i] : usage(`${a} needs a value`));
    if (a === '--dir') dir = next();
    else if (a === '--port') {
      port = Number(next());
      if (!Number.isInteger(port) || port < 0 || port > 65535) usage('--port needs a number from 0 to 65535');
    } else if (a === '--host') host = next();
    else if (a === '--help' || a === '-h') usage();
    else usage(`unknown argument ${a}`);
  }
  try {
    await stat(path.join(dir, 'index.html'));
  } catch (e) {
    console.error(`${dir} has no index.html: build the browser version first (./run web)`);
    process.exit(1);
  }
  let s;
  try {
    s = await startServer({ dir, port, host });
  } catch (e) {
    console.error(`cannot listen on ${host}:${port}: ${e.message}`);
    process.exit(1);
  }
  console.log(`Serving ${dir} on http://localhost:${s.port}/`);
  if (host === '0.0.0.0' || host === '::') {
    for (const list of Object.values(networkInterfaces()))
      for (const a of list || [])
        if (a.family === 'IPv4' && !a.internal) console.log(`  and on http://${a.address}:${s.port}/`);
  }
  const stop = () => s.close().then(() => process.exit(0));
  process.on('SIGINT', stop);
  process.on('SIGTERM', stop);
}
