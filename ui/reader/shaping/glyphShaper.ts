// Shapes Arabic words with HarfBuzz (compiled to WebAssembly) and keeps each glyph's outline once
// per font in a shared, hidden <defs>, so a word is drawn as a row of <use> references.
import type { ArabicFont, ArabicScript } from '../../appearance/settings';

/** One glyph of a shaped word, in font units, x from the word's left edge, y up from the baseline. */
export interface PlacedGlyph {
  ref: string;
  x: number;
  y: number;
}

/** A word as the font lays it out: its advance and its glyphs, both in font units. */
export interface ShapedRun {
  upem: number;
  advance: number;
  glyphs: PlacedGlyph[];
}

export interface WordShaper {
  shape(text: string): ShapedRun;
}

// The shaping copies of the bundled fonts (TrueType: HarfBuzz reads no WOFF2). Each choice falls
// back the way its CSS stack does, a word at a time; IndoPak text is drawn in Nastaliq first,
// then in the chosen font's chain.
const shapingFiles: Record<string, string> = {
  amiriQuran: 'fonts/AmiriQuran.ttf',
  amiri: 'fonts/Amiri-Regular.ttf',
  scheherazade: 'fonts/ScheherazadeNew-Regular.ttf',
  naskh: 'fonts/NotoNaskhArabic-Regular.ttf',
  nastaliq: 'fonts/NotoNastaliqUrdu-Regular.ttf',
};
const fallbackChains: Record<ArabicFont, string[]> = {
  amiri: ['amiriQuran', 'amiri'],
  scheherazade: ['scheherazade', 'amiriQuran', 'amiri'],
  naskh: ['naskh', 'amiriQuran', 'amiri'],
};

/** The faces a word is tried in, first to last. */
function shapingChain(font: ArabicFont, script: ArabicScript): string[] {
  const chain = fallbackChains[font] ?? fallbackChains.amiri;
  return script === 'indopak' ? ['nastaliq', ...chain] : chain;
}

type HarfBuzz = typeof import('harfbuzzjs');

interface LoadedFace {
  name: string;
  upem: number;
  font: InstanceType<HarfBuzz['Font']>;
  drawn: Set<number>;
}

const SVG_NS = 'http://www.w3.org/2000/svg';
let harfBuzz: Promise<HarfBuzz> | null = null;
const faces = new Map<string, Promise<LoadedFace>>();
const shapers = new Map<string, Promise<WordShaper>>();
let defs: SVGDefsElement | null = null;

function glyphDefs(): SVGDefsElement {
  if (defs?.isConnected) return defs;
  const svg = document.createElementNS(SVG_NS, 'svg');
  svg.setAttribute('aria-hidden', 'true');
  svg.setAttribute('class', 'shaped-glyph-defs');
  svg.style.cssText = 'position:absolute;width:0;height:0;overflow:hidden';
  defs = document.createElementNS(SVG_NS, 'defs');
  svg.appendChild(defs);
  document.body.appendChild(svg);
  return defs;
}

// One import for the whole page: the window's engine can settle a second, concurrent import of
// a module before the module's own top-level await (the WebAssembly start-up) has finished.
function loadHarfBuzz(): Promise<HarfBuzz> {
  harfBuzz ??= import('harfbuzzjs');
  return harfBuzz;
}

function fontUrl(file: string): string {
  return new URL(`/${file}`, location.href).href;
}

function loadFace(name: string): Promise<LoadedFace> {
  let face = faces.get(name);
  if (!face) {
    face = Promise.all([loadHarfBuzz(), fetch(fontUrl(shapingFiles[name]))]).then(async ([hb, response]) => {
      if (!response.ok) throw new Error(`Shaping font ${shapingFiles[name]}: HTTP ${response.status}`);
      const hbFace = new hb.Face(new hb.Blob(await response.arrayBuffer()), 0);
      return { name, upem: hbFace.upem, font: new hb.Font(hbFace), drawn: new Set<number>() };
    });
    // A failed load may be retried later (the page can come back online).
    face.catch(() => faces.delete(name));
    faces.set(name, face);
  }
  return face;
}

function glyphRef(face: LoadedFace, glyph: number): string {
  const id = `g-${face.name}-${glyph}`;
  if (!face.drawn.has(glyph)) {
    face.drawn.add(glyph);
    const path = document.createElementNS(SVG_NS, 'path');
    path.setAttribute('id', id);
    // Outlines are y-up; the page is y-down.
    path.setAttribute('transform', 'scale(1,-1)');
    path.setAttribute('d', face.font.glyphToPath(glyph));
    glyphDefs().appendChild(path);
  }
  return `#${id}`;
}

// Digits read left to right inside right-to-left text (a verse number's ١٢ stays ١٢).
const DIGITS = /([0-9\u0660-\u0669\u06F0-\u06F9]+)/;

function shapeSegment(hb: HarfBuzz, face: LoadedFace, text: string, rtl: boolean) {
  const buffer = new hb.Buffer();
  buffer.addText(text);
  buffer.setDirection(rtl ? hb.Direction.RTL : hb.Direction.LTR);
  buffer.setScript('Arab');
  buffer.setLanguage('ar');
  hb.shape(face.font, buffer);
  const infos = buffer.getGlyphInfos();
  const positions = buffer.getGlyphPositions();
  return infos.map((info, i) => ({ glyph: info.codepoint, ...positions[i] }));
}

/** The word's glyphs in visual order, left to right (HarfBuzz leaves the bidi order to us). */
function shapeWith(hb: HarfBuzz, face: LoadedFace, text: string) {
  const segments = text.split(DIGITS).filter((segment) => segment !== '');
  const glyphs = segments.reverse().flatMap((segment) => shapeSegment(hb, face, segment, !DIGITS.test(segment)));
  return { glyphs, complete: glyphs.every((g) => g.glyph !== 0) };
}

function createShaper(hb: HarfBuzz, chain: LoadedFace[]): WordShaper {
  const cache = new Map<string, ShapedRun>();
  return {
    shape(text) {
      const cached = cache.get(text);
      if (cached) return cached;
      let face = chain[0];
      let result = shapeWith(hb, face, text);
      for (const next of chain.slice(1)) {
        if (result.complete) break;
        const attempt = shapeWith(hb, next, text);
        if (attempt.complete) [face, result] = [next, attempt];
      }
      let x = 0;
      const glyphs: PlacedGlyph[] = result.glyphs.map((g) => {
        const placed = { ref: glyphRef(face, g.glyph), x: x + g.xOffset, y: g.yOffset };
        x += g.xAdvance;
        return placed;
      });
      const run = { upem: face.upem, advance: x, glyphs };
      cache.set(text, run);
      return run;
    },
  };
}

/** The shaper for a font choice and script: HarfBuzz and the font files load once, words are cached. */
export function wordShaper(font: ArabicFont, script: ArabicScript = 'uthmani'): Promise<WordShaper> {
  const faceNames = shapingChain(font, script);
  const choice = faceNames.join(' ');
  let shaper = shapers.get(choice);
  if (!shaper) {
    shaper = Promise.all([loadHarfBuzz(), ...faceNames.map(loadFace)]).then(([hb, ...chain]) => createShaper(hb, chain));
    shaper.catch(() => shapers.delete(choice));
    shapers.set(choice, shaper);
  }
  return shaper;
}
