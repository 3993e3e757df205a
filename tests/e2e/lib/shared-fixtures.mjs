// Recorded answers and reference files kept next to the repository (in ../shared), never in it:
// their licences forbid copying them in. Tests that use them skip when they are absent.
import { existsSync, readFileSync } from 'node:fs';
import { join, resolve } from 'node:path';
import { repoRoot } from './webdriver.mjs';

/** <repo>/../shared; from a linked worktree, the main checkout's sibling of that name. */
function sharedDir() {
  const candidates = [resolve(repoRoot, '../shared')];
  const dotGit = join(repoRoot, '.git');
  if (existsSync(dotGit) && !existsSync(join(dotGit, 'HEAD'))) {
    const gitDir = /^gitdir: (.+)$/m.exec(readFileSync(dotGit, 'utf8'))?.[1];
    if (gitDir) candidates.push(resolve(gitDir, '../../../../shared'));
  }
  return candidates.find((dir) => existsSync(dir)) ?? candidates[0];
}

/** The path of a file under ../shared, or null when it is not there. */
export function sharedFile(path) {
  const file = join(sharedDir(), path);
  return existsSync(file) ? file : null;
}

/**
 * The IndoPak text of the verses the service's documentation shows, by verse key; {} without
 * the file. Its example carries a stray square bracket inside a word, which is taken out.
 */
export function documentedIndopakText() {
  const file = sharedFile('fixtures/quran-api-v4/documented/legacy-v4-stoplight/quran_verses_indopak.json');
  if (!file) return {};
  const { verses } = JSON.parse(readFileSync(file, 'utf8'));
  return Object.fromEntries(verses.map((v) => [v.verse_key, v.text_indopak.replace(/[[\]]/g, '')]));
}
