/* global performance, Response, DecompressionStream */
// First loadBuiltInChapter call for chapter 2 (fetch, gunzip and parse as far as its part of the
// text), and the time until the last chapter is there too (the whole text), against a bare
// JSON.parse of the same text already in memory, in Debian's Chromium and WebKitGTK. Prints the
// medians and their ratios; the aim is under 2x and under 500 ms.
import { execFileSync } from 'node:child_process';
import { readFileSync } from 'node:fs';
import { resolve } from 'node:path';
import { build } from 'vite';
import { inWebKitSession, launchChromium, median, serveFiles } from './lib/browsers.mjs';
import { report as line } from './lib/report.mjs';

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
const server = await serveFiles(files);
const { origin } = server;

// Runs in the page: the first call, then a bare parse of the same text unpacked untimed.
async function measureInPage() {
  const { loadBuiltInChapter } = await import('/builtIn.js');
  const t0 = performance.now();
  const lastChapter = loadBuiltInChapter(114).then((v) => ({ ms: performance.now() - t0, verses: v?.length ?? 0 }));
  const verses = await loadBuiltInChapter(2);
  const first = performance.now() - t0;
  const whole = await lastChapter;
  const res = await fetch('/data/quran-full.json.gz');
  const text = await new Response(res.body.pipeThrough(new DecompressionStream('gzip'))).text();
  const t1 = performance.now();
  const parsed = JSON.parse(text);
  const parse = performance.now() - t1;
  return { first, whole: whole.ms, parse, verses: verses?.length ?? 0, last: whole.verses, chapters: Object.keys(parsed).length };
}

function check(r) {
  if (r?.verses !== 286 || r?.last !== 6 || r?.chapters !== 114) throw new Error(`unexpected answer ${JSON.stringify(r)}`);
  return r;
}

async function inChromium() {
  const browser = await launchChromium();
  const results = [];
  try {
    for (let i = 0; i < runs; i++) {
      const context = await browser.newContext();
      const page = await context.newPage();
      await page.goto(`${origin}/`);
      results.push(check(await page.evaluate(measureInPage)));
      await context.close();
    }
    return { engine: `Chromium ${browser.version()}`, results };
  } finally {
    await browser.close();
  }
}

// WebKitGTK through its WebDriver and MiniBrowser, when installed and a display is there.
function inWebKitGtk() {
  return inWebKitSession(async (session) => {
    const results = [];
    for (let i = 0; i < runs; i++) {
      await session.goto(`${origin}/?run=${i}`);
      results.push(check(await session.execute(measureInPage)));
    }
    return { engine: `WebKitGTK ${session.version}`, results };
  });
}

function report({ engine, results }) {
  const first = median(results.map((r) => r.first));
  const parse = median(results.map((r) => r.parse));
  console.log(`built-in text in ${engine} (${runs} fresh pages, medians)`);
  console.log(`  baseline: JSON.parse of the text in memory    ${parse.toFixed(1).padStart(8)} ms`);
  console.log(`  first loadBuiltInChapter (fetch+gunzip+parse) ${first.toFixed(1).padStart(8)} ms`);
  console.log(`  ratio ${(first / parse).toFixed(2)}x  (aim: < 2x and < 500 ms: ${first / parse < 2 && first < 500 ? 'met' : 'NOT met'})`);
  const whole = median(results.map((r) => r.whole));
  console.log(`  the whole text read (chapter 114 answered)    ${whole.toFixed(1).padStart(8)} ms, ratio ${(whole / parse).toFixed(2)}x`);
  line({
    name: `built-in text first load (${engine.split(' ')[0]})`,
    value: first,
    unit: 'ms',
    baseline: { label: 'JSON.parse of the text', value: parse },
    target: '< 2x and < 500 ms',
    met: first / parse < 2 && first < 500,
    note: 'chapter 2 is answered once its part of the text has been read',
  });
  line({
    name: `built-in text, whole text read (${engine.split(' ')[0]})`,
    value: whole,
    unit: 'ms',
    baseline: { label: 'JSON.parse of the text', value: parse },
    note: 'until the last chapter is answered; shown for information',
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
