// Routes of the fake: each answer is JSON in the service's shape, or a file.
import { reciters, reciterVoice, translations, tafsirs, tafsirRow, translationName } from './catalogues.mjs';
import { versesByChapter, verseTranslationText, parseFootnoteId } from './verses.mjs';
import { recitationFile, recitationTimings, wordClipFile } from './audio.mjs';
import { pageFont } from './font.mjs';
import { statSync } from 'node:fs';

const notFound = { status: 404, json: { status: 404, error: 'Not Found' } };
const ok = (json) => ({ status: 200, json });

function chapterId(text) {
  const id = /^\d+$/.test(text) ? Number(text) : NaN;
  return id >= 1 && id <= 114 ? id : null;
}

function chapters(data, language) {
  return language === 'ar' ? data.chaptersAr : data.chaptersEn;
}

function escapeHtml(text) {
  return text.replace(/[&<>"]/g, (c) => ({ '&': '&amp;', '<': '&lt;', '>': '&gt;', '"': '&quot;' })[c]);
}

function tafsirText(resource, verse) {
  const meaning = escapeHtml(verseTranslationText(verse));
  return (
    `<h2 class="title">${escapeHtml(resource.name)} on ${verse.verse_key}</h2>` +
    `<p>${meaning}</p>` +
    `<div class="commentary"><p>The fake service's first note on verse ${verse.verse_key}.</p>` +
    `<p>Its second note, with <b>bold</b> and <i>italic</i> words.</p></div>` +
    `<div>A closing remark without inner elements.</div>`
  );
}

function search(data, params) {
  const query = (params.get('q') ?? '').trim();
  const size = Math.min(50, Math.max(1, Number.parseInt(params.get('size') ?? '20', 10) || 20));
  const page = Math.max(1, Number.parseInt(params.get('page') ?? '1', 10) || 1);
  const needle = query.toLowerCase();
  const hits = [];
  if (needle) {
    for (const verse of data.versesById.values()) {
      const meaning = verseTranslationText(verse);
      if (meaning.toLowerCase().includes(needle) || verse.text_uthmani.includes(query)) hits.push(verse);
    }
  }
  const pattern = needle ? new RegExp(needle.replace(/[.*+?^${}()|[\]\\]/g, '\\$&'), 'gi') : null;
  const results = hits.slice((page - 1) * size, page * size).map((verse) => ({
    verse_key: verse.verse_key,
    verse_id: verse.id,
    text: verse.text_uthmani,
    highlighted: null,
    words: verse.words.map((w) => {
      const word = { char_type: w.char_type_name, text: w.text_uthmani };
      if (w.text_uthmani.includes(query)) word.highlight = true;
      return word;
    }),
    translations: [
      {
        text: escapeHtml(verseTranslationText(verse)).replace(pattern, (m) => `<em>${m}</em>`),
        resource_id: data.builtInResource,
        name: translationName(data.builtInResource) ?? 'Built-in translation',
        language_name: 'english',
      },
    ],
  }));
  return {
    search: {
      query,
      total_results: hits.length,
      current_page: page,
      total_pages: Math.ceil(hits.length / size),
      results,
    },
  };
}

async function recitation(data, options, reciterText, chapterText, params) {
  const voice = reciterVoice(Number(reciterText));
  const id = chapterId(chapterText);
  if (!voice || id === null || !/^\d+$/.test(reciterText)) return notFound;
  const verses = data.chapterVerses(id);
  const file = await recitationFile(id, verses, voice.baseHz, options.bareAudio);
  const path = `/qdc/${voice.slug}/${voice.style}/${id}.mp3`;
  const origin = options.audioOrigin ?? options.origin;
  const audioUrl = options.protocolRelativeAudio ? `${origin.replace(/^[a-z]+:/, '')}${path}` : `${origin}${path}`;
  const audioFile = {
    id: 900 + Number(reciterText) * 200 + id,
    chapter_id: id,
    file_size: statSync(file).size,
    format: 'mp3',
    audio_url: audioUrl,
  };
  if (params.get('segments') === 'true') audioFile.timestamps = recitationTimings(verses);
  return ok({ audio_file: audioFile });
}

/** Answers one GET; `options.origin` is the fake's own origin. */
export async function answer(data, options, pathname, params) {
  const api = pathname.match(/^\/api\/v4(\/.*)$/);
  if (api) {
    const path = api[1];
    const language = params.get('language') ?? 'en';
    let m;
    if (path === '/chapters') return ok({ chapters: chapters(data, language) });
    if ((m = path.match(/^\/chapters\/([^/]+)$/))) {
      const id = chapterId(m[1]);
      return id === null ? notFound : ok({ chapter: chapters(data, language)[id - 1] });
    }
    if ((m = path.match(/^\/verses\/by_chapter\/([^/]+)$/))) {
      const id = chapterId(m[1]);
      const body = id === null ? null : versesByChapter(data, id, params, options);
      return body ? ok(body) : notFound;
    }
    if ((m = path.match(/^\/chapter_recitations\/([^/]+)\/([^/]+)$/))) {
      return recitation(data, options, m[1], m[2], params);
    }
    if (path === '/resources/chapter_reciters') return ok({ reciters: reciters(language) });
    if (path === '/resources/translations') return ok({ translations: translations(language) });
    if (path === '/resources/tafsirs') return ok({ tafsirs: tafsirs(language) });
    if ((m = path.match(/^\/tafsirs\/(\d+)\/by_ayah\/([^/]+)$/))) {
      const resource = tafsirRow(Number(m[1]));
      const verse = data.versesByKey.get(decodeURIComponent(m[2]));
      if (!resource || !verse) return notFound;
      return ok({
        tafsir: {
          verses: { [verse.verse_key]: { id: resource.id * 10000 + verse.id } },
          resource_id: resource.id,
          resource_name: resource.name,
          language_id: resource.language_name === 'arabic' ? 9 : 38,
          slug: resource.slug,
          translated_name: resource.translated_name,
          text: tafsirText(resource, verse),
        },
      });
    }
    if ((m = path.match(/^\/foot_notes\/(\d+)$/))) {
      const id = Number(m[1]);
      const { resourceId, verseId } = parseFootnoteId(id);
      const verse = data.versesById.get(verseId);
      const name = translationName(resourceId);
      if (!verse || !name) return notFound;
      return ok({
        foot_note: {
          id,
          text: `<p>Note <b>${id}</b> of ${escapeHtml(name)} on verse ${verse.verse_key}.</p>`,
          language_name: 'english',
        },
      });
    }
    if (path === '/search') return ok(search(data, params));
    return notFound;
  }
  if (/^\/wbw\/[\w-]+\.mp3$/.test(pathname)) {
    return { status: 200, file: await wordClipFile(), type: 'audio/mpeg' };
  }
  let m;
  if ((m = pathname.match(/^\/qdc\/reciter_(\d+)\/[a-z]+\/(\d+)\.mp3$/))) {
    const voice = reciterVoice(Number(m[1]));
    const id = chapterId(m[2]);
    if (!voice || id === null) return notFound;
    const file = await recitationFile(id, data.chapterVerses(id), voice.baseHz, options.bareAudio);
    return { status: 200, file, type: 'audio/mpeg' };
  }
  if ((m = pathname.match(/^\/fonts\/quran\/hafs\/v2\/woff2\/p([1-9]\d*)\.woff2$/))) {
    const page = Number(m[1]);
    if (page > 604) return notFound;
    return { status: 200, bytes: pageFont(data, page), type: 'font/woff2' };
  }
  return notFound;
}
