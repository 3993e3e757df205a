// Chapter records for the view tests: the built-in chapter lists the data tool generates.
// Paths start at the working directory (the repository root when Vitest runs) because
// happy-dom environments do not give modules a file: URL.
import { execFileSync } from 'node:child_process';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { gunzipSync } from 'node:zlib';
import type { ChapterRecord, VerseRecord } from '../content/types';

const repoDir = process.cwd();
let isBuilt = false;

function dataFile(name: string): Buffer {
  if (!isBuilt) {
    // Returns at once when the generated files are up to date.
    execFileSync(process.execPath, [join(repoDir, 'tools/quran-data/build.mjs')], { stdio: 'pipe' });
    isBuilt = true;
  }
  return readFileSync(join(repoDir, 'ui/data', name));
}

/** All 114 chapters of the English list. */
export const fixtureChapters: ChapterRecord[] = JSON.parse(dataFile('chapters-en.json').toString('utf8'));
/** All 114 chapters of the Arabic list. */
export const fixtureChaptersAr: ChapterRecord[] = JSON.parse(dataFile('chapters-ar.json').toString('utf8'));

export function fixtureChapter(id: number): ChapterRecord {
  const chapter = fixtureChapters.find((c) => c.id === id);
  if (!chapter) throw new Error(`no chapter ${id}`);
  return chapter;
}

/** The built-in verses of some chapters. */
export function fixtureVerses(...chapterIds: number[]): Record<number, VerseRecord[]> {
  const all = JSON.parse(gunzipSync(dataFile('quran-full.json.gz')).toString('utf8')) as Record<string, VerseRecord[]>;
  return Object.fromEntries(chapterIds.map((id) => [id, all[String(id)]]));
}
