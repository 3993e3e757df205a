/* global performance, requestAnimationFrame */
// Chapter 2 (286 verses, about 6 100 words) in Study with word-by-word on and in Mushaf Flow, in
// Debian's Chromium, and in WebKitGTK when it can be driven. From the render call: the first
// screen painted, and the whole chapter usable (every row drawn, a jump to 2:286 centred,
// find-in-page finding its text), both against an empty page's first paint in the same browser;
// the longest gap between frames while the rest is drawn, against a frame; and the frames dropped
// scrolling the chapter top to bottom, against a page of plain text as tall; and, once it is drawn,
// a frame after a layout change below the screen against a frame at rest. Beside them, the same
// chapter written at once as bare elements: what any page that holds all of it pays. Medians of
// fresh pages.
import { execFileSync } from 'node:child_process';
import { readFileSync, readdirSync } from 'node:fs';
import { resolve } from 'node:path';
import preact from '@preact/preset-vite';
import { build } from 'vite';
import { inWebKitSession, launchChromium, median, serveFiles } from './lib/browsers.mjs';
import { report as line } from './lib/report.mjs';

const root = resolve(new URL('..', import.meta.url).pathname);
const outDir = resolve(root, 'build/bench/reader');
const runs = Number(process.env.MIRAQ_BENCH_RUNS ?? 5);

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

const cssName = execFileSync('ls', [outDir])
  .toString()
  .split('\n')
  .find((n) => n.endsWith('.css'));
const chapters = JSON.parse(readFileSync(resolve(root, 'ui/data/chapters-en.json'), 'utf8'));
const page = (body) => Buffer.from(`<!doctype html><html lang="en"><meta charset="utf-8"><title>bench</title>${body}</html>`);
const files = {
  '/empty': { type: 'text/html', body: page('<body><p>.</p></body>') },
  '/plain': { type: 'text/html', body: page(`<link rel="stylesheet" href="/${cssName}"><body><div id="app"></div></body>`) },
  '/': { type: 'text/html', body: page(`<link rel="stylesheet" href="/${cssName}"><body><div id="app"></div></body>`) },
  // The entry and the chunks it imports later (HarfBuzz among them).
  ...Object.fromEntries(
    readdirSync(outDir)
      .filter((name) => name.endsWith('.js'))
      .map((name) => [`/${name}`, { type: 'text/javascript', body: readFileSync(resolve(outDir, name)) }]),
  ),
  [`/${cssName}`]: { type: 'text/css', body: readFileSync(resolve(outDir, cssName)) },
  '/data/quran-full.json.gz': { type: 'application/gzip', body: readFileSync(resolve(root, 'ui/data/quran-full.json.gz')) },
  // The shaping faces of the default font choice: without both, the window's engine would fall
  // back to its own text drawing and the figures would leave out the glyphs the app draws.
  '/fonts/AmiriQuran.ttf': { type: 'font/ttf', body: readFileSync('/usr/share/fonts/opentype/fonts-hosny-amiri/AmiriQuran.ttf') },
  '/fonts/Amiri-Regular.ttf': { type: 'font/ttf', body: readFileSync('/usr/share/fonts/opentype/fonts-hosny-amiri/Amiri-Regular.ttf') },
};
const server = await serveFiles(files);
const { origin } = server;

const chapter = chapters.find((c) => c.id === 2);
const modes = ['study', 'mushaf'];

// Both run in the page. First paint of the empty page (contentful paint where the engine
// reports no plain first paint), then the reader's render.
function firstPaint() {
  return new Promise((done) => {
    const found = () =>
      (performance.getEntriesByName('first-paint')[0] ?? performance.getEntriesByName('first-contentful-paint')[0])?.startTime;
    const wait = () => (found() ? done(found()) : requestAnimationFrame(wait));
    wait();
  });
}
async function renderInPage([surah, mode, scroll]) {
  const page = await import('/reader.js');
  const run = await page.renderChapter2(surah, mode);
  const frames = await page.frameAfterLayout();
  return scroll ? { ...run, frames, scroll: await page.scrollThrough() } : { ...run, frames };
}
async function bareInPage([mode, scroll]) {
  const page = await import('/reader.js');
  const run = await page.bareChapter2(mode);
  return scroll ? { ...run, scroll: await page.scrollThrough() } : run;
}
async function plainInPage(height) {
  return (await import('/reader.js')).plainPage(height);
}

function check(r, mode) {
  const rows = mode === 'study' ? 286 : 48;
  if (r?.rows !== rows || !(r.words > 6000) || !r.centred || !r.found || (r.shapes && !(r.glyphs > 0)))
    throw new Error(`unexpected render ${JSON.stringify(r)}`);
  return r;
}

/** One engine's runs through `open(path)` (a fresh page) and `run(fn, arg)`. */
async function runEngine(open, run) {
  const out = { paints: [], study: [], mushaf: [], plain: [], bare: { study: [], mushaf: [] } };
  for (let i = 0; i < runs; i++) {
    await open(`/empty?run=${i}`);
    out.paints.push(await run(firstPaint));
    for (const mode of modes) {
      await open(`/?run=${i}`);
      // Scrolling is measured once per engine, on the Study page of the first run.
      const r = check(await run(renderInPage, [chapter, mode, mode === 'study' && i === 0]), mode);
      await open(`/?bare&run=${i}`);
      const bare = await run(bareInPage, [mode, Boolean(r.scroll)]);
      if (!bare?.found) throw new Error(`bare page: find-in-page missed ${JSON.stringify(bare)}`);
      out.bare[mode].push(bare);
      out[mode].push(r);
      if (r.scroll) {
        await open(`/plain?run=${i}`);
        out.plain.push(await run(plainInPage, r.height));
      }
    }
  }
  return out;
}

async function inChromium() {
  const browser = await launchChromium();
  try {
    const context = await browser.newContext({ viewport: { width: 1280, height: 900 } });
    let tab = null;
    const open = async (path) => {
      await tab?.close();
      tab = await context.newPage();
      tab.setDefaultTimeout(120_000);
      await tab.goto(origin + path);
    };
    const out = await runEngine(open, (fn, arg) => tab.evaluate(fn, arg));
    return { engine: `Chromium ${browser.version()}`, ...out };
  } finally {
    await browser.close();
  }
}

// WebKitGTK through its WebDriver and MiniBrowser, when installed and a display is there.
function inWebKitGtk() {
  return inWebKitSession(async (session) => {
    await session.call('POST', '/window/rect', { width: 1280, height: 900 }).catch(() => undefined);
    const out = await runEngine(
      (path) => session.goto(origin + path),
      (fn, arg) => session.execute(fn, arg),
    );
    return { engine: `WebKitGTK ${session.version}`, ...out };
  });
}

const ms = (v) => `${v.toFixed(1).padStart(8)} ms`;
function report({ engine, paints, study, mushaf, plain, bare }) {
  const name = engine.split(' ')[0];
  const paint = median(paints);
  console.log(`reader: chapter 2, ${engine} (${runs} fresh pages, medians)`);
  console.log(`  baseline: first paint of an empty page        ${ms(paint)}`);
  for (const [mode, results, floor] of [
    ['Study + word-by-word', study, bare.study],
    ['Mushaf Flow', mushaf, bare.mushaf],
  ]) {
    const first = median(results.map((r) => r.firstScreenMs));
    const usable = median(results.map((r) => r.usableMs));
    const gap = Math.max(...results.map((r) => r.longestGapMs));
    console.log(`  ${mode}: first screen painted (${results[0].firstRows} rows) ${ms(first)}, ${(first / paint).toFixed(2)}x`);
    console.log(`  ${mode}: every row drawn                  ${ms(median(results.map((r) => r.drawnMs)))}`);
    console.log(`  ${mode}: jump to the last verse centred   ${ms(median(results.map((r) => r.jumpedMs)))}`);
    console.log(`  ${mode}: whole chapter usable             ${ms(usable)}, ${(usable / paint).toFixed(2)}x`);
    console.log(`  ${mode}: longest gap between frames       ${ms(gap)} (worst of the runs)`);
    const floorPainted = median(floor.map((r) => r.paintedMs));
    const floorUsable = median(floor.map((r) => r.usableMs));
    console.log(
      `  ${mode}: as bare elements in one go      painted ${ms(floorPainted)}, usable ${ms(floorUsable)}, ${(floorUsable / paint).toFixed(2)}x`,
    );
    const rest = median(results.map((r) => r.frames.restMs));
    const grown = median(results.map((r) => r.frames.grownMs));
    console.log(
      `  ${mode}: a frame after a layout change    ${ms(grown)}, ${(grown / rest).toFixed(2)}x a frame at rest (${rest.toFixed(1)} ms)`,
    );
    const base = { label: 'empty page first paint', value: paint, unit: 'ms' };
    line({
      name: `reader: ch. 2 ${mode}, first screen (${name})`,
      value: first,
      unit: 'ms',
      baseline: base,
      target: '<= 3x',
      met: first / paint <= 3,
    });
    line({
      name: `reader: ch. 2 ${mode}, whole chapter usable (${name})`,
      value: usable,
      unit: 'ms',
      baseline: base,
      target: '<= 5x',
      met: usable / paint <= 5,
    });
    line({
      name: `reader: ch. 2 ${mode} as bare elements, usable (${name})`,
      value: floorUsable,
      unit: 'ms',
      baseline: base,
      target: 'for information',
      note: 'the same text written at once as plain elements: what any page holding the whole chapter pays',
    });
    line({
      name: `reader: ch. 2 ${mode}, longest frame gap while drawing (${name})`,
      value: gap,
      unit: 'ms',
      baseline: { label: 'a long task', value: 50, unit: 'ms' },
      target: '<= 50 ms',
      met: gap <= 50,
      note: 'gap between two animation frames, the worst of the runs; it holds the task and its style and layout',
    });
    line({
      name: `reader: ch. 2 ${mode}, frame after a layout change below the screen (${name})`,
      value: grown,
      unit: 'ms',
      baseline: { label: 'a frame at rest', value: rest, unit: 'ms' },
      target: 'for information',
      note: 'what each piece of the progressive drawing costs the engine on top of its own script, style and layout',
    });
  }
  const scroll = study.find((r) => r.scroll).scroll;
  const flat = plain[0];
  const bareScroll = bare.study.find((r) => r.scroll).scroll;
  console.log(
    `  scrolling chapter 2 (Study): ${scroll.dropped} of ${scroll.frames} frames dropped; plain page as tall: ${flat.dropped} of ${flat.frames}; as bare elements: ${bareScroll.dropped} of ${bareScroll.frames}`,
  );
  line({
    name: `reader: ch. 2 Study scroll, frames dropped (${name})`,
    value: scroll.dropped,
    unit: 'frames',
    baseline: { label: `plain text page as tall (of ${flat.frames})`, value: flat.dropped, unit: 'frames' },
    ratio: flat.dropped > 0 ? scroll.dropped / flat.dropped : null,
    target: '<= the plain page',
    met: scroll.dropped <= flat.dropped,
    note: `the same chapter as bare elements: ${bareScroll.dropped} of ${bareScroll.frames} dropped`,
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
