// Verse text drawn alike in the window and in Chromium: the reader's verse rows for a table of
// verses, for each Arabic font the settings offer, at the smallest and the largest text size. Only
// the Arabic is photographed, and each line's ink is compared between the engines: letters drawn
// below their vowel marks move the ink down, a lost word loses ink.
import { after, before, describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { cpSync, existsSync, mkdirSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { hasChromium, launchChromium } from '../lib/chromium.mjs';
import { buildHarnessPage } from '../lib/harness-page.mjs';
import { cropPng, decodePng, inkDifferences, inkRows, stackPng } from '../lib/ink.mjs';
import { startStaticServer } from '../lib/static-server.mjs';
import { acquireDisplay, artifactsDir, assertRunnable, freshHome, noDisplayReason, repoRoot, startApp } from '../lib/webdriver.mjs';

const harnessRoot = join(repoRoot, 'tests/e2e/native/verse-text-harness');
const outDir = join(repoRoot, 'build/e2e/verse-text-harness');
const needs = [join(repoRoot, 'ui/data/quran-full.json.gz'), join(repoRoot, 'build/site/fonts/AmiriQuran.ttf')];
const missing = needs.find((p) => !existsSync(p));
const display = missing || !hasChromium ? null : await acquireDisplay();
const skip = missing ? `missing ${missing} (run ./miraq build)` : !hasChromium ? 'needs /usr/bin/chromium' : display ? false : noDisplayReason;

// The most common words and the words first seen drawn wrongly, the bismillah, and verses that wrap.
const VERSES = ['1:1', '1:2', '1:3', '1:4', '1:5', '1:6', '1:7', '2:5', '2:255', '11:41', '18:1', '20:5', '112:1', '112:2', '112:3', '112:4', '2:282'];
const FONTS = ['amiri', 'scheherazade', 'naskh'];
const SIZES = [1.4, 3.2];

// How far a line's ink may lie from the other engine's: antialiasing and rounding stay well inside.
// The window draws strokes lighter than Chromium, the same for every verse of a page, so ink is
// compared with the page's usual window-to-Chromium ratio.
const LIMITS = { profile: 0.12, lowerShare: 0.06, inkRatio: [0.9, 1.1] };

// Open: the window's engine places glyphs that the fonts' positioning lookups move vertically
// (vowel marks, cursively joined letters) unlike Chromium, in every font and size and even in one
// plain text run; these cases report their numbers but do not fail the run until that is fixed.
const WINDOW_FAULT = 'the window misplaces vertically positioned glyphs';

/** Each verse's Arabic lines as boxes in page coordinates. */
const LINE_BOXES = `return [...document.querySelectorAll('.verse-row')].map((row) => {
  const p = row.querySelector('.verse-arabic');
  const r = p.getBoundingClientRect();
  const lineHeight = parseFloat(getComputedStyle(p).lineHeight);
  const lines = Math.max(1, Math.round(r.height / lineHeight));
  return { key: row.id.slice('verse-'.length), lines: Array.from({ length: lines }, (_, i) => ({
    x: r.left + scrollX, y: r.top + scrollY + i * lineHeight, width: r.width, height: lineHeight })) };
});`;

const pageUrl = (base, font, size) => `${base}/index.html?verses=${VERSES.join(',')}&font=${font}&size=${size}`;

describe('verse text in the window and in Chromium', { skip }, () => {
  let site;
  let browser;
  let app;
  let home;
  let viewport;

  before(async () => {
    assertRunnable();
    await buildHarnessPage({ root: harnessRoot, outDir, base: './' });
    cpSync(join(repoRoot, 'ui/data'), join(outDir, 'data'), { recursive: true, filter: (src) => !src.endsWith('.inputs-sha256') });
    cpSync(join(repoRoot, 'build/site/fonts'), join(outDir, 'fonts'), { recursive: true });
    site = await startStaticServer({ root: outDir });
    browser = await launchChromium();
    home = freshHome('miraq-verse-text-');
    app = await startApp({ display: display.display, home });
    const [width, height] = await app.execute('return [innerWidth, innerHeight]');
    viewport = { width, height };
    mkdirSync(artifactsDir, { recursive: true });
  });

  after(async () => {
    await app?.close();
    await browser?.close();
    await site?.close();
    await display?.stop();
    home?.remove();
  });

  const drawn = (png, box) => ({ rows: inkRows(png, box), crop: cropPng(png, box) });

  /** The line boxes and a lookup of the pixels under them, in the window. */
  async function drawInWindow(url, name) {
    await app.navigate(url);
    await app.waitFor(`document.documentElement.dataset.ready === 'true'`, { timeoutMs: 60_000 });
    const verses = await app.execute(LINE_BOXES);
    // The window photographs what is on screen: scroll line by line until every line was seen.
    const shots = [];
    const pending = verses.flatMap((v) => v.lines);
    while (pending.length) {
      const top = Math.max(0, Math.floor(pending[0].y) - 4);
      const scrolled = await app.execute('scrollTo(0, arguments[0]); return scrollY;', [top]);
      await app.evaluate('async () => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r)))');
      const buffer = Buffer.from(await app.cmd('GET', '/screenshot'), 'base64');
      writeFileSync(join(artifactsDir, `${name}-window-${shots.length}.png`), buffer);
      const png = decodePng(buffer);
      const inView = (l) => l.y - scrolled >= 0 && l.y + l.height - scrolled <= png.height;
      const taken = pending.filter(inView);
      if (!taken.length) throw new Error(`a line of ${name} is taller than the window`);
      shots.push({ png, scrolled, lines: new Set(taken) });
      for (const l of taken) pending.splice(pending.indexOf(l), 1);
    }
    const measure = (line) => {
      const shot = shots.find((s) => s.lines.has(line));
      return drawn(shot.png, { ...line, y: line.y - shot.scrolled });
    };
    return verses.map((v) => ({ key: v.key, lines: v.lines.map(measure) }));
  }

  async function drawInChromium(url, name) {
    const page = await browser.newPage({ viewport });
    try {
      await page.goto(url);
      await page.waitForFunction(() => document.documentElement.dataset.ready === 'true', null, { timeout: 60_000 });
      const verses = await page.evaluate(`(() => { ${LINE_BOXES} })()`);
      const buffer = await page.screenshot({ fullPage: true, path: join(artifactsDir, `${name}-chromium.png`) });
      const png = decodePng(buffer);
      return verses.map((v) => ({ key: v.key, lines: v.lines.map((line) => drawn(png, line)) }));
    } finally {
      await page.close();
    }
  }

  async function compareEngines(font) {
    const faults = [];
    for (const size of SIZES) {
      const name = `verse-text-${font}-${size}`;
      const window = await drawInWindow(pageUrl(site.url, font, size), name);
      const chromium = await drawInChromium(pageUrl(site.url, font, size), name);
      const rowsOnly = (verses) => verses.map((v) => ({ key: v.key, lines: v.lines.map((l) => l.rows) }));
      const measured = { window: rowsOnly(window), chromium: rowsOnly(chromium) };
      writeFileSync(join(artifactsDir, `${name}.json`), JSON.stringify(measured));
      // Each line as the window drew it, then as Chromium did, to look at side by side.
      const pairs = window.flatMap((v, i) => v.lines.flatMap((l, n) => [l.crop, chromium[i].lines[n]?.crop ?? l.crop]));
      writeFileSync(join(artifactsDir, `${name}-window-vs-chromium.png`), stackPng(pairs));
      faults.push(...inkDifferences(measured.window, measured.chromium, LIMITS).map((f) => `${size} rem, ${f}`));
    }
    return faults;
  }

  // Every family the settings and the IndoPak script name loads from the site's own files.
  const FAMILIES = ['Amiri Quran', 'Scheherazade New', 'Noto Naskh Arabic', 'Noto Nastaliq Urdu'];
  const LOAD_FACES = `return Promise.all(${JSON.stringify(FAMILIES)}.map(async (family) => {
    const faces = await document.fonts.load('400 32px "' + family + '"', 'بسم');
    return { family, loaded: faces.some((f) => f.family.replace(/["']/g, '') === family && f.status === 'loaded') };
  }));`;

  it('loads every Arabic font from the bundled files in both engines, with no font service', async () => {
    const url = pageUrl(site.url, 'amiri', SIZES[0]);
    await app.navigate(url);
    await app.waitFor(`document.documentElement.dataset.ready === 'true'`, { timeoutMs: 60_000 });
    const inWindow = await app.evaluate(`async () => { ${LOAD_FACES} }`);
    const page = await browser.newPage({ viewport });
    try {
      await page.goto(url);
      const inChromium = await page.evaluate(`(async () => { ${LOAD_FACES} })()`);
      const expected = FAMILIES.map((family) => ({ family, loaded: true }));
      assert.deepEqual(inWindow, { ok: true, value: expected });
      assert.deepEqual(inChromium, expected);
    } finally {
      await page.close();
    }
  });

  for (const font of FONTS) {
    it(`draws the verses in ${font} alike at text sizes ${SIZES.join(' and ')} rem`, { todo: WINDOW_FAULT }, async () => {
      const faults = await compareEngines(font);
      assert.deepEqual(faults, [], `the window draws ${font} unlike Chromium:\n${faults.join('\n')}`);
    });
  }
});
