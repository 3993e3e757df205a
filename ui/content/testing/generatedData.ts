// Test access to the files the data tool generates in ui/data. The tool is run first; it
// returns at once when the files are up to date.

import { execFileSync } from 'node:child_process';
import { readFileSync } from 'node:fs';
import { fileURLToPath } from 'node:url';
import { gunzipSync } from 'node:zlib';
import type { ChapterRecord, VerseRecord } from '../types';

const repoDir = fileURLToPath(new URL('../../..', import.meta.url));
const dataDir = `${repoDir}ui/data/`;

let isEnsured = false;

export function ensureGeneratedData(): void {
  if (isEnsured) return;
  execFileSync(process.execPath, [`${repoDir}tools/quran-data/build.mjs`], { stdio: 'pipe' });
  isEnsured = true;
}

export function readGeneratedChapters(language: 'en' | 'ar'): ChapterRecord[] {
  ensureGeneratedData();
  return JSON.parse(readFileSync(`${dataDir}chapters-${language}.json`, 'utf8')) as ChapterRecord[];
}

/** The compressed full text exactly as served. */
export function readGeneratedTextBytes(): Buffer {
  ensureGeneratedData();
  return readFileSync(`${dataDir}quran-full.json.gz`);
}

export function readGeneratedText(): Record<string, VerseRecord[]> {
  return JSON.parse(gunzipSync(readGeneratedTextBytes()).toString('utf8')) as Record<string, VerseRecord[]>;
}
