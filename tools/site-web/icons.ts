// Renders the site's bitmap icons from the SVG icon with librsvg's rsvg-convert (Debian's
// librsvg2-bin, installed by ./miraq), and packs PNG images into an ICO file.
import { execFileSync } from 'node:child_process';

export function renderPng(svg: string, size: number): Buffer {
  try {
    return execFileSync('rsvg-convert', ['--width', String(size), '--height', String(size), '--format', 'png'], {
      input: svg,
      maxBuffer: 16 * 1024 * 1024,
    });
  } catch (err) {
    const reason = (err as NodeJS.ErrnoException).code === 'ENOENT' ? 'rsvg-convert is missing (install librsvg2-bin)' : String(err);
    throw new Error(`cannot render the site icons: ${reason}`, { cause: err });
  }
}

/** An ICO file holding each PNG as one image (ICO allows PNG images since 2006). */
export function icoFromPngs(images: { size: number; png: Buffer }[]): Buffer {
  const header = Buffer.alloc(6);
  header.writeUInt16LE(0, 0);
  header.writeUInt16LE(1, 2);
  header.writeUInt16LE(images.length, 4);
  const entries: Buffer[] = [];
  let offset = 6 + 16 * images.length;
  for (const { size, png } of images) {
    if (size < 1 || size > 256) throw new Error(`ICO image size out of range: ${size}`);
    const e = Buffer.alloc(16);
    e.writeUInt8(size === 256 ? 0 : size, 0);
    e.writeUInt8(size === 256 ? 0 : size, 1);
    e.writeUInt8(0, 2); // no palette
    e.writeUInt8(0, 3);
    e.writeUInt16LE(1, 4); // colour planes
    e.writeUInt16LE(32, 6); // bits per pixel
    e.writeUInt32LE(png.length, 8);
    e.writeUInt32LE(offset, 12);
    offset += png.length;
    entries.push(e);
  }
  return Buffer.concat([header, ...entries, ...images.map((i) => i.png)]);
}
