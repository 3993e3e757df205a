// Page fonts for the fake: a small TrueType font per Mushaf page with one box glyph for each
// glyph code the page's words use, so glyph mode draws and measures something real. Engines
// recognise the font format from the bytes, not from the ".woff2" name of the path.
// When the shared fixtures are next to the repository, their real fonts of pages 1-3 are used.
import { existsSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import { sharedDir } from './data.mjs';

const shared = sharedDir();
const fixtureFonts = shared ? join(shared, 'fixtures', 'quran-api-v4', 'fonts', 'qcf-v2') : null;
const unitsPerEm = 1000;
const cache = new Map();

const table = (size) => Buffer.alloc(size);

function checksum(buf) {
  const padded = Buffer.concat([buf, Buffer.alloc((4 - (buf.length % 4)) % 4)]);
  let sum = 0;
  for (let i = 0; i < padded.length; i += 4) sum = (sum + padded.readUInt32BE(i)) >>> 0;
  return sum;
}

function boxGlyph(x0, y0, x1, y1) {
  const b = table(10 + 2 + 2 + 4 + 8 + 8);
  let o = 0;
  b.writeInt16BE(1, o);
  o += 2; // one contour
  b.writeInt16BE(x0, o);
  o += 2;
  b.writeInt16BE(y0, o);
  o += 2;
  b.writeInt16BE(x1, o);
  o += 2;
  b.writeInt16BE(y1, o);
  o += 2;
  b.writeUInt16BE(3, o);
  o += 2; // last point index
  b.writeUInt16BE(0, o);
  o += 2; // no instructions
  for (let i = 0; i < 4; i++) b.writeUInt8(1, o++); // on-curve, 16-bit deltas
  // Clockwise outline: up, right, down.
  for (const dx of [x0, 0, x1 - x0, 0]) {
    b.writeInt16BE(dx, o);
    o += 2;
  }
  for (const dy of [y0, y1 - y0, 0, y0 - y1]) {
    b.writeInt16BE(dy, o);
    o += 2;
  }
  return b;
}

function cmap(codes) {
  // Format 4 with one segment per run of consecutive codes (glyph ids follow code order).
  const runs = [];
  codes.forEach((code, i) => {
    const last = runs.at(-1);
    if (last && code === last.end + 1) last.end = code;
    else runs.push({ start: code, end: code, glyph: i + 1 });
  });
  runs.push({ start: 0xffff, end: 0xffff, glyph: 0, last: true });
  const segX2 = runs.length * 2;
  const sub = table(16 + segX2 * 4);
  sub.writeUInt16BE(4, 0);
  sub.writeUInt16BE(sub.length, 2);
  sub.writeUInt16BE(0, 4);
  sub.writeUInt16BE(segX2, 6);
  const searchRange = 2 * 2 ** Math.floor(Math.log2(runs.length));
  sub.writeUInt16BE(searchRange, 8);
  sub.writeUInt16BE(Math.log2(searchRange / 2), 10);
  sub.writeUInt16BE(segX2 - searchRange, 12);
  runs.forEach((r, i) => {
    sub.writeUInt16BE(r.end, 14 + i * 2);
    sub.writeUInt16BE(r.start, 16 + segX2 + i * 2);
    sub.writeUInt16BE(r.last ? 1 : (r.glyph - r.start) & 0xffff, 16 + segX2 * 2 + i * 2);
    sub.writeUInt16BE(0, 16 + segX2 * 3 + i * 2);
  });
  const head = table(12);
  head.writeUInt16BE(0, 0);
  head.writeUInt16BE(1, 2);
  head.writeUInt16BE(3, 4);
  head.writeUInt16BE(1, 6);
  head.writeUInt32BE(12, 8);
  return Buffer.concat([head, sub]);
}

function nameTable(family) {
  const records = [
    [1, family],
    [2, 'Regular'],
    [3, `${family} Regular`],
    [4, family],
    [6, family.replace(/\s+/g, '')],
  ];
  const strings = records.map(([, s]) => Buffer.from(s, 'utf16le').swap16());
  const head = table(6 + records.length * 12);
  head.writeUInt16BE(0, 0);
  head.writeUInt16BE(records.length, 2);
  head.writeUInt16BE(head.length, 4);
  let offset = 0;
  records.forEach(([id], i) => {
    const o = 6 + i * 12;
    head.writeUInt16BE(3, o);
    head.writeUInt16BE(1, o + 2);
    head.writeUInt16BE(0x409, o + 4);
    head.writeUInt16BE(id, o + 6);
    head.writeUInt16BE(strings[i].length, o + 8);
    head.writeUInt16BE(offset, o + 10);
    offset += strings[i].length;
  });
  return Buffer.concat([head, ...strings]);
}

/** A TrueType font whose glyphs are boxes for the given code points (ascending, BMP). */
export function boxFont(codes, family) {
  const glyphs = [boxGlyph(50, 0, 450, 700), ...codes.map((_, i) => boxGlyph(60, 0, 60 + 300 + (i % 5) * 60, 600))];
  const loca = table((glyphs.length + 1) * 4);
  let at = 0;
  glyphs.forEach((g, i) => {
    loca.writeUInt32BE(at, i * 4);
    at += g.length;
  });
  loca.writeUInt32BE(at, glyphs.length * 4);
  const glyf = Buffer.concat(glyphs);
  const advance = (i) => (i === 0 ? 500 : 420 + ((i - 1) % 5) * 60);
  const hmtx = table(glyphs.length * 4);
  glyphs.forEach((_, i) => {
    hmtx.writeUInt16BE(advance(i), i * 4);
    hmtx.writeInt16BE(50, i * 4 + 2);
  });

  const head = table(54);
  head.writeUInt32BE(0x00010000, 0);
  head.writeUInt32BE(0x00010000, 4);
  head.writeUInt32BE(0x5f0f3cf5, 12);
  head.writeUInt16BE(0x000b, 16);
  head.writeUInt16BE(unitsPerEm, 18);
  head.writeInt16BE(0, 36);
  head.writeInt16BE(0, 38);
  head.writeInt16BE(800, 40);
  head.writeInt16BE(700, 42);
  head.writeUInt16BE(8, 46); // smallest readable size
  head.writeInt16BE(2, 48);
  head.writeInt16BE(1, 50); // long loca offsets

  const hhea = table(36);
  hhea.writeUInt32BE(0x00010000, 0);
  hhea.writeInt16BE(800, 4);
  hhea.writeInt16BE(-200, 6);
  hhea.writeInt16BE(0, 8);
  hhea.writeUInt16BE(800, 10);
  hhea.writeInt16BE(50, 12);
  hhea.writeInt16BE(50, 14);
  hhea.writeInt16BE(800, 16);
  hhea.writeInt16BE(1, 18);
  hhea.writeUInt16BE(glyphs.length, 34);

  const maxp = table(32);
  maxp.writeUInt32BE(0x00010000, 0);
  maxp.writeUInt16BE(glyphs.length, 4);
  maxp.writeUInt16BE(4, 6);
  maxp.writeUInt16BE(1, 8);
  maxp.writeUInt16BE(2, 14); // zones

  const os2 = table(96);
  os2.writeUInt16BE(4, 0);
  os2.writeInt16BE(500, 2);
  os2.writeUInt16BE(400, 4);
  os2.writeUInt16BE(5, 6);
  os2.writeUInt16BE(0, 8);
  os2.write('MIRQ', 58, 'latin1');
  os2.writeUInt16BE(0x40, 62);
  os2.writeUInt16BE(codes[0] ?? 0x20, 64);
  os2.writeUInt16BE(codes.at(-1) ?? 0x20, 66);
  os2.writeInt16BE(800, 68);
  os2.writeInt16BE(-200, 70);
  os2.writeInt16BE(0, 72);
  os2.writeUInt16BE(800, 74);
  os2.writeUInt16BE(200, 76);
  os2.writeInt16BE(500, 86);
  os2.writeInt16BE(700, 88);

  const post = table(32);
  post.writeUInt32BE(0x00030000, 0);

  const tables = [
    ['OS/2', os2],
    ['cmap', cmap(codes)],
    ['glyf', glyf],
    ['head', head],
    ['hhea', hhea],
    ['hmtx', hmtx],
    ['loca', loca],
    ['maxp', maxp],
    ['name', nameTable(family)],
    ['post', post],
  ];
  const dir = table(12 + tables.length * 16);
  dir.writeUInt32BE(0x00010000, 0);
  dir.writeUInt16BE(tables.length, 4);
  const sr = 16 * 2 ** Math.floor(Math.log2(tables.length));
  dir.writeUInt16BE(sr, 6);
  dir.writeUInt16BE(Math.log2(sr / 16), 8);
  dir.writeUInt16BE(tables.length * 16 - sr, 10);
  let offset = dir.length;
  const bodies = [];
  tables.forEach(([tag, body], i) => {
    const o = 12 + i * 16;
    dir.write(tag, o, 'latin1');
    dir.writeUInt32BE(checksum(body), o + 4);
    dir.writeUInt32BE(offset, o + 8);
    dir.writeUInt32BE(body.length, o + 12);
    const padded = Buffer.concat([body, Buffer.alloc((4 - (body.length % 4)) % 4)]);
    bodies.push(padded);
    offset += padded.length;
  });
  const font = Buffer.concat([dir, ...bodies]);
  const headAt = dir.readUInt32BE(12 + 3 * 16 + 8);
  font.writeUInt32BE((0xb1b0afba - checksum(font)) >>> 0, headAt + 8);
  return font;
}

/** The page font answered for page `page`. */
export function pageFont(data, page) {
  if (cache.has(page)) return cache.get(page);
  let bytes;
  const fixture = fixtureFonts && join(fixtureFonts, `p${page}.woff2`);
  if (fixture && existsSync(fixture)) {
    bytes = readFileSync(fixture);
  } else {
    const codes = new Set();
    for (const word of data.pageWords.get(page) ?? []) {
      for (const ch of data.glyphOf(word)) if (ch !== ' ') codes.add(ch.codePointAt(0));
    }
    bytes = boxFont(
      [...codes].filter((c) => c <= 0xfffe).sort((a, b) => a - b),
      `Miraq Fake Page ${page}`,
    );
  }
  cache.set(page, bytes);
  return bytes;
}
