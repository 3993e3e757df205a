// Serves the generated built-in data under /data/ in the dev server and copies it into the
// built site. The .gz file goes out as stored, without a Content-Encoding header, because the
// front end decompresses it itself.

import { existsSync, readdirSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import type { Plugin } from 'vite';

const dataFileName = /^[a-z0-9-]+\.json(\.gz)?$/;

function dataFiles(dir: string): string[] {
  return existsSync(dir)
    ? readdirSync(dir)
        .filter((name) => dataFileName.test(name))
        .sort()
    : [];
}

export function builtInData(dir: string): Plugin {
  return {
    name: 'miraq-built-in-data',
    configureServer(server) {
      server.middlewares.use('/data', (req, res, next) => {
        const name = decodeURIComponent((req.url ?? '').split('?')[0].replace(/^\//, ''));
        if (!dataFileName.test(name) || !existsSync(join(dir, name))) return next();
        res.setHeader('Content-Type', name.endsWith('.gz') ? 'application/gzip' : 'application/json');
        res.setHeader('Cache-Control', 'no-cache');
        res.end(readFileSync(join(dir, name)));
      });
    },
    generateBundle() {
      const names = dataFiles(dir);
      if (!names.includes('quran-full.json.gz')) {
        this.error(`no built-in data in ${dir}: run node tools/quran-data/build.mjs first`);
      }
      for (const name of names) {
        this.emitFile({ type: 'asset', fileName: `data/${name}`, source: readFileSync(join(dir, name)) });
      }
    },
  };
}
