/* global performance, requestAnimationFrame */
// Chapter 2 (286 verses, about 6 100 words) rendered in Study with word-by-word on, in Debian's
// Chromium, and in WebKitGTK when it can be driven: from the render call until its frame is
// painted, against an empty page's first paint in the same browser. Medians of fresh pages.
import { execFileSync, spawn } from 'node:child_process';
import { existsSync, readFileSync } from 'node:fs';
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
  const args = ['--disable-background-networking', '--disable-component-update', '--disable-sync', '--no-first-run'];
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  const browser = await chromium.launch({ executablePath: '/usr/bin/chromium', args });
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
async function inWebKitGtk() {
  const binary = '/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser';
  if (!existsSync('/usr/bin/WebKitWebDriver') || !existsSync(binary) || !process.env.DISPLAY) return null;
  const port = 4444 + Math.floor(Math.random() * 1000);
  const driver = spawn('/usr/bin/WebKitWebDriver', [`--port=${port}`, '--host=127.0.0.1'], { stdio: 'ignore' });
  const base = `http://127.0.0.1:${port}`;
  const call = async (method, path, body) => {
    const r = await fetch(base + path, { method, headers: { 'Content-Type': 'application/json' }, body: body && JSON.stringify(body) });
    const json = await r.json();
    if (!r.ok) throw new Error(`WebDriver ${path}: ${JSON.stringify(json.value)}`);
    return json.value;
  };
  const asyncScript = (fn) => `const done = arguments[arguments.length - 1];
    (${fn.toString()})(arguments[0]).then(done, (e) => done({ error: String(e) }));`;
  try {
    for (let i = 0; ; i++) {
      try { await fetch(`${base}/status`); break; } catch (err) { if (i > 50) throw err; await new Promise((d) => setTimeout(d, 100)); }
    }
    const caps = { browserName: 'MiniBrowser', 'webkitgtk:browserOptions': { binary, args: ['--automation'] } };
    const { sessionId, capabilities } = await call('POST', '/session', { capabilities: { alwaysMatch: caps } });
    const renders = [];
    const paints = [];
    try {
      await call('POST', `/session/${sessionId}/window/rect`, { width: 1280, height: 900 }).catch(() => undefined);
      for (let i = 0; i < runs; i++) {
        await call('POST', `/session/${sessionId}/url`, { url: `${origin}/empty?run=${i}` });
        paints.push(await call('POST', `/session/${sessionId}/execute/async`, { script: asyncScript(firstPaint), args: [null] }));
        await call('POST', `/session/${sessionId}/url`, { url: `${origin}/?run=${i}` });
        renders.push(check(await call('POST', `/session/${sessionId}/execute/async`, { script: asyncScript(renderInPage), args: [chapter] })));
      }
    } finally {
      await call('DELETE', `/session/${sessionId}`);
    }
    return { engine: `WebKitGTK ${capabilities.browserVersion}`, renders, paints };
  } finally {
    driver.kill();
  }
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
