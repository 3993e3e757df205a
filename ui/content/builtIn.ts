import type { VerseRecord } from './types';

/** The complete built-in text, served from the front end's own origin. */
export const BUILT_IN_TEXT_URL = '/data/quran-full.json.gz';

type BuiltInText = Record<string, VerseRecord[]>;
type Fetcher = (url: string) => Promise<Response>;

async function readBuiltInText(fetcher: Fetcher, url: string): Promise<BuiltInText | null> {
  try {
    const response = await fetcher(url);
    if (!response.ok || !response.body) return null;
    // The file is stored compressed and delivered as stored, so the page unpacks it itself.
    // Decoding chunk by chunk while inflating is markedly faster than decoding the whole text
    // at the end; the pieces are joined once for the parse.
    const reader = response.body
      .pipeThrough(new DecompressionStream('gzip'))
      .pipeThrough(new TextDecoderStream('utf-8', { fatal: true }))
      .getReader();
    const pieces: string[] = [];
    for (;;) {
      const { done, value } = await reader.read();
      if (done) break;
      pieces.push(value);
    }
    const parsed: unknown = JSON.parse(pieces.join(''));
    return parsed !== null && typeof parsed === 'object' ? (parsed as BuiltInText) : null;
  } catch {
    return null;
  }
}

/**
 * A loader over one copy of the built-in text: the first call starts the only load, every
 * other call shares it, and a failed load answers null until the page is reloaded.
 */
export function builtInChapterLoader(
  fetcher: Fetcher = (url) => fetch(url),
  url: string = BUILT_IN_TEXT_URL,
): (chapterId: number) => Promise<VerseRecord[] | null> {
  let load: Promise<BuiltInText | null> | null = null;
  return async (chapterId) => {
    load ??= readBuiltInText(fetcher, url);
    const text = await load;
    const key = String(chapterId);
    return text !== null && Object.hasOwn(text, key) && Array.isArray(text[key]) ? text[key] : null;
  };
}

/** The chapter's verses from the built-in text, or null when it has none or cannot be read. */
export const loadBuiltInChapter = builtInChapterLoader();
