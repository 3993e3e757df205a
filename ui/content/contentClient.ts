import { boundedText, isChapterAudio, isChapterList, isReciterList, isTafsirCatalog, isTranslationCatalog, isVerseList } from './answers';
import { htmlToParagraphs, htmlToText } from './html';
import { orderCatalog, orderReciters, preferredTafsirIds, preferredTranslationIds } from './ordering';
import type {
  ChapterAudio,
  ChapterRecord,
  ReciterRecord,
  TafsirResource,
  TranslationResource,
  VerseRecord,
  VerseSearchResult,
} from './types';

/** The parts of a saved surah bundle the client reads. */
export interface SavedBundle {
  verses?: VerseRecord[] | null;
  audioData?: ChapterAudio | null;
}

/** What the client needs from outside; the app wires the real ones, tests their own. */
export interface ContentClientDeps {
  /** `quranApiBase`: scheme, host and "/api/v4". */
  apiBase: string;
  /** Where the built-in chapter lists are served (the app's own "/data"). */
  dataBase?: string;
  fetch?: typeof fetch;
  /** The Web Storage area for the list copies, or null where there is none. */
  webStorage?: () => Storage | null;
  /** False when the platform reports that it is offline. */
  isOnline?: () => boolean;
  getOfflineSurah: (reciterId: number, chapterId: number) => Promise<SavedBundle | null>;
  getSavedChapterVerses: (chapterId: number) => Promise<VerseRecord[] | null>;
  getOfflineTextChapter: (chapterId: number) => Promise<VerseRecord[] | null>;
  loadBuiltInChapter: (chapterId: number) => Promise<VerseRecord[] | null | undefined>;
}

export interface VersesAnswer {
  verses: VerseRecord[];
  fromOffline: boolean;
}

export interface AudioAnswer {
  audio: ChapterAudio;
  fromOffline: boolean;
}

/**
 * GET a URL and parse its JSON body; a status outside 200..299 fails with its number, and so
 * does a body too large for any answer the app expects.
 */
export async function requestJson(url: string, fetchImpl: typeof fetch = fetch): Promise<unknown> {
  const response = await fetchImpl(url);
  if (response.status < 200 || response.status > 299) {
    throw new Error(`Quran API request failed (${response.status})`);
  }
  return JSON.parse(await boundedText(response)) as unknown;
}

/** A query string of the pairs in the given order, form-encoded (a comma becomes %2C). */
export function formQuery(pairs: readonly (readonly [string, string])[]): string {
  return new URLSearchParams(pairs.map(([k, v]) => [k, v])).toString();
}

/** The verses request's query: fixed members in their order, translations last and only when asked. */
export function versesQuery(translationIds: readonly number[], language: string): string {
  const pairs: [string, string][] = [
    ['language', language],
    ['words', 'true'],
    ['word_fields', 'text_uthmani,text_indopak,code_v2,v2_page'],
    ['fields', 'text_uthmani,text_indopak,page_number,juz_number,hizb_number,sajdah_number'],
    ['per_page', '300'],
  ];
  if (translationIds.length > 0) pairs.push(['translations', translationIds.join(',')]);
  return formQuery(pairs);
}

/** Cache key of a verses answer: the translation ids sorted, so the caller's order does not matter. */
export function versesCacheKey(chapterId: number, translationIds: readonly number[], language: string): string {
  const sorted = [...translationIds].sort((a, b) => a - b);
  return `${chapterId}:${sorted.join(',')}:${language}`;
}

/** The record with a protocol-relative `audio_url` made absolute over HTTPS. */
export function withAbsoluteAudioUrl(audio: ChapterAudio): ChapterAudio {
  if (typeof audio.audio_url === 'string' && audio.audio_url.startsWith('//')) {
    return { ...audio, audio_url: `https:${audio.audio_url}` };
  }
  return audio;
}

// An answer without the expected member would otherwise be cached and shown as an empty or
// broken list; it counts as a failed request, so the fallbacks still get their turn.
function member<T>(body: unknown, name: string, check: (v: unknown) => boolean): T {
  const value = body !== null && typeof body === 'object' ? (body as Record<string, unknown>)[name] : undefined;
  if (!check(value)) throw new Error(`Quran API answer without ${name}`);
  return value as T;
}

const hasVerses = (v: unknown): v is VerseRecord[] => isVerseList(v);

function defaultWebStorage(): Storage | null {
  try {
    return typeof localStorage === 'undefined' ? null : localStorage;
  } catch {
    return null;
  }
}

function defaultIsOnline(): boolean {
  return typeof navigator === 'undefined' || navigator.onLine !== false;
}

/** A content client with its own memory caches (one per page in the app). */
export function createContentClient(deps: ContentClientDeps) {
  const fetchImpl: typeof fetch = deps.fetch ?? ((input, init) => fetch(input, init));
  const webStorage = deps.webStorage ?? defaultWebStorage;
  const isOnline = deps.isOnline ?? defaultIsOnline;
  const dataBase = deps.dataBase ?? '/data';
  const api = (path: string, query = '') => `${deps.apiBase}${path}${query ? `?${query}` : ''}`;
  const get = (url: string) => requestJson(url, fetchImpl);

  const chapterLists = new Map<string, ChapterRecord[]>();
  const verses = new Map<string, VerseRecord[]>();
  const audio = new Map<string, ChapterAudio>();
  const reciterLists = new Map<string, ReciterRecord[]>();
  const translationCatalogs = new Map<string, TranslationResource[]>();
  const tafsirCatalogs = new Map<string, TafsirResource[]>();
  const footnotes = new Map<string, string>();
  const tafsirTexts = new Map<string, string[]>();

  function readCopy<T>(key: string, check: (v: unknown) => v is T[]): T[] | null {
    try {
      const text = webStorage()?.getItem(key);
      if (text === null || text === undefined) return null;
      const value: unknown = JSON.parse(text);
      return check(value) ? value : null;
    } catch {
      return null;
    }
  }

  function writeCopy(key: string, value: unknown): void {
    try {
      webStorage()?.setItem(key, JSON.stringify(value));
    } catch {
      // A full or disabled storage only loses the copy.
    }
  }

  async function firstVerses(steps: (() => Promise<VerseRecord[] | null | undefined>)[]): Promise<VerseRecord[] | null> {
    for (const step of steps) {
      try {
        const found = await step();
        if (hasVerses(found)) return found;
      } catch {
        // A failing store is one fallback fewer, not the end of the search.
      }
    }
    return null;
  }

  async function loadChapterList(language: string): Promise<ChapterRecord[]> {
    const hit = chapterLists.get(language);
    if (hit) return hit;
    const copyKey = `miraq-chapters-${language}`;
    try {
      const chapters = member<ChapterRecord[]>(await get(api('/chapters', formQuery([['language', language]]))), 'chapters', isChapterList);
      chapterLists.set(language, chapters);
      writeCopy(copyKey, chapters);
      return chapters;
    } catch (networkError) {
      const copy = readCopy<ChapterRecord>(copyKey, isChapterList);
      if (copy) {
        chapterLists.set(language, copy);
        return copy;
      }
      try {
        const builtIn = await get(`${dataBase}/chapters-${language}.json`);
        if (!isChapterList(builtIn)) throw networkError;
        chapterLists.set(language, builtIn);
        return builtIn;
      } catch {
        throw networkError;
      }
    }
  }

  async function loadChapterVerses(
    chapterId: number,
    translationIds: readonly number[],
    language: string,
    reciterId?: number | null,
  ): Promise<VersesAnswer> {
    const key = versesCacheKey(chapterId, translationIds, language);
    const hit = verses.get(key);
    if (hit) return { verses: hit, fromOffline: false };
    if (!isOnline()) {
      const saved = await firstVerses([() => deps.getOfflineTextChapter(chapterId), () => deps.loadBuiltInChapter(chapterId)]);
      if (saved) return { verses: saved, fromOffline: true };
    }
    try {
      const body = await get(api(`/verses/by_chapter/${chapterId}`, versesQuery(translationIds, language)));
      const list = member<VerseRecord[]>(body, 'verses', isVerseList);
      verses.set(key, list);
      return { verses: list, fromOffline: false };
    } catch (networkError) {
      const steps: (() => Promise<VerseRecord[] | null | undefined>)[] = [];
      if (reciterId !== undefined && reciterId !== null) {
        steps.push(async () => (await deps.getOfflineSurah(reciterId, chapterId))?.verses);
      }
      steps.push(
        () => deps.getSavedChapterVerses(chapterId),
        () => deps.loadBuiltInChapter(chapterId),
      );
      const saved = await firstVerses(steps);
      if (saved) return { verses: saved, fromOffline: true };
      throw networkError;
    }
  }

  async function loadChapterAudio(reciterId: number, chapterId: number): Promise<AudioAnswer> {
    // A saved recitation wins even over a warm cache; a failing lookup fails the call.
    const bundle = await deps.getOfflineSurah(reciterId, chapterId);
    // A damaged saved record is passed over for the service's, as if it were not saved.
    if (isChapterAudio(bundle?.audioData)) return { audio: bundle.audioData, fromOffline: true };
    const key = `${reciterId}:${chapterId}`;
    const hit = audio.get(key);
    if (hit) return { audio: hit, fromOffline: false };
    const body = await get(api(`/chapter_recitations/${reciterId}/${chapterId}`, formQuery([['segments', 'true']])));
    const record = withAbsoluteAudioUrl(member<ChapterAudio>(body, 'audio_file', isChapterAudio));
    audio.set(key, record);
    return { audio: record, fromOffline: false };
  }

  async function loadReciters(language: string): Promise<ReciterRecord[]> {
    const hit = reciterLists.get(language);
    if (hit) return hit;
    const copyKey = `miraq-reciters-${language}`;
    try {
      const body = await get(api('/resources/chapter_reciters', formQuery([['language', language]])));
      const list = orderReciters(member<ReciterRecord[]>(body, 'reciters', isReciterList), language);
      reciterLists.set(language, list);
      writeCopy(copyKey, list);
      return list;
    } catch (networkError) {
      const copy = readCopy<ReciterRecord>(copyKey, isReciterList);
      if (!copy) throw networkError;
      reciterLists.set(language, copy);
      return copy;
    }
  }

  async function loadTranslationCatalog(language: string): Promise<TranslationResource[]> {
    const hit = translationCatalogs.get(language);
    if (hit) return hit;
    const body = await get(api('/resources/translations', formQuery([['language', language]])));
    const list = orderCatalog(member<TranslationResource[]>(body, 'translations', isTranslationCatalog), preferredTranslationIds, language);
    translationCatalogs.set(language, list);
    return list;
  }

  async function loadTafsirCatalog(language: string): Promise<TafsirResource[]> {
    const hit = tafsirCatalogs.get(language);
    if (hit) return hit;
    const body = await get(api('/resources/tafsirs', formQuery([['language', language]])));
    const list = orderCatalog(member<TafsirResource[]>(body, 'tafsirs', isTafsirCatalog), preferredTafsirIds, language);
    tafsirCatalogs.set(language, list);
    return list;
  }

  async function loadTafsirText(tafsirId: number, verseKey: string): Promise<string[]> {
    const key = `${tafsirId}:${verseKey}`;
    const hit = tafsirTexts.get(key);
    if (hit) return hit;
    // The verse key goes in as it is: the service expects its colon literally.
    const body = (await get(api(`/tafsirs/${tafsirId}/by_ayah/${verseKey}`))) as { tafsir?: { text?: string } } | null;
    const paragraphs = htmlToParagraphs(body?.tafsir?.text ?? '');
    tafsirTexts.set(key, paragraphs);
    return paragraphs;
  }

  async function loadFootnote(footnoteId: string): Promise<string> {
    const hit = footnotes.get(footnoteId);
    if (hit !== undefined) return hit;
    const body = (await get(api(`/foot_notes/${encodeURIComponent(footnoteId)}`))) as { foot_note?: { text?: string } } | null;
    const text = htmlToText(body?.foot_note?.text ?? '');
    footnotes.set(footnoteId, text);
    return text;
  }

  async function searchVerses(query: string, language: string): Promise<VerseSearchResult[]> {
    const q = query.trim();
    if (!q) return [];
    const search = `q=${encodeURIComponent(q)}&size=20&language=${encodeURIComponent(language)}`;
    const body = (await get(api('/search', search))) as { search?: { results?: unknown } } | null;
    const results = body?.search?.results;
    return Array.isArray(results) ? (results as VerseSearchResult[]) : [];
  }

  return {
    loadChapterList,
    loadChapterVerses,
    loadChapterAudio,
    loadReciters,
    loadTranslationCatalog,
    loadTafsirCatalog,
    loadTafsirText,
    loadFootnote,
    searchVerses,
  };
}

export type ContentClient = ReturnType<typeof createContentClient>;
