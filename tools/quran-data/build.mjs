#!/usr/bin/env node
// Generates the built-in Quran files in ui/data (served under /data/) and the module of the
// passages the interface quotes (imported by the front end).
//   node tools/quran-data/build.mjs [--out DIR] [--force] [--from-service BASE]
// Without --from-service the text comes from the pinned data packages, and the run is skipped
// when neither they nor this tool changed since the files were last written.

import { createHash } from 'node:crypto';
import { existsSync, readdirSync, readFileSync, writeFileSync } from 'node:fs';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';
import { checkContent } from './checks.mjs';
import { packageInputs, readFromPackages } from './packageSource.mjs';
import { DATA_FILE_NAMES, encodeDataFiles, writeDataFiles } from './writeFiles.mjs';

const here = dirname(fileURLToPath(import.meta.url));

/** Where the front end's build picks the files up. */
export const DEFAULT_OUT_DIR = resolve(here, '../../ui/data');
const STAMP_NAME = '.inputs-sha256';

function toolFiles() {
  return readdirSync(here)
    .filter((name) => name.endsWith('.mjs') && !name.endsWith('.test.mjs'))
    .sort()
    .map((name) => join(here, name));
}

/** Hash of everything the package build reads, including the zlib that compresses it. */
export function inputsFingerprint() {
  const hash = createHash('sha256');
  hash.update(`zlib ${process.versions.zlib}\n`);
  for (const file of [...packageInputs(), ...toolFiles()]) {
    hash.update(`${file.slice(file.lastIndexOf('node_modules'))}\n`);
    hash.update(readFileSync(file));
  }
  return hash.digest('hex');
}

async function readFromService(base) {
  let source;
  try {
    source = await import('./serviceSource.mjs');
  } catch (err) {
    if (err?.code !== 'ERR_MODULE_NOT_FOUND') throw err;
    throw new Error('quran-data: the content-service source is not part of this tool yet', { cause: err });
  }
  return source.readFromService(base);
}

/**
 * Writes the data files into `outDir`. Answers whether it did; a package build whose
 * inputs match the stamp left by the last run is skipped unless `force` is set.
 */
export async function buildDataFiles({ outDir = DEFAULT_OUT_DIR, force = false, fromService = null } = {}) {
  const stampPath = join(outDir, STAMP_NAME);
  const fingerprint = fromService ? null : inputsFingerprint();
  const isCurrent =
    fingerprint !== null &&
    existsSync(stampPath) &&
    readFileSync(stampPath, 'utf8').trim() === fingerprint &&
    DATA_FILE_NAMES.every((name) => existsSync(join(outDir, name)));
  if (isCurrent && !force) return { written: false, outDir };

  const content = fromService ? await readFromService(fromService) : await readFromPackages();
  checkContent(content);
  writeDataFiles(outDir, encodeDataFiles(content));
  // The stamp goes last, so an interrupted run is redone next time.
  if (fingerprint !== null) writeFileSync(stampPath, `${fingerprint}\n`);
  return { written: true, outDir };
}

function parseArgs(argv) {
  const options = {};
  for (let i = 0; i < argv.length; i++) {
    const arg = argv[i];
    if (arg === '--force') options.force = true;
    else if (arg === '--out' && argv[i + 1]) options.outDir = resolve(argv[++i]);
    else if (arg === '--from-service' && argv[i + 1]) options.fromService = argv[++i];
    else throw new Error(`quran-data: unknown or incomplete argument "${arg}"`);
  }
  return options;
}

if (process.argv[1] && import.meta.url === pathToFileURL(resolve(process.argv[1])).href) {
  try {
    const started = Date.now();
    const { written, outDir } = await buildDataFiles(parseArgs(process.argv.slice(2)));
    console.log(written ? `quran-data: wrote ${outDir} in ${Date.now() - started} ms` : 'quran-data: up to date');
  } catch (err) {
    console.error(err instanceof Error ? err.message : String(err));
    process.exit(1);
  }
}
