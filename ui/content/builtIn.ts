import type { VerseRecord } from './types';

/** The complete built-in text, served from the front end's own origin. */
export const BUILT_IN_TEXT_URL = '/data/quran-full.json.gz';

type Fetcher = (url: string) => Promise<Response>;

/**
 * Compressed bytes inflated per step. The whole body may arrive as one buffer, and the engine
 * inflates a written buffer in one go: fed in small pieces, each step stays a short task.
 */
const INFLATE_PIECE_BYTES = 32 * 1024;

/** Resolves when the page is idle, or after a frame where the engine cannot tell. */
function idle(): Promise<void> {
  return new Promise((done) => {
    if (typeof requestIdleCallback === 'function') requestIdleCallback(() => done(), { timeout: 200 });
    else setTimeout(done, 16);
  });
}

/** Cuts every chunk into pieces of at most `size` bytes (views, no copies). */
function inPieces(size: number): TransformStream<Uint8Array<ArrayBuffer>, Uint8Array<ArrayBuffer>> {
  return new TransformStream({
    transform(chunk, controller) {
      for (let at = 0; at < chunk.length; at += size) controller.enqueue(chunk.subarray(at, at + size));
    },
  });
}

/**
 * A chapter's line as read: the text of its `"id":[...]` entry, parsed only when the chapter is
 * asked for (the first screen needs one chapter, not the 22 MB of all of them).
 */
type OnLine = (key: string, entry: string) => void;
/** A line that held the whole table (an older one-line file): parsed at once. */
type OnTable = (table: Record<string, unknown>) => void;

/** Hands one line of the text on: its chapter's key and entry, or a whole one-line table. */
function takeLine(line: string, onLine: OnLine, onTable: OnTable): void {
  let body = line;
  const opens = body.startsWith('{');
  const closes = body.endsWith('}');
  if (opens && closes) {
    onTable(JSON.parse(body) as Record<string, unknown>);
    return;
  }
  if (opens) body = body.slice(1);
  if (body.endsWith(',') || closes) body = body.slice(0, -1);
  if (body === '') return;
  // The data tool writes one `"id":[...]` entry per line; JSON text never holds a raw newline.
  const colon = body.indexOf(':');
  if (!body.startsWith('"') || colon < 0) throw new Error('not a chapter entry');
  onLine(JSON.parse(body.slice(0, colon)) as string, body);
}

/** The verses of one `"id":[...]` entry, or null when they are not sound. */
function parseEntry(entry: string): VerseRecord[] | null {
  try {
    const verses: unknown = JSON.parse(entry.slice(entry.indexOf(':') + 1));
    return Array.isArray(verses) ? (verses as VerseRecord[]) : null;
  } catch {
    return null;
  }
}

/**
 * Reads the text, handing each chapter's line on as it completes, and resolves true once the
 * whole text has been read and found closed, false when it could not be.
 */
async function readBuiltInText(
  fetcher: Fetcher,
  url: string,
  onLine: OnLine,
  onTable: OnTable,
  isAwaited: () => boolean,
): Promise<boolean> {
  try {
    const response = await fetcher(url);
    if (!response.ok || !response.body) return false;
    // The file is stored compressed and delivered as stored, so the page unpacks it itself.
    // Each chapter sits on a line of its own: splitting lines while inflating answers the
    // first chapters long before the last has been unpacked.
    const reader = response.body
      .pipeThrough(inPieces(INFLATE_PIECE_BYTES))
      .pipeThrough(new DecompressionStream('gzip'))
      .pipeThrough(new TextDecoderStream('utf-8', { fatal: true }))
      .getReader();
    let pieces: string[] = [];
    let first = true;
    let closed = false;
    const take = (line: string) => {
      const body = line.trim();
      if (first && !body.startsWith('{')) throw new Error('not a chapter table');
      first = false;
      closed = body.endsWith('}');
      takeLine(body, onLine, onTable);
    };
    for (;;) {
      // While nobody waits for a chapter, the rest is read in idle moments so that drawing the
      // chapter just answered keeps the thread.
      if (!first && !isAwaited()) await idle();
      const { done, value } = await reader.read();
      if (done) break;
      let from = 0;
      for (let at = value.indexOf('\n'); at >= 0; at = value.indexOf('\n', from)) {
        pieces.push(value.slice(from, at));
        take(pieces.join(''));
        pieces = [];
        from = at + 1;
      }
      if (from < value.length) pieces.push(value.slice(from));
    }
    if (pieces.length > 0) take(pieces.join(''));
    return closed;
  } catch {
    return false;
  }
}

/**
 * A loader over one copy of the built-in text: the first call starts the only load, every
 * other call shares it, and a chapter is answered as soon as its part has been read (and is
 * parsed then, once). A load that fails answers null for every chapter not read before the
 * failure, until the page is reloaded.
 */
export function builtInChapterLoader(
  fetcher: Fetcher = (url) => fetch(url),
  url: string = BUILT_IN_TEXT_URL,
): (chapterId: number) => Promise<VerseRecord[] | null> {
  const entries = new Map<string, string>();
  const parsed = new Map<string, VerseRecord[] | null>();
  const waiting = new Map<string, (() => void)[]>();
  let load: Promise<boolean> | null = null;
  const arrive = (key: string) => {
    for (const wake of waiting.get(key) ?? []) wake();
    waiting.delete(key);
  };
  const answer = (key: string) => {
    const known = parsed.get(key);
    if (known !== undefined) return known;
    const entry = entries.get(key);
    if (entry === undefined) return null;
    const verses = parseEntry(entry);
    entries.delete(key);
    parsed.set(key, verses);
    return verses;
  };
  return async (chapterId) => {
    const key = String(chapterId);
    load ??= readBuiltInText(
      fetcher,
      url,
      (id, entry) => {
        entries.set(id, entry);
        arrive(id);
      },
      (table) => {
        for (const [id, verses] of Object.entries(table)) {
          parsed.set(id, Array.isArray(verses) ? (verses as VerseRecord[]) : null);
          arrive(id);
        }
      },
      () => waiting.size > 0,
    );
    if (!entries.has(key) && !parsed.has(key)) {
      const arrived = new Promise<void>((wake) => waiting.set(key, [...(waiting.get(key) ?? []), wake]));
      await Promise.race([load, arrived]);
    }
    return answer(key);
  };
}

/** The chapter's verses from the built-in text, or null when it has none or cannot be read. */
export const loadBuiltInChapter = builtInChapterLoader();
