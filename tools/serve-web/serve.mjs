// Serves the built site as a web page on 127.0.0.1, with the hosting headers of its `_headers`
// file and the single-page fallback that a web host gives: a path without a file extension that
// names no file answers the entry document.
//   node tools/serve-web/serve.mjs [--port 8080] [--root build/site]
import { readFile } from 'node:fs/promises';
import { join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { headersFor, parseHeadersFile } from './headers.mjs';
import { startStaticSite } from './staticSite.mjs';

/**
 * Starts the server; resolves to { url, port, close() }. `port` 0 takes any free port.
 * `offline()`/`online()` make every request fail at the socket, as a lost network would, for
 * tests of the service worker.
 */
export async function startWebServer({ root = 'build/site', port = 8080, host = '127.0.0.1' } = {}) {
  const rules = parseHeadersFile(await readFile(join(resolve(root), '_headers'), 'utf8').catch(() => ''));
  return startStaticSite({ root, port, host, fallback: true, headersFor: (pathname) => headersFor(rules, pathname) });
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
