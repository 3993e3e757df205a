// The static file server behind both the web page server and the browser tests: files below one
// folder on 127.0.0.1, never a path outside it.
import { createServer } from 'node:http';
import { readFile, stat } from 'node:fs/promises';
import { extname, join, normalize, resolve, sep } from 'node:path';

const types = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.json': 'application/json',
  '.webmanifest': 'application/manifest+json',
  '.svg': 'image/svg+xml',
  '.png': 'image/png',
  '.ico': 'image/x-icon',
  '.woff2': 'font/woff2',
  '.ttf': 'font/ttf',
  '.wasm': 'application/wasm',
  '.gz': 'application/gzip',
  '.mp3': 'audio/mpeg',
  '.txt': 'text/plain; charset=utf-8',
};

async function readIfFile(file) {
  const info = await stat(file).catch(() => null);
  if (info?.isDirectory()) return readIfFile(join(file, 'index.html'));
  return info?.isFile() ? { file, body: await readFile(file) } : null;
}

/**
 * Starts the server; resolves to { url, port, offline(), online(), close() }. `port` 0 takes any
 * free port. `fallback` answers a path without a file extension that names no file with the entry
 * document, as a web host does for a single-page site. `headersFor(pathname)` adds headers to
 * every answer. `beforeServe(pathname)` may return a promise to hold a found file back.
 * `offline()`/`online()` make every request fail at the socket, as a lost network would.
 */
export async function startStaticSite({ root, port = 0, host = '127.0.0.1', fallback = false, headersFor = () => ({}), beforeServe } = {}) {
  const base = resolve(root);
  let down = false;
  const server = createServer(async (req, res) => {
    if (down) {
      req.socket.destroy();
      return;
    }
    try {
      if (req.method !== 'GET' && req.method !== 'HEAD') {
        res.writeHead(405, { Allow: 'GET, HEAD' }).end();
        return;
      }
      const pathname = decodeURIComponent(new URL(req.url ?? '/', 'http://127.0.0.1').pathname);
      const file = normalize(join(base, pathname));
      if (file !== base && !file.startsWith(base + sep)) {
        res.writeHead(403).end();
        return;
      }
      let found = await readIfFile(file);
      if (!found && fallback && extname(pathname) === '') found = await readIfFile(join(base, 'index.html'));
      const headers = headersFor(pathname);
      if (!found) {
        res.writeHead(404, { ...headers, 'Content-Type': 'text/plain; charset=utf-8' }).end('not found');
        return;
      }
      if (beforeServe) await beforeServe(pathname);
      res.writeHead(200, {
        ...headers,
        'Content-Type': types[extname(found.file)] ?? 'application/octet-stream',
        'Content-Length': found.body.length,
      });
      res.end(req.method === 'HEAD' ? undefined : found.body);
    } catch (err) {
      res.writeHead(500).end(String(err));
    }
  });
  await new Promise((done, fail) => {
    server.once('error', fail);
    server.listen(port, host, done);
  });
  const actual = server.address().port;
  return {
    url: `http://${host}:${actual}`,
    port: actual,
    offline: () => {
      down = true;
      server.closeAllConnections?.();
    },
    online: () => {
      down = false;
    },
    close: () =>
      new Promise((done) => {
        server.closeAllConnections?.();
        server.close(() => done());
      }),
  };
}
