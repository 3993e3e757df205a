// Shapes Arabic words with HarfBuzz (compiled to WebAssembly) and joins each word's glyph outlines,
// placed as the shaping puts them, into one path: a long chapter is thousands of words, and the
// window's engine pays for every element it draws (a <use> per glyph cost it several times more).
import type { ArabicFont, ArabicScript } from '../../appearance/settings';

/** One glyph of a shaped word, in font units, x from the word's left edge, y up from the baseline. */
export interface PlacedGlyph {
  glyph: number;
  x: number;
  y: number;
}

/**
 * A word as the font lays it out, in font units: the face of the stack that drew it, its advance,
 * its glyphs, and their outlines as one path (x from the word's left edge, y down from the
 * baseline, as the page draws).
 */
export interface ShapedRun {
  face: string;
  upem: number;
  advance: number;
  glyphs: PlacedGlyph[];
  path: string;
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

type Outline = ReturnType<InstanceType<HarfBuzz['Font']>['glyphToJson']>;

interface LoadedFace {
  name: string;
  upem: number;
  font: InstanceType<HarfBuzz['Font']>;
  outlines: Map<number, Outline>;
}

let harfBuzz: Promise<HarfBuzz> | null = null;
const faces = new Map<string, Promise<LoadedFace>>();
const shapers = new Map<string, Promise<WordShaper>>();
/** Font choices whose shaper has loaded. */
const loaded = new Set<string>();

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
      return { name, upem: hbFace.upem, font: new hb.Font(hbFace), outlines: new Map<number, Outline>() };
    });
    // A failed load may be retried later (the page can come back online).
    face.catch(() => faces.delete(name));
    faces.set(name, face);
  }
  return face;
}

function outline(face: LoadedFace, glyph: number): Outline {
  let commands = face.outlines.get(glyph);
  if (!commands) {
    commands = face.font.glyphToJson(glyph);
    face.outlines.set(glyph, commands);
  }
  return commands;
}

const coordinate = (v: number) => String(Math.round(v * 10) / 10);

/** The glyphs' outlines moved to their places and turned y-down, as one path's data. */
function wordPath(face: LoadedFace, glyphs: PlacedGlyph[]): string {
  const parts: string[] = [];
  for (const placed of glyphs) {
    for (const { type, values } of outline(face, placed.glyph)) {
      parts.push(type);
      for (let i = 0; i + 1 < values.length; i += 2) parts.push(coordinate(values[i] + placed.x), coordinate(-(values[i + 1] + placed.y)));
    }
  }
  return parts.join(' ');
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
        const placed = { glyph: g.glyph, x: x + g.xOffset, y: g.yOffset };
        x += g.xAdvance;
        return placed;
      });
      const run = { face: face.name, upem: face.upem, advance: x, glyphs, path: wordPath(face, glyphs) };
      cache.set(text, run);
      return run;
    },
  };
}

/** True once the shaper for a font choice and script has loaded: it then answers at once. */
export function isShaperLoaded(font: ArabicFont, script: ArabicScript = 'uthmani'): boolean {
  return loaded.has(shapingChain(font, script).join(' '));
}

/** The shaper for a font choice and script: HarfBuzz and the font files load once, words are cached. */
export function wordShaper(font: ArabicFont, script: ArabicScript = 'uthmani'): Promise<WordShaper> {
  const faceNames = shapingChain(font, script);
  const choice = faceNames.join(' ');
  let shaper = shapers.get(choice);
  if (!shaper) {
    shaper = Promise.all([loadHarfBuzz(), ...faceNames.map(loadFace)]).then(([hb, ...chain]) => createShaper(hb, chain));
    shaper.then(
      () => loaded.add(choice),
      () => shapers.delete(choice),
    );
    shapers.set(choice, shaper);
  }
  return shaper;
}
