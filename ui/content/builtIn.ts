import type { VerseRecord } from './types';

/** The complete built-in text, served from the front end's own origin. */
export const BUILT_IN_TEXT_URL = '/data/quran-full.json.gz';

type Fetcher = (url: string) => Promise<Response>;

/** Resolves when the page is idle, or after a frame where the engine cannot tell. */
function idle(): Promise<void> {
  return new Promise((done) => {
    if (typeof requestIdleCallback === 'function') requestIdleCallback(() => done(), { timeout: 200 });
    else setTimeout(done, 16);
  });
}

/** Each chapter's entry, handed over as soon as it has been read and parsed. */
type OnChapter = (key: string, verses: unknown) => void;

/** Parses one line of the text (one or more `"id":[...]` entries) and hands its chapters on. */
function takeLine(line: string, onChapter: OnChapter): void {
  let body = line.trim();
  if (body.startsWith('{')) body = body.slice(1);
  if (body.endsWith(',') || body.endsWith('}')) body = body.slice(0, -1);
  if (body === '') return;
  // One `"id":[...]` entry: parse the key and the verses apart, without copying the line.
  const colon = body.indexOf(':');
  if (body.startsWith('"') && colon > 0 && body.charCodeAt(colon + 1) === 0x5b) {
    try {
      onChapter(JSON.parse(body.slice(0, colon)) as string, JSON.parse(body.slice(colon + 1)));
      return;
    } catch {
      // more than one entry on the line: parsed whole below
    }
  }
  const parsed = JSON.parse(`{${body}}`) as Record<string, unknown>;
  for (const key of Object.keys(parsed)) onChapter(key, parsed[key]);
}

/**
 * Reads the text, handing each chapter to `onChapter` as its line completes, and resolves true
 * once the whole text has been read and found sound, false when it could not be.
 */
async function readBuiltInText(
  fetcher: Fetcher,
  url: string,
  onChapter: OnChapter,
  isAwaited: () => boolean,
): Promise<boolean> {
  try {
    const response = await fetcher(url);
    if (!response.ok || !response.body) return false;
    // The file is stored compressed and delivered as stored, so the page unpacks it itself.
    // Each chapter sits on a line of its own: parsing line by line while inflating answers the
    // first chapters long before the last has been unpacked.
    const reader = response.body
      .pipeThrough(new DecompressionStream('gzip'))
      .pipeThrough(new TextDecoderStream('utf-8', { fatal: true }))
      .getReader();
    const text = { pieces: [] as string[] };
    let first = true;
    let closed = false;
    const take = (line: string) => {
      const body = line.trim();
      if (first && !body.startsWith('{')) throw new Error('not a chapter table');
      first = false;
      closed = body.endsWith('}');
      takeLine(body, onChapter);
    };
    for (;;) {
      // While nobody waits for a chapter, the rest is read in idle moments so that drawing the
      // chapter just answered keeps the thread.
      if (!first && !isAwaited()) await idle();
      const { done, value } = await reader.read();
      if (done) break;
      let from = 0;
      for (let at = value.indexOf('\n'); at >= 0; at = value.indexOf('\n', from)) {
        text.pieces.push(value.slice(from, at));
        take(text.pieces.join(''));
        text.pieces = [];
        from = at + 1;
      }
      if (from < value.length) text.pieces.push(value.slice(from));
    }
    if (text.pieces.length > 0) take(text.pieces.join(''));
    return closed;
  } catch {
    return false;
  }
}

/**
 * A loader over one copy of the built-in text: the first call starts the only load, every
 * other call shares it, and a chapter is answered as soon as its part has been read. A load
 * that fails answers null for every chapter not read before the failure, until the page is
 * reloaded.
 */
export function builtInChapterLoader(
  fetcher: Fetcher = (url) => fetch(url),
  url: string = BUILT_IN_TEXT_URL,
): (chapterId: number) => Promise<VerseRecord[] | null> {
  const read = new Map<string, unknown>();
  const waiting = new Map<string, (() => void)[]>();
  let load: Promise<boolean> | null = null;
  const answer = (key: string) => {
    const verses = read.get(key);
    return Array.isArray(verses) ? (verses as VerseRecord[]) : null;
  };
  return async (chapterId) => {
    const key = String(chapterId);
    load ??= readBuiltInText(fetcher, url, (id, verses) => {
      read.set(id, verses);
      for (const wake of waiting.get(id) ?? []) wake();
      waiting.delete(id);
    }, () => waiting.size > 0);
    if (!read.has(key)) {
      const arrived = new Promise<void>((wake) => waiting.set(key, [...(waiting.get(key) ?? []), wake]));
      await Promise.race([load, arrived]);
    }
    return answer(key);
  };
}

/** The chapter's verses from the built-in text, or null when it has none or cannot be read. */
export const loadBuiltInChapter = builtInChapterLoader();
