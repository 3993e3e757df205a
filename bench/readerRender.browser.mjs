/* global performance, requestAnimationFrame */
// Chapter 2 (286 verses, about 6 100 words) rendered in Study with word-by-word on, in Debian's
// Chromium: from the render call until its frame is painted, against an empty page's first
// paint in the same browser. Medians of fresh pages.
import { execFileSync } from 'node:child_process';
import { readFileSync } from 'node:fs';
import { createServer } from 'node:http';
import { resolve } from 'node:path';
import preact from '@preact/preset-vite';
import { chromium } from 'playwright-core';
import { build } from 'vite';
import { report as line } from './lib/report.mjs';

const root = resolve(new URL('..', import.meta.url).pathname);
const outDir = resolve(root, 'build/bench/reader');
const runs = Number(process.env.MIRAQ_BENCH_RUNS ?? 7);

execFileSync(process.execPath, [resolve(root, 'tools/quran-data/build.mjs')], { stdio: 'inherit' });
await build({
  configFile: false,
  root,
  logLevel: 'warn',
  plugins: [preact()],
  define: { __MIRAQ_ORIGINS__: JSON.stringify(JSON.parse(readFileSync(resolve(root, 'config/origins.json'), 'utf8'))) },
  build: {
    lib: { entry: resolve(root, 'bench/reader/readerRender.page.tsx'), formats: ['es'], fileName: () => 'reader.js' },
    cssCodeSplit: false,
    outDir,
    emptyOutDir: true,
    target: 'es2022',
    assetsInlineLimit: 0,
  },
});

const cssName = execFileSync('ls', [outDir]).toString().split('\n').find((n) => n.endsWith('.css'));
const chapters = JSON.parse(readFileSync(resolve(root, 'ui/data/chapters-en.json'), 'utf8'));
const page = (body) => Buffer.from(`<!doctype html><html lang="en"><meta charset="utf-8"><title>bench</title>${body}</html>`);
const files = {
  '/empty': { type: 'text/html', body: page('<body><p>.</p></body>') },
  '/': { type: 'text/html', body: page(`<link rel="stylesheet" href="/${cssName}"><body><div id="app"></div></body>`) },
  '/reader.js': { type: 'text/javascript', body: readFileSync(resolve(outDir, 'reader.js')) },
  [`/${cssName}`]: { type: 'text/css', body: readFileSync(resolve(outDir, cssName)) },
  '/data/quran-full.json.gz': { type: 'application/gzip', body: readFileSync(resolve(root, 'ui/data/quran-full.json.gz')) },
  '/fonts/AmiriQuran.ttf': { type: 'font/ttf', body: readFileSync('/usr/share/fonts/opentype/fonts-hosny-amiri/AmiriQuran.ttf') },
};
const server = createServer((req, res) => {
  const file = files[new URL(req.url ?? '/', 'http://x').pathname];
  if (!file) return void res.writeHead(404).end();
  res.writeHead(200, { 'Content-Type': file.type, 'Content-Length': file.body.length, 'Cache-Control': 'no-store' });
  res.end(file.body);
});
await new Promise((done) => server.listen(0, '127.0.0.1', done));
const origin = `http://127.0.0.1:${server.address().port}`;

const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
const args = ['--disable-background-networking', '--disable-component-update', '--disable-sync', '--no-first-run'];
if (process.getuid?.() === 0) args.push('--no-sandbox');
const browser = await chromium.launch({ executablePath: '/usr/bin/chromium', args });
try {
  const renders = [];
  const paints = [];
  for (let i = 0; i < runs; i++) {
    const context = await browser.newContext({ viewport: { width: 1280, height: 900 } });
    const tab = await context.newPage();
    await tab.goto(`${origin}/empty`);
    paints.push(
      await tab.evaluate(
        () =>
          new Promise((done) => {
            const found = () => performance.getEntriesByName('first-paint')[0]?.startTime;
            const wait = () => (found() ? done(found()) : requestAnimationFrame(wait));
            wait();
          }),
      ),
    );
    await tab.goto(`${origin}/`);
    const chapter = chapters.find((c) => c.id === 2);
    const r = await tab.evaluate(async (surah) => (await import('/reader.js')).renderChapter2(surah), chapter);
    if (r.rows !== 286 || r.words < 6000) throw new Error(`unexpected render ${JSON.stringify(r)}`);
    renders.push(r.ms);
    await context.close();
  }
  const render = median(renders);
  const paint = median(paints);
  console.log(`reader: chapter 2 in Study with word-by-word, Chromium ${browser.version()} (${runs} fresh pages, medians)`);
  console.log(`  baseline: first paint of an empty page     ${paint.toFixed(1).padStart(8)} ms`);
  console.log(`  render call to painted frame              ${render.toFixed(1).padStart(8)} ms`);
  console.log(`  ratio ${(render / paint).toFixed(2)}x`);
  line({
    name: 'reader: chapter 2 Study + word-by-word (Chromium)',
    value: render,
    unit: 'ms',
    baseline: { label: 'empty page first paint', value: paint, unit: 'ms' },
  });
} finally {
  await browser.close();
  server.close();
}
