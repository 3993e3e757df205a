// Verse text drawn alike in the window and in Chromium: the reader's verse rows for a table of
// verses, for each Arabic font the settings offer, at the smallest and the largest text size. Only
// the Arabic is photographed, and each line's ink is compared between the engines: letters drawn
// below their vowel marks move the ink down, a lost word loses ink.
import { after, before, describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { cpSync, existsSync, mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { URLSearchParams } from 'node:url';
import { gunzipSync } from 'node:zlib';
import { documentedIndopakText } from '../../fake-service/data.mjs';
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
const skip = missing
  ? `missing ${missing} (run ./miraq build)`
  : !hasChromium
    ? 'needs /usr/bin/chromium'
    : display
      ? false
      : noDisplayReason;

// The most common words and the words first seen drawn wrongly, the bismillah, and verses that wrap.
const VERSES = [
  '1:1',
  '1:2',
  '1:3',
  '1:4',
  '1:5',
  '1:6',
  '1:7',
  '2:5',
  '2:255',
  '11:41',
  '18:1',
  '20:5',
  '112:1',
  '112:2',
  '112:3',
  '112:4',
  '2:282',
];
const FONTS = ['amiri', 'scheherazade', 'naskh'];
const SIZES = [1.4, 3.2];

// IndoPak text is drawn in Nastaliq: the verses whose IndoPak text the service's documentation
// shows, between verses that have none and so keep the chosen font.
const INDOPAK = documentedIndopakText();
const INDOPAK_VERSES = Object.keys(INDOPAK);
const INDOPAK_PAGE = { verses: [...INDOPAK_VERSES, '1:2', '112:1'], script: 'indopak', wbw: 1 };
const noIndopak = INDOPAK_VERSES.length ? false : 'no IndoPak text (../shared/fixtures is absent)';

// How far a line's ink may lie from the other engine's. The window draws unhinted outlines and
// Chromium hinted text, so strokes differ in weight (the same for a whole page: ink is compared
// with the page's usual window-to-Chromium ratio), lines hold up to 10% more or less ink than
// that, and a baseline may land a pixel apart (the lower-half share takes the best of a pixel's
// shift). Measured on right drawings: profile up to 0.116 (Noto Naskh at 1.4 rem, hinting),
// line ink 0.95 to 1.10; the window's own drawing of the issue's words: profile 0.16 to 0.44.
const LIMITS = { profile: 0.14, lowerShare: 0.06, inkRatio: [0.88, 1.12] };

/**
 * Each verse's Arabic lines as boxes in page coordinates, one line height tall and centred on the
 * line's words: the engines space lines alike only to a pixel or two (a line holding a glyph of a
 * fallback font grows a little), so a box per line follows each engine's own lines.
 */
const LINE_BOXES = `return [...document.querySelectorAll('.verse-row')].map((row) => {
  const p = row.querySelector('.verse-arabic');
  const r = p.getBoundingClientRect();
  const lineHeight = parseFloat(getComputedStyle(p).lineHeight);
  const centresOf = (selector) => [...p.querySelectorAll(selector)]
    .map((word) => word.getBoundingClientRect())
    .filter((box) => box.height > 0)
    .map((box) => (box.top + box.bottom) / 2)
    .sort((a, b) => a - b);
  const lines = [];
  for (const c of centresOf('.reader-word')) {
    const line = lines[lines.length - 1];
    if (line && c - line.first < lineHeight / 2) line.sum += c, line.n += 1;
    else lines.push({ first: c, sum: c, n: 1 });
  }
  // The smaller verse-number ornament only counts when it sits on a line of its own.
  for (const c of centresOf('.verse-end')) {
    if (!lines.some((l) => Math.abs(l.sum / l.n - c) < lineHeight / 2)) lines.push({ first: c, sum: c, n: 1 });
  }
  lines.sort((a, b) => a.first - b.first);
  return { key: row.id.slice('verse-'.length), lines: lines.map((l) => ({
    x: r.left + scrollX, y: l.sum / l.n - lineHeight / 2 + scrollY, width: r.width, height: lineHeight })) };
});`;

const UNSHAPED_ROWS = `return document.querySelectorAll('.verse-arabic:not([data-shaped])').length;`;

/** The harness page; `page` may set verses, script, drawing=engine, wbw=1. */
const pageUrl = (base, font, size, page = {}) => {
  const query = new URLSearchParams({ font, size: String(size) });
  for (const [name, value] of Object.entries({ verses: VERSES, ...page })) query.set(name, String(value));
  return `${base}/index.html?${query}`.replace(/%2C/g, ',').replace(/%3A/g, ':');
};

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
    writeFileSync(join(outDir, 'indopak.json'), JSON.stringify(INDOPAK));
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
  /** The window as it is drawn once the page's last changes have reached the screen. */
  async function windowShot() {
    await app.evaluate('async () => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r)))');
    return Buffer.from(await app.cmd('GET', '/screenshot'), 'base64');
  }

  async function drawInWindow(url, name, shaped) {
    await app.navigate(url);
    await app.waitFor(`document.documentElement.dataset.ready === 'true'`, { timeoutMs: 60_000 });
    // The window draws the verses from the page's own shaping, never with its text drawing.
    const plainRows = await app.execute(UNSHAPED_ROWS);
    if (shaped) assert.equal(plainRows, 0, 'verse rows the window draws as plain text');
    const verses = await app.execute(LINE_BOXES);
    // The window photographs what is on screen: scroll line by line until every line was seen.
    const shots = [];
    const pending = verses.flatMap((v) => v.lines);
    while (pending.length) {
      const top = Math.max(0, Math.floor(pending[0].y) - 4);
      const scrolled = await app.execute('scrollTo(0, arguments[0]); return scrollY;', [top]);
      const buffer = await windowShot();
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
      // Chromium places the glyphs right: it keeps drawing the text itself.
      assert.equal(await page.evaluate(`(() => { ${UNSHAPED_ROWS} })()`), verses.length, 'rows Chromium does not draw itself');
      const buffer = await page.screenshot({ fullPage: true, path: join(artifactsDir, `${name}-chromium.png`) });
      const png = decodePng(buffer);
      return verses.map((v) => ({ key: v.key, lines: v.lines.map((line) => drawn(png, line)) }));
    } finally {
      await page.close();
    }
  }

  /** The lines where the window's ink lies unlike Chromium's; drawing=engine: the window's own text drawing. */
  async function compareEngines(font, sizes = SIZES, page = {}) {
    const faults = [];
    for (const size of sizes) {
      const name = ['verse-text', page.script, font, size, page.drawing].filter(Boolean).join('-');
      const url = pageUrl(site.url, font, size, page);
      const window = await drawInWindow(url, name, !page.drawing);
      const chromium = await drawInChromium(url, name);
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
  // Faces are chosen by the characters asked for: those of verse 1:1 in the built-in text.
  const probe = JSON.parse(gunzipSync(readFileSync(needs[0])).toString('utf8'))['1'][0].text_uthmani;
  const LOAD_FACES = `return Promise.all(${JSON.stringify(FAMILIES)}.map(async (family) => {
    const faces = await document.fonts.load('400 32px "' + family + '"', ${JSON.stringify(probe)});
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

  it("tells the window's own text drawing from Chromium's: the marks it misplaces fail", async () => {
    const faults = await compareEngines('amiri', SIZES, { drawing: 'engine' });
    const failed = new Set(faults.map((f) => /^[\d.]+ rem, (\d+:\d+)/.exec(f)?.[1]));
    for (const key of ['1:1', '20:5', '112:1', '112:2']) assert.ok(failed.has(key), `${key} passed:\n${faults.join('\n')}`);
  });

  for (const font of FONTS) {
    it(`draws the verses in ${font} alike at text sizes ${SIZES.join(' and ')} rem`, async () => {
      const faults = await compareEngines(font);
      assert.deepEqual(faults, [], `the window draws ${font} unlike Chromium:\n${faults.join('\n')}`);
    });
  }

  it('keeps a selected verse drawn in full ink above the highlight in the window', async () => {
    await app.navigate(pageUrl(site.url, 'amiri', SIZES[0], { verses: '2:255' }));
    await app.waitFor(`document.documentElement.dataset.ready === 'true'`, { timeoutMs: 60_000 });
    const [{ lines }] = await app.execute(LINE_BOXES);
    // Glyph pixels: dark enough that a highlight laid over them would show as grey instead.
    const darkPixels = (buffer, png = decodePng(buffer)) =>
      lines.reduce((sum, line) => {
        const { data } = cropPng(png, line);
        let n = 0;
        for (let i = 0; i < data.length; i += 4) if (0.299 * data[i] + 0.587 * data[i + 1] + 0.114 * data[i + 2] < 80) n++;
        return sum + n;
      }, 0);
    await app.execute('scrollTo(0, 0)');
    const atRest = darkPixels(await windowShot());
    const selected = await app.execute(`const line = document.querySelector('.verse-arabic'); const range = document.createRange();
      range.selectNodeContents(line); getSelection().removeAllRanges(); getSelection().addRange(range);
      return { copied: getSelection().toString(), text: line.textContent };`);
    const selectedShot = await windowShot();
    writeFileSync(join(artifactsDir, 'verse-text-selected.png'), selectedShot);
    const inSelection = darkPixels(selectedShot);
    await app.execute('getSelection().removeAllRanges()');
    // Copying the selection gives the verse's words in order.
    const words = (text) => text.split(/\s+/).filter(Boolean);
    assert.deepEqual(words(selected.copied), words(selected.text));
    assert.ok(atRest > 1000, `only ${atRest} glyph pixels drawn`);
    assert.ok(inSelection >= 0.9 * atRest, `selected, the drawing kept ${inSelection} of its ${atRest} glyph pixels`);
  });

  // Per verse: the script its line and word strip are marked with, their font families, and in
  // the window the faces its glyphs were drawn from.
  const SCRIPT_FONTS = `return [...document.querySelectorAll('.verse-row')].map((row) => {
    const line = row.querySelector('.verse-arabic');
    const stripWord = row.querySelector('.wbw-arabic');
    const faces = [...line.querySelectorAll('svg.shaped-glyphs')].map((svg) => svg.dataset.face);
    return { key: row.id.slice('verse-'.length), script: line.dataset.script ?? null,
      family: getComputedStyle(line).fontFamily, stripFamily: getComputedStyle(stripWord).fontFamily,
      faces: [...new Set(faces)].sort() };
  });`;

  it('draws IndoPak text in Noto Nastaliq Urdu, and only IndoPak text, in both engines', { skip: noIndopak }, async () => {
    const url = pageUrl(site.url, 'amiri', SIZES[0], INDOPAK_PAGE);
    await app.navigate(url);
    await app.waitFor(`document.documentElement.dataset.ready === 'true'`, { timeoutMs: 60_000 });
    const inWindow = await app.execute(SCRIPT_FONTS);
    const page = await browser.newPage({ viewport });
    try {
      await page.goto(url);
      await page.waitForFunction(() => document.documentElement.dataset.ready === 'true', null, { timeout: 60_000 });
      const inChromium = await page.evaluate(`(() => { ${SCRIPT_FONTS} })()`);
      for (const drawn of [inWindow, inChromium]) {
        // The engines write a family list each their own way: the chosen one is read back.
        const chosen = drawn.find((v) => !INDOPAK_VERSES.includes(v.key)).family;
        assert.match(chosen, /^"?Amiri Quran"?,/);
        assert.deepEqual(
          drawn.map(({ key, script, family, stripFamily }) => ({ key, script, family, stripFamily })),
          INDOPAK_PAGE.verses.map((key) => {
            const family = INDOPAK_VERSES.includes(key) ? `"Noto Nastaliq Urdu", ${chosen}` : chosen;
            return { key, script: INDOPAK_VERSES.includes(key) ? 'indopak' : null, family, stripFamily: family };
          }),
        );
      }
      // The window's own drawing shapes the same way: Nastaliq for IndoPak text, the chosen
      // font's faces for the rest.
      for (const { key, faces } of inWindow) {
        assert.deepEqual(faces, INDOPAK_VERSES.includes(key) ? ['nastaliq'] : ['amiriQuran'], key);
      }
    } finally {
      await page.close();
    }
  });

  it(`draws IndoPak verses in Nastaliq alike at text sizes ${SIZES.join(' and ')} rem`, { skip: noIndopak }, async () => {
    const faults = await compareEngines('amiri', SIZES, INDOPAK_PAGE);
    assert.deepEqual(faults, [], `the window draws Nastaliq unlike Chromium:\n${faults.join('\n')}`);
    // Nastaliq leans on the vertical offsets the window's own text drawing leaves out: that
    // drawing of the same page must fail for every IndoPak verse.
    const own = await compareEngines('amiri', SIZES, { ...INDOPAK_PAGE, drawing: 'engine' });
    const failed = new Set(own.map((f) => /^[\d.]+ rem, (\d+:\d+)/.exec(f)?.[1]));
    for (const key of INDOPAK_VERSES) assert.ok(failed.has(key), `${key} passed:\n${own.join('\n')}`);
  });
});
