// @vitest-environment node
import { describe, it, expect, beforeAll, afterAll } from 'vitest';
import { readFileSync, existsSync } from 'node:fs';
import { join } from 'node:path';
import { startFakeService } from './server.mjs';
import { sharedDir, defaultDataDir } from './data.mjs';
import { recitationTimings } from './audio.mjs';

const hasData = existsSync(join(defaultDataDir, 'quran-full.json.gz'));
const shared = sharedDir();
const fixtures = shared && join(shared, 'fixtures', 'quran-api-v4');

/** Every member path of a JSON value with the JSON types seen there; verse keys as "*". */
function shape(value, path = '$', out = new Map()) {
  const type = value === null ? 'null' : Array.isArray(value) ? 'array' : typeof value;
  if (!out.has(path)) out.set(path, new Set());
  out.get(path).add(type);
  if (type === 'array') for (const item of value) shape(item, `${path}[]`, out);
  if (type === 'object') {
    for (const [key, item] of Object.entries(value)) shape(item, `${path}.${/^\d+:\d+$/.test(key) ? '*' : key}`, out);
  }
  return out;
}

function expectSameShape(fake, recorded) {
  const a = shape(fake);
  const b = shape(recorded);
  expect([...a.keys()].sort()).toEqual([...b.keys()].sort());
  for (const [path, types] of a) {
    // A member that can be null in the recording may be null or not in the fake, and back.
    const allowed = new Set([...b.get(path), 'null']);
    for (const t of types) expect(allowed.has(t) || b.get(path).has('null'), `${path}: ${t}`).toBe(true);
  }
}

describe.runIf(hasData)('fake content service', () => {
  let fake;
  const get = async (path) => {
    const res = await fetch(`${fake.url}${path}`);
    return { status: res.status, body: await res.json() };
  };
  beforeAll(async () => {
    fake = await startFakeService();
  });
  afterAll(() => fake?.close());

  describe.runIf(fixtures)('answers with the members and JSON types of recorded answers', () => {
    const read = (rel) => JSON.parse(readFileSync(join(fixtures, rel), 'utf8'));
    it.each([
      [
        'recorded/verses_by_chapter_1__words_text_uthmani.json',
        '/verses/by_chapter/1?words=true&word_fields=text_uthmani&per_page=50',
        null,
      ],
      [
        'recorded/verses_by_chapter_36__words_translations_20_85_57_134_33__first3.json',
        '/verses/by_chapter/36?words=true&word_fields=text_uthmani&fields=text_uthmani&translations=20,85,57,134,33&per_page=3',
        'verses',
      ],
      ['recorded/chapter_recitations_97_1__segments_true.json', '/chapter_recitations/97/1?segments=true', null],
      ['derived/chapter_recitations_7_113__segments_true.from-qdc.json', '/chapter_recitations/7/113?segments=true', null],
      ['documented/qf-api-docs/chapter_recitations_by_chapter__default_no_segments.json', '/chapter_recitations/3/1', null],
      ['documented/qf-api-docs/chapters__english_catalog.json', '/chapters?language=en', null],
      ['documented/qf-api-docs/chapters__arabic_translated_names.json', '/chapters?language=ar', null],
      ['documented/qf-api-docs/resources_chapter_reciters__default_success.json', '/resources/chapter_reciters?language=en', null],
      ['documented/qf-api-docs/resources_translations__default_success.json', '/resources/translations?language=en', null],
      ['documented/qf-api-docs/resources_tafsirs__default_success.json', '/resources/tafsirs?language=en', null],
      ['documented/qf-api-docs/tafsirs_by_ayah__single_ayah_tafsir.json', '/tafsirs/169/by_ayah/1:1', null],
      ['documented/qf-api-docs/foot_notes__default_success.json', '/foot_notes/200001', null],
    ])('%s', async (file, path, member) => {
      const { status, body } = await get(path);
      expect(status).toBe(200);
      const recorded = read(file);
      if (member) expectSameShape({ [member]: body[member] }, { [member]: recorded[member] });
      else expectSameShape(body, recorded);
    });
  });

  it('answers every chapter whole in one page and clamps per_page when asked to', async () => {
    for (const id of [1, 2, 9, 114]) {
      const { body } = await get(`/verses/by_chapter/${id}?per_page=300`);
      expect(body.pagination.next_page).toBeNull();
      expect(body.verses.length).toBe(body.pagination.total_records);
    }
    fake.setOption('perPageLimit', 50);
    try {
      const { body } = await get('/verses/by_chapter/2?per_page=300&page=2');
      expect(body.pagination).toEqual({ per_page: 50, current_page: 2, next_page: 3, total_pages: 6, total_records: 286 });
      expect(body.verses[0].verse_key).toBe('2:51');
    } finally {
      fake.setOption('perPageLimit', null);
    }
  });

  it('gives the verses it was given IndoPak text for that text, word by word, and the others none', async () => {
    const path = '/verses/by_chapter/1?words=true&word_fields=text_uthmani,text_indopak&fields=text_uthmani,text_indopak';
    const before = (await get(path)).body.verses;
    const lettered = (verse) => verse.words.filter((w) => w.char_type_name === 'word');
    expect(before.every((v) => v.text_indopak === '' && lettered(v).every((w) => w.text_indopak === ''))).toBe(true);
    // Any Arabic text of the verse does here: its own Uthmani text stands in for the IndoPak.
    const text = before[1].text_uthmani.trim();
    fake.setOption('indopakText', { '1:2': text });
    try {
      const [first, second] = (await get(path)).body.verses;
      expect(second.text_indopak).toBe(text);
      expect(
        lettered(second)
          .map((w) => w.text_indopak)
          .join(' '),
      ).toBe(text);
      // The verse number keeps its own text.
      expect(second.words.at(-1)).toEqual(before[1].words.at(-1));
      expect(first).toEqual(before[0]);
    } finally {
      fake.setOption('indopakText', {});
    }
  });

  it('keeps the requested translations in order and embeds footnotes the footnote path answers', async () => {
    const { body } = await get('/verses/by_chapter/1?translations=131,85&per_page=300');
    expect(body.verses[0].translations.map((t) => t.resource_id)).toEqual([131, 85]);
    const withNote = body.verses[0].translations[0].text;
    const id = /<sup foot_note=(\d+)>1<\/sup>/.exec(withNote)?.[1];
    expect(id).toBeDefined();
    const note = await get(`/foot_notes/${id}`);
    expect(note.body.foot_note.id).toBe(Number(id));
    const none = await get('/verses/by_chapter/1');
    expect(none.body.verses[0]).not.toHaveProperty('translations');
    expect(none.body.verses[0]).not.toHaveProperty('words');
  });

  it('serves a real MP3 whose length fits the timings it answers, with byte ranges', async () => {
    const { body } = await get('/chapter_recitations/7/108?segments=true');
    const audio = body.audio_file;
    expect(audio.timestamps.map((t) => t.verse_key)).toEqual(['108:1', '108:2', '108:3']);
    for (const t of audio.timestamps) {
      expect(t.segments.every(([, from, to]) => from >= t.timestamp_from && to <= t.timestamp_to)).toBe(true);
    }
    const file = await fetch(audio.audio_url);
    const bytes = new Uint8Array(await file.arrayBuffer());
    expect(bytes.length).toBe(audio.file_size);
    // An MPEG audio frame sync (or an ID3 tag) at the start.
    expect(bytes[0] === 0xff || String.fromCharCode(...bytes.slice(0, 3)) === 'ID3').toBe(true);
    const part = await fetch(audio.audio_url, { headers: { Range: 'bytes=10-19' } });
    expect(part.status).toBe(206);
    expect(part.headers.get('content-range')).toBe(`bytes 10-19/${audio.file_size}`);
    expect([...new Uint8Array(await part.arrayBuffer())]).toEqual([...bytes.slice(10, 20)]);
  });

  it('times words within their verse, in position order, without the end marker', () => {
    const verses = [
      { verse_key: '1:1', words: [{ position: 1 }, { position: 2 }, { position: 3, char_type_name: 'end' }] },
      { verse_key: '1:2', words: [{ position: 1 }, { position: 2, char_type_name: 'end' }] },
    ];
    const [a, b] = recitationTimings(verses);
    expect(a.segments.map((s) => s[0])).toEqual([1, 2]);
    expect(a.segments[1][2]).toBe(a.timestamp_to);
    expect(b.timestamp_from).toBeGreaterThan(a.timestamp_to);
    expect(b.segments).toEqual([[1, b.timestamp_from, b.timestamp_to]]);
  });

  it('answers word clips and page fonts as files', async () => {
    const clip = await fetch(`${fake.origin}/wbw/001_001_001.mp3`);
    expect(clip.headers.get('content-type')).toBe('audio/mpeg');
    expect((await clip.arrayBuffer()).byteLength).toBeGreaterThan(100);
    const font = await fetch(`${fake.origin}/fonts/quran/hafs/v2/woff2/p604.woff2`);
    expect(font.status).toBe(200);
    const head = new Uint8Array(await font.arrayBuffer()).slice(0, 4);
    expect(['\0\u0001\0\0', 'wOF2'].includes(String.fromCharCode(...head))).toBe(true);
    expect((await fetch(`${fake.origin}/fonts/quran/hafs/v2/woff2/p605.woff2`)).status).toBe(404);
  });

  it('searches the built-in meanings and answers nothing for an unknown path', async () => {
    const { body } = await get('/search?q=merciful&size=20&language=en');
    expect(body.search.results.length).toBe(20);
    expect(body.search.results[0].translations[0].text).toMatch(/<em>Merciful<\/em>/);
    expect((await get('/verses/by_chapter/115')).status).toBe(404);
    expect((await get('/no/such/path')).status).toBe(404);
  });

  it('switches faults on and off: status, delay, dropped connection, going away', async () => {
    fake.setFault('/api/v4/chapters', { status: 500 });
    expect((await get('/chapters')).status).toBe(500);
    fake.setFault('/api/v4/resources/*', { status: 404 });
    expect((await get('/resources/tafsirs')).status).toBe(404);
    fake.setFault('/api/v4/chapters', { drop: true });
    await expect(fetch(`${fake.url}/chapters`)).rejects.toThrow();
    fake.clearFaults();
    fake.setFault(/^\/api\/v4\/search$/, { delayMs: 50 });
    const delayed = get('/search?q=x');
    let settled = false;
    delayed.then(() => (settled = true));
    await new Promise((r) => setTimeout(r, 10));
    expect(settled).toBe(false);
    expect((await delayed).status).toBe(200);
    fake.clearFaults();
    await fake.goAway();
    await expect(fetch(`${fake.url}/chapters`)).rejects.toThrow();
    await fake.comeBack();
    expect((await get('/chapters')).body.chapters).toHaveLength(114);
    expect(fake.requests.at(-1)).toMatchObject({ method: 'GET', path: '/api/v4/chapters' });
  });
});
