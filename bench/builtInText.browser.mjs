/* global performance, Response, DecompressionStream */
// First loadBuiltInChapter call (fetch, gunzip, parse of the whole text) against a bare
// JSON.parse of the same text already in memory, in Debian's Chromium. Prints both medians
// and their ratio; the aim is under 2x and under 500 ms.
import { execFileSync, spawn } from 'node:child_process';
import { existsSync, readFileSync } from 'node:fs';
import { createServer } from 'node:http';
import { resolve } from 'node:path';
import { chromium } from 'playwright-core';
import { build } from 'vite';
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
const server = createServer((req, res) => {
  const file = files[req.url ?? ''];
  if (!file) return void res.writeHead(404).end();
  res.writeHead(200, { 'Content-Type': file.type, 'Content-Length': file.body.length, 'Cache-Control': 'no-store' });
  res.end(file.body);
});
await new Promise((done) => server.listen(0, '127.0.0.1', done));
const origin = `http://127.0.0.1:${server.address().port}`;

// Runs in the page: the first call, then a bare parse of the same text unpacked untimed.
async function measureInPage() {
  const { loadBuiltInChapter } = await import('/builtIn.js');
  const t0 = performance.now();
  const verses = await loadBuiltInChapter(2);
  const first = performance.now() - t0;
  const res = await fetch('/data/quran-full.json.gz');
  const text = await new Response(res.body.pipeThrough(new DecompressionStream('gzip'))).text();
  const t1 = performance.now();
  const parsed = JSON.parse(text);
  const parse = performance.now() - t1;
  return { first, parse, verses: verses?.length ?? 0, chapters: Object.keys(parsed).length };
}

function check(r) {
  if (r?.verses !== 286 || r?.chapters !== 114) throw new Error(`unexpected answer ${JSON.stringify(r)}`);
  return r;
}

async function inChromium() {
  const args = ['--disable-background-networking', '--disable-component-update', '--disable-sync', '--no-first-run'];
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  const browser = await chromium.launch({ executablePath: '/usr/bin/chromium', args });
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
  try {
    for (let i = 0; ; i++) {
      try { await fetch(`${base}/status`); break; } catch (err) { if (i > 50) throw err; await new Promise((d) => setTimeout(d, 100)); }
    }
    const caps = { browserName: 'MiniBrowser', 'webkitgtk:browserOptions': { binary, args: ['--automation'] } };
    const { sessionId, capabilities } = await call('POST', '/session', { capabilities: { alwaysMatch: caps } });
    const script = `const done = arguments[arguments.length - 1];
      (${measureInPage.toString()})().then(done, (e) => done({ error: String(e) }));`;
    const results = [];
    try {
      for (let i = 0; i < runs; i++) {
        await call('POST', `/session/${sessionId}/url`, { url: `${origin}/?run=${i}` });
        results.push(check(await call('POST', `/session/${sessionId}/execute/async`, { script, args: [] })));
      }
    } finally {
      await call('DELETE', `/session/${sessionId}`);
    }
    return { engine: `WebKitGTK ${capabilities.browserVersion}`, results };
  } finally {
    driver.kill();
  }
}

const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
function report({ engine, results }) {
  const first = median(results.map((r) => r.first));
  const parse = median(results.map((r) => r.parse));
  console.log(`built-in text in ${engine} (${runs} fresh pages, medians)`);
  console.log(`  baseline: JSON.parse of the text in memory    ${parse.toFixed(1).padStart(8)} ms`);
  console.log(`  first loadBuiltInChapter (fetch+gunzip+parse) ${first.toFixed(1).padStart(8)} ms`);
  console.log(`  ratio ${(first / parse).toFixed(2)}x  (aim: < 2x and < 500 ms: ${first / parse < 2 && first < 500 ? 'met' : 'NOT met'})`);
  line({
    name: `built-in text first load (${engine.split(' ')[0]})`,
    value: first,
    unit: 'ms',
    baseline: { label: 'JSON.parse of the text', value: parse },
    target: '< 2x and < 500 ms',
    met: first / parse < 2 && first < 500,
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
