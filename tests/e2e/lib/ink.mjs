// Where the ink of drawn text lies, read from screenshots: per text line, how dark each pixel row
// is. Word gaps and small horizontal shifts do not change it, while letters dropped below their
// marks move ink down and a lost word loses ink.
import { PNG } from 'pngjs';

export const decodePng = (buffer) => PNG.sync.read(buffer);

/**
 * The darkness (0 white to 1 black, summed over the row) of each pixel row of a box of `png`;
 * darkness rather than a threshold, so the engines' different antialiasing weighs little.
 */
export function inkRows(png, { x, y, width, height }) {
  const x0 = Math.max(0, Math.round(x));
  const y0 = Math.max(0, Math.round(y));
  const w = Math.min(png.width - x0, Math.round(width));
  const h = Math.min(png.height - y0, Math.round(height));
  const rows = new Array(h).fill(0);
  for (let py = 0; py < h; py++) {
    for (let px = 0; px < w; px++) {
      const i = ((y0 + py) * png.width + (x0 + px)) * 4;
      rows[py] += 1 - (0.299 * png.data[i] + 0.587 * png.data[i + 1] + 0.114 * png.data[i + 2]) / 255;
    }
  }
  return rows;
}

/** The darkness of each pixel column of a picture: where along a line its ink lies. */
export function inkColumns(png) {
  const columns = new Array(png.width).fill(0);
  const d = png.data;
  for (let i = 0; i < png.width * png.height; i++) {
    columns[i % png.width] += 1 - (0.299 * d[i * 4] + 0.587 * d[i * 4 + 1] + 0.114 * d[i * 4 + 2]) / 255;
  }
  return columns;
}

const total = (rows) => rows.reduce((a, b) => a + b, 0);

/** Share of a line's ink in the lower half of its box. */
export function lowerShare(rows) {
  const ink = total(rows);
  return ink ? total(rows.slice(Math.floor(rows.length / 2))) / ink : 0;
}

/**
 * How unlike two lines' vertical ink profiles are: half the L1 distance of the normalised rows
 * (0 alike, 1 nowhere alike), at the best of a few pixels' shift, as the engines may round a
 * baseline to different pixels.
 */
export function profileDistance(a, b, maxShift = 2) {
  const na = a.map((v) => v / (total(a) || 1));
  const nb = b.map((v) => v / (total(b) || 1));
  let best = Infinity;
  for (let s = -maxShift; s <= maxShift; s++) {
    let d = 0;
    for (let i = 0; i < Math.max(na.length, nb.length + Math.abs(s)); i++) d += Math.abs((na[i] ?? 0) - (nb[i - s] ?? 0));
    best = Math.min(best, d / 2);
  }
  return best;
}

/** The rows moved down by `s` pixels (up when negative), the box kept. */
const shifted = (rows, s) => rows.map((_, i) => rows[i - s] ?? 0);

/** How far the lower-half shares of two lines lie apart, at the best of one pixel's shift. */
function lowerShareDistance(a, b) {
  return Math.min(...[-1, 0, 1].map((s) => Math.abs(lowerShare(a) - lowerShare(shifted(b, s)))));
}

/** The pixels of a box of `png`, as { width, height, data } (RGBA). */
export function cropPng(png, { x, y, width, height }) {
  const x0 = Math.max(0, Math.round(x));
  const y0 = Math.max(0, Math.round(y));
  const w = Math.min(png.width - x0, Math.round(width));
  const h = Math.min(png.height - y0, Math.round(height));
  const data = Buffer.alloc(w * h * 4);
  for (let py = 0; py < h; py++) png.data.copy(data, py * w * 4, ((y0 + py) * png.width + x0) * 4, ((y0 + py) * png.width + x0 + w) * 4);
  return { width: w, height: h, data };
}

/** Crops stacked top to bottom with a grey gap, encoded as PNG. */
export function stackPng(crops, gap = 6) {
  const width = Math.max(...crops.map((c) => c.width));
  const height = crops.reduce((sum, c) => sum + c.height + gap, 0);
  const out = new PNG({ width, height });
  out.data.fill(180);
  let top = 0;
  for (const c of crops) {
    for (let py = 0; py < c.height; py++) c.data.copy(out.data, (top + py) * width * 4, py * c.width * 4, (py + 1) * c.width * 4);
    top += c.height + gap;
  }
  return PNG.sync.write(out);
}

/**
 * Every verse and line whose ink lies differently in two drawings of the same verses, as text
 * with the numbers. `a` and `b` are [{ key, lines: [rows] }]. One engine may draw every stroke
 * lighter, so ink is compared with the usual a-to-b ratio of all verses.
 */
export function inkDifferences(a, b, limits) {
  const faults = [];
  const verseInk = (v) => total(v.lines.flat());
  const ratios = a.map((v, i) => verseInk(v) / verseInk(b[i])).sort((x, y) => x - y);
  const usual = ratios[Math.floor(ratios.length / 2)];
  const outside = (r) => r < limits.inkRatio[0] || r > limits.inkRatio[1];
  for (const [i, va] of a.entries()) {
    const vb = b[i];
    const ratio = verseInk(va) / verseInk(vb) / usual;
    if (va.lines.length !== vb.lines.length) {
      // The engines round advances differently, so a word at a line's end may wrap in one and
      // not the other: one line more or less is compared by the verse's ink alone.
      if (Math.abs(va.lines.length - vb.lines.length) > 1 || outside(ratio)) {
        faults.push(`${va.key}: ${va.lines.length} lines against ${vb.lines.length}, ink ratio ${ratio.toFixed(3)}`);
      }
      continue;
    }
    if (outside(ratio)) faults.push(`${va.key}: ink ratio ${ratio.toFixed(3)}`);
    va.lines.forEach((rowsA, n) => {
      const rowsB = vb.lines[n];
      const lineRatio = total(rowsA) / total(rowsB) / usual;
      const profile = profileDistance(rowsA, rowsB);
      const lowerA = lowerShare(rowsA);
      const lowerB = lowerShare(rowsB);
      if (outside(lineRatio) || profile > limits.profile || lowerShareDistance(rowsA, rowsB) > limits.lowerShare) {
        faults.push(
          `${va.key} line ${n + 1}: ink ratio ${lineRatio.toFixed(3)}, profile distance ${profile.toFixed(3)}, ` +
            `lower half ${lowerA.toFixed(3)} vs ${lowerB.toFixed(3)}`,
        );
      }
    });
  }
  return faults;
}
