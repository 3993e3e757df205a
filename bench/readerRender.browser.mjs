/* global performance, requestAnimationFrame */
// Chapter 2 (286 verses, about 6 100 words) rendered in Study with word-by-word on, in Debian's
// Chromium, and in WebKitGTK when it can be driven: from the render call until its frame is
// painted, against an empty page's first paint in the same browser. Medians of fresh pages.
import { execFileSync } from 'node:child_process';
import { readFileSync } from 'node:fs';
import { resolve } from 'node:path';
import preact from '@preact/preset-vite';
import { build } from 'vite';
import { inWebKitSession, launchChromium, median, serveFiles } from './lib/browsers.mjs';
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
const server = await serveFiles(files);
const { origin } = server;

const chapter = chapters.find((c) => c.id === 2);

// Both run in the page. First paint of the empty page (contentful paint where the engine
// reports no plain first paint), then the reader's render.
function firstPaint() {
  return new Promise((done) => {
    const found = () =>
      (performance.getEntriesByName('first-paint')[0] ?? performance.getEntriesByName('first-contentful-paint')[0])
        ?.startTime;
    const wait = () => (found() ? done(found()) : requestAnimationFrame(wait));
    wait();
  });
}
async function renderInPage(surah) {
  return (await import('/reader.js')).renderChapter2(surah);
}

function check(r) {
  if (r?.rows !== 286 || !(r.words > 6000)) throw new Error(`unexpected render ${JSON.stringify(r)}`);
  return r;
}

async function inChromium() {
  const browser = await launchChromium();
  const renders = [];
  const paints = [];
  try {
    for (let i = 0; i < runs; i++) {
      const context = await browser.newContext({ viewport: { width: 1280, height: 900 } });
      const tab = await context.newPage();
      await tab.goto(`${origin}/empty`);
      paints.push(await tab.evaluate(firstPaint));
      await tab.goto(`${origin}/`);
      renders.push(check(await tab.evaluate(renderInPage, chapter)));
      await context.close();
    }
    return { engine: `Chromium ${browser.version()}`, renders, paints };
  } finally {
    await browser.close();
  }
}

// WebKitGTK through its WebDriver and MiniBrowser, when installed and a display is there.
function inWebKitGtk() {
  return inWebKitSession(async (session) => {
    const renders = [];
    const paints = [];
    await session.call('POST', '/window/rect', { width: 1280, height: 900 }).catch(() => undefined);
    for (let i = 0; i < runs; i++) {
      await session.goto(`${origin}/empty?run=${i}`);
      paints.push(await session.execute(firstPaint));
      await session.goto(`${origin}/?run=${i}`);
      renders.push(check(await session.execute(renderInPage, chapter)));
    }
    return { engine: `WebKitGTK ${session.version}`, renders, paints };
  });
}

function report({ engine, renders: results, paints }) {
  const render = median(results.map((r) => r.ms));
  const script = median(results.map((r) => r.scriptMs));
  const paint = median(paints);
  console.log(`reader: chapter 2 in Study with word-by-word, ${engine} (${runs} fresh pages, medians)`);
  console.log(`  baseline: first paint of an empty page     ${paint.toFixed(1).padStart(8)} ms`);
  console.log(`  render call to painted frame              ${render.toFixed(1).padStart(8)} ms`);
  console.log(`    of which the render call itself         ${script.toFixed(1).padStart(8)} ms`);
  console.log(`  ratio ${(render / paint).toFixed(2)}x`);
  line({
    name: `reader: chapter 2 Study + word-by-word (${engine.split(' ')[0]})`,
    value: render,
    unit: 'ms',
    baseline: { label: 'empty page first paint', value: paint, unit: 'ms' },
  });
}

try {
  report(await inChromium());
  const webkit = await inWebKitGtk();
  if (webkit) report(webkit);
  else console.log('WebKitGTK: skipped (needs WebKitWebDriver, MiniBrowser and a display; run under xvfb-run)');
} finally {
  server.close();
}
