// @vitest-environment node
import { describe, expect, it } from 'vitest';
import { requestJson } from './contentClient';
import { hasBuiltInData, newClient, withContentService } from './testing/clientHarness';

const world = withContentService();

const requestsTo = (prefix: string) => world.fake.requests.filter((r) => r.path.startsWith(`/api/v4${prefix}`));

describe.runIf(hasBuiltInData)('requestJson', () => {
  it.each([404, 500, 503])('fails a %i with its status number', async (status) => {
    world.fake.setFault('/api/v4/chapters', { status });
    await expect(requestJson(`${world.fake.url}/chapters`)).rejects.toThrow(`Quran API request failed (${status})`);
  });
});

describe.runIf(hasBuiltInData)('content client: chapter list', () => {
  it('keeps the network list in memory and in a Web Storage copy', async () => {
    const { client, webStorage } = newClient(world.fake, world.app);
    const chapters = await client.loadChapterList('ar');
    expect(chapters).toHaveLength(114);
    expect(await client.loadChapterList('ar')).toBe(chapters);
    expect(requestsTo('/chapters')).toHaveLength(1);
    expect(requestsTo('/chapters')[0].search).toBe('?language=ar');
    expect(JSON.parse(webStorage.getItem('miraq-chapters-ar')!)).toEqual(chapters);
  });

  it('falls back to the copy, then to the built-in list, which is not copied', async () => {
    const { client, webStorage } = newClient(world.fake, world.app);
    const copy = { id: 1, name_simple: 'from the copy', name_arabic: 'x', verses_count: 7 };
    webStorage.setItem('miraq-chapters-en', JSON.stringify([copy]));
    world.fake.setFault('/api/v4/chapters', { status: 500 });
    expect((await client.loadChapterList('en'))[0].name_simple).toBe('from the copy');

    // A copy that is not JSON, or holds a record the views would trip over, is passed over.
    for (const stored of ['{not json', JSON.stringify([copy, null]), JSON.stringify([{ ...copy, name_simple: 3 }])]) {
      const other = newClient(world.fake, world.app);
      other.webStorage.setItem('miraq-chapters-en', stored);
      const builtIn = await other.client.loadChapterList('en');
      expect(builtIn).toHaveLength(114);
      expect(other.webStorage.getItem('miraq-chapters-en')).toBe(stored);
    }
  });

  it('fails with the network error when the built-in list cannot be read either', async () => {
    const { client } = newClient(world.fake, world.app);
    world.fake.setFault('/api/v4/chapters', { status: 500 });
    world.app.setUp(false);
    await expect(client.loadChapterList('en')).rejects.toThrow('Quran API request failed (500)');
  });

  it('ignores a Web Storage that refuses writes', async () => {
    const { client, webStorage } = newClient(world.fake, world.app);
    webStorage.failWrites = true;
    expect(await client.loadChapterList('en')).toHaveLength(114);
  });
});

describe.runIf(hasBuiltInData)('content client: reciters', () => {
  it('dedupes, pins the preferred reciters, sorts the rest by name and copies the list', async () => {
    const { client, webStorage } = newClient(world.fake, world.app);
    const reciters = await client.loadReciters('en');
    expect(reciters.map((r) => r.id)).toEqual([7, 97, 2, 1, 6, 3, 4, 10, 5, 8, 13, 9, 12]);
    expect(reciters[0].name).toBe('Amir Salem');
    expect(JSON.parse(webStorage.getItem('miraq-reciters-en')!)).toEqual(reciters);

    // A later page with the service away answers the copy.
    const later = newClient(world.fake, world.app);
    later.webStorage.setItem('miraq-reciters-en', webStorage.getItem('miraq-reciters-en')!);
    await world.fake.goAway();
    expect(await later.client.loadReciters('en')).toEqual(reciters);
  });

  it('fails when the service fails and the copy is absent or corrupt', async () => {
    const { client, webStorage } = newClient(world.fake, world.app);
    world.fake.setFault('/api/v4/resources/chapter_reciters', { status: 500 });
    await expect(client.loadReciters('en')).rejects.toThrow('Quran API request failed (500)');
    webStorage.setItem('miraq-reciters-en', '[{"id":7');
    await expect(client.loadReciters('en')).rejects.toThrow('Quran API request failed (500)');
    expect(webStorage.getItem('miraq-reciters-en')).toBe('[{"id":7');
  });
});

describe.runIf(hasBuiltInData)('content client: catalogues', () => {
  it('orders translations: preferred first, then by language and name', async () => {
    const { client } = newClient(world.fake, world.app);
    const list = await client.loadTranslationCatalog('en');
    expect(list.map((t) => t.id)).toEqual([85, 20, 149, 84, 19, 88, 87, 161, 131, 57, 31, 33, 134, 79, 97, 54]);
    expect(await client.loadTranslationCatalog('en')).toBe(list);
    expect(requestsTo('/resources/translations')).toHaveLength(1);
  });

  it('orders tafsirs by their preferred list and has no fallback', async () => {
    const { client } = newClient(world.fake, world.app);
    expect((await client.loadTafsirCatalog('en')).map((t) => t.id)).toEqual([169, 16, 94, 93, 14, 15, 164, 168, 817, 381, 160]);
    const other = newClient(world.fake, world.app);
    world.fake.setFault('/api/v4/resources/tafsirs', { status: 500 });
    await expect(other.client.loadTafsirCatalog('en')).rejects.toThrow('Quran API request failed (500)');
  });
});

describe.runIf(hasBuiltInData)('content client: tafsir, footnotes, search', () => {
  it('turns a tafsir into paragraphs and keeps them', async () => {
    const { client } = newClient(world.fake, world.app);
    const paragraphs = await client.loadTafsirText(169, '2:255');
    expect(paragraphs[0]).toBe('Concise English Commentary on 2:255');
    expect(paragraphs.slice(2)).toEqual([
      "The fake service's first note on verse 2:255.",
      'Its second note, with bold and italic words.',
      'A closing remark without inner elements.',
    ]);
    await client.loadTafsirText(169, '2:255');
    const calls = requestsTo('/tafsirs/');
    expect(calls.map((c) => c.path)).toEqual(['/api/v4/tafsirs/169/by_ayah/2:255']);
  });

  it('answers a footnote as plain text, percent-encoding its id', async () => {
    const { client } = newClient(world.fake, world.app);
    const verses = await client.loadChapterVerses(1, [131], 'en');
    const id = /foot_note=(\d+)/.exec(verses.verses[0].translations![0].text)![1];
    expect(await client.loadFootnote(id)).toBe(`Note ${id} of Clear English Rendering on verse 1:1.`);
    await client.loadFootnote(id);
    await expect(client.loadFootnote('1/../2')).rejects.toThrow('Quran API request failed (404)');
    expect(requestsTo('/foot_notes/').map((c) => c.path)).toEqual([`/api/v4/foot_notes/${id}`, '/api/v4/foot_notes/1%2F..%2F2']);
  });

  it('searches with the trimmed query and never for white space', async () => {
    const { client } = newClient(world.fake, world.app);
    expect(await client.searchVerses('  \t ', 'en')).toEqual([]);
    expect(requestsTo('/search')).toHaveLength(0);
    const results = await client.searchVerses('  merciful ', 'en');
    expect(results).toHaveLength(20);
    expect(results[0]).toMatchObject({ verse_key: '1:1', verse_id: 1 });
    expect(requestsTo('/search')[0].search).toBe('?q=merciful&size=20&language=en');
  });
});
