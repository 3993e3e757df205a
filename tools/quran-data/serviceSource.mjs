/* global URLSearchParams */
// The content-service source of the data tool: the chapter lists and every chapter's verses as
// the service answers them, reduced to the built-in records.
import { chapterRecord, verseRecord } from './records.mjs';

const versesQuery = [
  ['language', 'en'],
  ['words', 'true'],
  ['word_fields', 'text_uthmani,text_indopak,code_v2,v2_page'],
  ['fields', 'text_uthmani,text_indopak,page_number,juz_number,hizb_number,sajdah_number'],
  ['translations', '85'],
  ['per_page', '300'],
];
// Chapters fetched at the same time; the service is asked politely.
const parallel = 4;

async function getJson(url, fetcher) {
  let response;
  try {
    response = await fetcher(url);
  } catch (err) {
    throw new Error(`quran-data: GET ${url} failed: ${err instanceof Error ? err.message : String(err)}`, { cause: err });
  }
  if (!response.ok) throw new Error(`quran-data: GET ${url} failed (${response.status})`);
  try {
    return await response.json();
  } catch (err) {
    throw new Error(`quran-data: GET ${url} did not answer JSON`, { cause: err });
  }
}

function member(body, name, url) {
  const value = body?.[name];
  if (!Array.isArray(value)) throw new Error(`quran-data: ${url} answered no "${name}" list`);
  return value;
}

async function chapterVerses(base, chapterId, fetcher) {
  const verses = [];
  // per_page 300 holds the largest chapter; later pages are followed in case the service clamps it.
  for (let page = 1; page !== null;) {
    const query = new URLSearchParams(page === 1 ? versesQuery : [...versesQuery, ['page', String(page)]]);
    const url = `${base}/verses/by_chapter/${chapterId}?${query}`;
    const body = await getJson(url, fetcher);
    verses.push(...member(body, 'verses', url));
    const next = body.pagination?.next_page;
    if (next !== null && next !== undefined && !(Number.isInteger(next) && next > page)) {
      throw new Error(`quran-data: ${url} answered a bad next_page ${JSON.stringify(next)}`);
    }
    page = next ?? null;
  }
  return verses.map(verseRecord);
}

/** Reads the three files' records from the service at `base` (its "/api/v4" URL). */
export async function readFromService(base, fetcher = (url) => fetch(url)) {
  const root = base.replace(/\/+$/, '');
  const lists = {};
  for (const language of ['en', 'ar']) {
    const url = `${root}/chapters?language=${language}`;
    lists[language] = member(await getJson(url, fetcher), 'chapters', url).map(chapterRecord);
  }
  const quran = {};
  const ids = lists.en.map((c) => c.id);
  for (let i = 0; i < ids.length; i += parallel) {
    const batch = ids.slice(i, i + parallel);
    const answers = await Promise.all(batch.map((id) => chapterVerses(root, id, fetcher)));
    batch.forEach((id, k) => {
      quran[String(id)] = answers[k];
    });
  }
  return { chaptersEn: lists.en, chaptersAr: lists.ar, quran };
}
