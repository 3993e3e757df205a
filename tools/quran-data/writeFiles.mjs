// Serialises the records into the three served files and the quoted-text module, byte for byte
// the same on every run.

import { mkdirSync, renameSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { constants, gzipSync } from 'node:zlib';
import { encodeQuotedModule, QUOTED_MODULE_NAME } from './quotedText.mjs';

export const DATA_FILE_NAMES = ['chapters-en.json', 'chapters-ar.json', 'quran-full.json.gz', QUOTED_MODULE_NAME];

/** Gzip with a zero mtime and a fixed OS byte, so the bytes depend on the text alone. */
export function gzipFixed(bytes) {
  const gz = gzipSync(bytes, { level: constants.Z_BEST_COMPRESSION });
  gz.writeUInt32LE(0, 4);
  gz[9] = 255; // "unknown" rather than whatever the zlib build was compiled for
  return gz;
}

/**
 * The full text as one JSON object with each chapter on a line of its own, so a reader can take
 * a chapter as soon as its line has arrived instead of waiting for the whole text.
 */
export function encodeFullText(quran) {
  const lines = Object.entries(quran).map(([id, verses]) => `${JSON.stringify(id)}:${JSON.stringify(verses)}`);
  return `{${lines.join(',\n')}}`;
}

/** The files' names and bytes. */
export function encodeDataFiles({ chaptersEn, chaptersAr, quran }) {
  return new Map([
    ['chapters-en.json', Buffer.from(JSON.stringify(chaptersEn))],
    ['chapters-ar.json', Buffer.from(JSON.stringify(chaptersAr))],
    ['quran-full.json.gz', gzipFixed(Buffer.from(encodeFullText(quran)))],
    [QUOTED_MODULE_NAME, Buffer.from(encodeQuotedModule({ chaptersAr, quran }))],
  ]);
}

/** Replaces each file through a sibling temporary file, so a reader never sees half a file. */
export function writeDataFiles(dir, files) {
  mkdirSync(dir, { recursive: true });
  for (const [name, bytes] of files) {
    const path = join(dir, name);
    writeFileSync(`${path}.tmp`, bytes);
    renameSync(`${path}.tmp`, path);
  }
}
