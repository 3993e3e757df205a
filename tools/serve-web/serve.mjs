// Serves the built site as a web page on 127.0.0.1, with the hosting headers of its `_headers`
// file and the single-page fallback that a web host gives: a path without a file extension that
// names no file answers the entry document.
//   node tools/serve-web/serve.mjs [--port 8080] [--root build/site]
import { createServer } from 'node:http';
import { readFile, stat } from 'node:fs/promises';
import { extname, join, normalize, resolve, sep } from 'node:path';
import { fileURLToPath } from 'node:url';
import { headersFor, parseHeadersFile } from './headers.mjs';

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
 * Starts the server; resolves to { url, port, close() }. `port` 0 takes any free port.
 * `offline()`/`online()` make every request fail at the socket, as a lost network would, for
 * tests of the service worker.
 */
export async function startWebServer({ root = 'build/site', port = 8080, host = '127.0.0.1' } = {}) {
  const base = resolve(root);
  const rules = parseHeadersFile(await readFile(join(base, '_headers'), 'utf8').catch(() => ''));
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
      if (!found && extname(pathname) === '') found = await readIfFile(join(base, 'index.html'));
      const headers = headersFor(rules, pathname);
      if (!found) {
        res.writeHead(404, { ...headers, 'Content-Type': 'text/plain; charset=utf-8' }).end('not found');
        return;
      }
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

function option(args, name, fallback) {
  const i = args.indexOf(name);
  return i >= 0 && args[i + 1] !== undefined ? args[i + 1] : fallback;
}

if (process.argv[1] && resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  const args = process.argv.slice(2);
  const repo = fileURLToPath(new URL('../../', import.meta.url));
  const root = option(args, '--root', join(repo, 'build/site'));
  const port = Number(option(args, '--port', '8080'));
  if (!Number.isInteger(port) || port < 0 || port > 65535) {
    console.error(`serve-web: bad port ${option(args, '--port', '')}`);
    process.exit(2);
  }
  const site = await startWebServer({ root, port }).catch((err) => {
    console.error(`serve-web: cannot listen on 127.0.0.1:${port}: ${err.message}`);
    process.exit(1);
  });
  console.log(`Miraq web page: ${site.url}/`);
}
