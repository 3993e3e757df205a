/* global performance, Response, DecompressionStream */
// First loadBuiltInChapter call (fetch, gunzip, parse of the whole text) against a bare
// JSON.parse of the same text already in memory, in Debian's Chromium. Prints both medians
// and their ratio; the aim is under 2x and under 500 ms.
import { execFileSync } from 'node:child_process';
import { readFileSync } from 'node:fs';
import { createServer } from 'node:http';
import { resolve } from 'node:path';
import { chromium } from 'playwright-core';
import { build } from 'vite';

const root = resolve(new URL('..', import.meta.url).pathname);
const outDir = resolve(root, 'build/bench/browser');
const runs = Number(process.env.MIRAQ_BENCH_RUNS ?? 7);

execFileSync(process.execPath, [resolve(root, 'tools/quran-data/build.mjs')], { stdio: 'inherit' });
await build({
  configFile: false,
  root,
  logLevel: 'warn',
  build: {
    lib: { entry: resolve(root, 'ui/content/builtIn.ts'), formats: ['es'], fileName: () => 'builtIn.js' },
    outDir,
    emptyOutDir: false,
    target: 'es2022',
  },
});

const files = {
  '/': { type: 'text/html', body: Buffer.from('<!doctype html><meta charset="utf-8"><title>bench</title>') },
  '/builtIn.js': { type: 'text/javascript', body: readFileSync(resolve(outDir, 'builtIn.js')) },
  '/data/quran-full.json.gz': { type: 'application/gzip', body: readFileSync(resolve(root, 'ui/data/quran-full.json.gz')) },
};
const server = createServer((req, res) => {
  const file = files[req.url ?? ''];
  if (!file) return void res.writeHead(404).end();
  res.writeHead(200, { 'Content-Type': file.type, 'Content-Length': file.body.length, 'Cache-Control': 'no-store' });
  res.end(file.body);
});
await new Promise((done) => server.listen(0, '127.0.0.1', done));
const origin = `http://127.0.0.1:${server.address().port}`;

const args = ['--disable-background-networking', '--disable-component-update', '--disable-sync', '--no-first-run'];
if (process.getuid?.() === 0) args.push('--no-sandbox');
const browser = await chromium.launch({ executablePath: '/usr/bin/chromium', args });

const firstMs = [];
const parseMs = [];
try {
  for (let i = 0; i < runs; i++) {
    const context = await browser.newContext();
    const page = await context.newPage();
    await page.goto(`${origin}/`);
    const r = await page.evaluate(async () => {
      const { loadBuiltInChapter } = await import('/builtIn.js');
      const t0 = performance.now();
      const verses = await loadBuiltInChapter(2);
      const first = performance.now() - t0;
      // The same text, unpacked outside the timing, for the bare parse.
      const res = await fetch('/data/quran-full.json.gz');
      const text = await new Response(res.body.pipeThrough(new DecompressionStream('gzip'))).text();
      const t1 = performance.now();
      const parsed = JSON.parse(text);
      const parse = performance.now() - t1;
      return { first, parse, verses: verses?.length ?? 0, chapters: Object.keys(parsed).length, chars: text.length };
    });
    if (r.verses !== 286 || r.chapters !== 114) throw new Error(`unexpected answer ${JSON.stringify(r)}`);
    firstMs.push(r.first);
    parseMs.push(r.parse);
    await context.close();
  }
} finally {
  await browser.close();
  server.close();
}

const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
const first = median(firstMs);
const parse = median(parseMs);
console.log(`built-in text in Chromium ${browser.version()} (${runs} fresh pages, medians)`);
console.log(`  baseline: JSON.parse of the text in memory   ${parse.toFixed(1).padStart(8)} ms`);
console.log(`  first loadBuiltInChapter (fetch+gunzip+parse) ${first.toFixed(1).padStart(8)} ms`);
console.log(`  ratio ${(first / parse).toFixed(2)}x  (aim: < 2x and < 500 ms: ${first / parse < 2 && first < 500 ? 'met' : 'NOT met'})`);
