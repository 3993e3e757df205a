import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { ChapterAudio, VerseRecord } from '../content/types';
import {
  downloadSurahOffline,
  getOfflineSurah,
  getOfflineTextChapter,
  isNativeRuntime,
  listOfflineTextChapters,
  loadAppJson,
  readAppJsonCopies,
  readOfflineAudioUrl,
  saveAppJson,
  saveOfflineTextChapter,
} from './storage';
import { installFakeBridge } from './testing/fakeBridge';

afterEach(() => {
  delete window.miraqNative;
  vi.unstubAllGlobals();
  localStorage.clear();
  vi.restoreAllMocks();
});

/** Web Storage whose writes fail, as when the quota is used up. */
function fillStorage() {
  const real = window.localStorage;
  vi.stubGlobal('localStorage', {
    getItem: (k: string) => real.getItem(k),
    removeItem: (k: string) => real.removeItem(k),
    clear: () => real.clear(),
    setItem: () => {
      throw new DOMException('full', 'QuotaExceededError');
    },
  });
}

describe('runtime detection', () => {
  it('is decided on every call', async () => {
    expect(isNativeRuntime()).toBe(false);
    await saveAppJson('accounts_v1', { a: 1 });
    const bridge = installFakeBridge({ save_app_json: () => null });
    expect(isNativeRuntime()).toBe(true);
    await saveAppJson('accounts_v1', { a: 2 });
    expect(bridge.calls).toHaveLength(1);
  });

  it('ignores a global without an invoke function', () => {
    (window as unknown as { miraqNative: unknown }).miraqNative = { invoke: 'nope' };
    expect(isNativeRuntime()).toBe(false);
  });
});

describe('loadAppJson in the app', () => {
  beforeEach(() => localStorage.setItem('miraq:accounts_v1', '{"from":"mirror"}'));

  // The mirror holds a value throughout, so a null answer proves it was not read.
  it.each([
    { case: 'no file (null)', answer: () => null, expected: null },
    { case: 'no file (empty text)', answer: () => '', expected: null },
    { case: 'the file', answer: () => '{"from":"file"}', expected: { from: 'file' } },
    {
      case: 'a failing command',
      answer: () => {
        throw 'Read failed: Permission denied';
      },
      expected: { from: 'mirror' },
    },
    { case: 'a file that is not JSON', answer: () => '{broken', expected: { from: 'mirror' } },
  ])('answers from $case', async ({ answer, expected }) => {
    const bridge = installFakeBridge({ load_app_json: answer });
    expect(await loadAppJson('accounts_v1')).toEqual(expected);
    expect(bridge.calls).toEqual([{ command: 'load_app_json', args: { key: 'accounts_v1' } }]);
  });

  it('yields null when the command fails and the mirror is missing or broken', async () => {
    installFakeBridge({
      load_app_json: () => {
        throw 'boom';
      },
    });
    localStorage.setItem('miraq:accounts_v1', 'not json');
    expect(await loadAppJson('accounts_v1')).toBeNull();
    localStorage.removeItem('miraq:accounts_v1');
    expect(await loadAppJson('accounts_v1')).toBeNull();
  });
});

describe('saveAppJson in the app', () => {
  it('writes the mirror first, then the file with the same compact text', async () => {
    const seen: string[] = [];
    const bridge = installFakeBridge({
      save_app_json: () => {
        seen.push(localStorage.getItem('miraq:accounts_v1') ?? '');
        return null;
      },
    });
    await saveAppJson('accounts_v1', { profiles: [1, 2] });
    expect(bridge.calls).toEqual([{ command: 'save_app_json', args: { key: 'accounts_v1', content: '{"profiles":[1,2]}' } }]);
    expect(seen).toEqual(['{"profiles":[1,2]}']);
  });

  it('still saves the file when the mirror is full, and rejects with the native error', async () => {
    fillStorage();
    const bridge = installFakeBridge({
      save_app_json: () => {
        throw 'Write temp file failed: No space left on device';
      },
    });
    await expect(saveAppJson('accounts_v1', { a: 1 })).rejects.toThrow(/^Write temp file failed: No space left on device$/);
    expect(bridge.calls).toHaveLength(1);
  });

  it('removes a mirror the quota no longer takes, so a failing file read cannot bring back the older document', async () => {
    installFakeBridge({
      save_app_json: () => null,
      load_app_json: () => {
        throw 'Read failed: Input/output error';
      },
    });
    await saveAppJson('accounts_v1', { n: 1 });
    expect(localStorage.getItem('miraq:accounts_v1')).toBe('{"n":1}');
    fillStorage();
    await saveAppJson('accounts_v1', { n: 2, big: true });
    expect(localStorage.getItem('miraq:accounts_v1')).toBeNull();
    expect(await loadAppJson('accounts_v1')).toBeNull();
    expect((await readAppJsonCopies('accounts_v1')).mirror).toBeNull();
  });

  it('marks the mirror unsaved until the host confirms the text it holds', async () => {
    let fail = true;
    installFakeBridge({
      load_app_json: () => null,
      save_app_json: () => {
        if (fail) throw 'Write temp file failed: Read-only file system';
        return null;
      },
    });
    await expect(saveAppJson('accounts_v1', { n: 1 })).rejects.toThrow('Read-only file system');
    expect(await readAppJsonCopies('accounts_v1')).toEqual({ native: { kind: 'missing' }, mirror: { n: 1 }, mirrorUnsaved: true });
    fail = false;
    await saveAppJson('accounts_v1', { n: 2 });
    expect((await readAppJsonCopies('accounts_v1')).mirrorUnsaved).toBe(false);
  });

  it('leaves the newest document on disk when saves overlap and complete out of order', async () => {
    // The host writes on completion, so whichever call finishes last decides the file.
    let disk: string | null = null;
    const open: Array<{ content: string; finish: () => void }> = [];
    const bridge = installFakeBridge({
      save_app_json: (args) =>
        new Promise<null>((resolve) => {
          const content = String(args.content);
          open.push({
            content,
            finish: () => {
              disk = content;
              resolve(null);
            },
          });
        }),
    });
    const settled: string[] = [];
    const saves = [1, 2, 3].map((n) => saveAppJson('accounts_v1', { n }).then(() => settled.push(`save ${n}`)));
    expect(localStorage.getItem('miraq:accounts_v1')).toBe('{"n":3}');
    // Finish whatever is in flight newest-first, as an unlucky host would.
    while (open.length > 0 || settled.length < 3) {
      await Promise.resolve();
      const next = open.pop();
      if (next) next.finish();
      await new Promise((r) => setTimeout(r, 0));
    }
    await Promise.all(saves);
    expect(disk).toBe('{"n":3}');
    expect(bridge.calls.map((c) => c.args.content)).toEqual(['{"n":1}', '{"n":3}']);
    expect(settled.sort()).toEqual(['save 1', 'save 2', 'save 3']);
  });

  it('keeps saving newer documents after a failed one', async () => {
    let fail = true;
    let disk = '';
    installFakeBridge({
      save_app_json: (args) => {
        if (fail) {
          fail = false;
          throw 'Rename temp file failed: busy';
        }
        disk = String(args.content);
        return null;
      },
    });
    const first = saveAppJson('accounts_v1', { n: 1 });
    const second = saveAppJson('accounts_v1', { n: 2 });
    await expect(first).rejects.toThrow('Rename temp file failed: busy');
    await second;
    expect(disk).toBe('{"n":2}');
  });
});

describe('offline operations in the app', () => {
  const verses = [{ verse_key: '1:1' }] as VerseRecord[];
  const audioData = { audio_url: 'https://audio.example/7/001.mp3', file_size: 42 } as ChapterAudio;

  it('sends a download as one payload with JSON texts and passes its error text on', async () => {
    const bridge = installFakeBridge({
      download_surah_offline: () => {
        throw 'Audio download returned HTTP 404';
      },
    });
    const request = {
      reciterId: 7,
      reciterName: 'Reciter',
      chapterId: 1,
      surahName: 'Al-Fatihah',
      surahArabic: 'x',
      versesCount: 7,
      verses,
      audioData,
    };
    await expect(downloadSurahOffline(request)).rejects.toThrow(/^Audio download returned HTTP 404$/);
    expect(bridge.calls[0]).toEqual({
      command: 'download_surah_offline',
      args: {
        payload: {
          reciterId: 7,
          reciterName: 'Reciter',
          chapterId: 1,
          surahName: 'Al-Fatihah',
          surahArabic: 'x',
          versesCount: 7,
          versesJson: JSON.stringify(verses),
          audioDataJson: JSON.stringify(audioData),
          audioUrl: audioData.audio_url,
        },
      },
    });
  });

  it('sends text chapters as JSON text', async () => {
    const bridge = installFakeBridge({ save_offline_text_chapter: () => null });
    await saveOfflineTextChapter(2, verses);
    expect(bridge.calls[0].args).toEqual({ chapterId: 2, versesJson: '[{"verse_key":"1:1"}]' });
  });

  it.each([
    { case: 'an ArrayBuffer', answer: new Uint8Array([1, 2, 3]).buffer, size: 3 },
    { case: 'a view on part of a buffer', answer: new Uint8Array([9, 1, 2, 9]).subarray(1, 3), size: 2 },
    { case: 'an array of byte values', answer: [1, 2, 3, 4], size: 4 },
    { case: 'an empty array', answer: [], size: 0 },
    { case: 'null', answer: null, size: 0 },
  ])('reads saved audio answered as $case', async ({ answer, size }) => {
    installFakeBridge({ read_offline_audio: () => answer });
    const created: Blob[] = [];
    vi.spyOn(URL, 'createObjectURL').mockImplementation((blob) => {
      created.push(blob as Blob);
      return 'blob:test';
    });
    const url = await readOfflineAudioUrl(7, 1);
    expect(url).toBe(size > 0 ? 'blob:test' : null);
    expect(created.map((b) => [b.size, b.type])).toEqual(size > 0 ? [[size, 'audio/mpeg']] : []);
  });

  it.each([
    { case: 'saved', status: 200, url: 'http://127.0.0.1:4000/saved-audio/t/7/1' },
    { case: 'not saved', status: 404, url: null },
    { case: 'refused', status: 403, url: null },
  ])('plays a $case recitation from the host stream without reading it through invoke', async ({ status, url }) => {
    const bridge = installFakeBridge({ read_offline_audio: () => [1, 2, 3] });
    const { invoke } = window.miraqNative!;
    window.miraqNative = Object.freeze({
      invoke,
      savedAudioUrl: (r: number, c: number) => `http://127.0.0.1:4000/saved-audio/t/${r}/${c}`,
    });
    const probe = vi.fn((_url: string, _init?: RequestInit) => Promise.resolve(new Response(null, { status })));
    vi.stubGlobal('fetch', probe);
    expect(await readOfflineAudioUrl(7, 1)).toBe(url);
    expect(probe.mock.calls.map(([u, init]) => [u, init?.method])).toEqual([['http://127.0.0.1:4000/saved-audio/t/7/1', 'HEAD']]);
    expect(bridge.calls).toEqual([]);
  });

  it.each([
    { case: 'a whole answer', answer: () => new Response('{"meta":{"key":"7_1"},"verses":[],"audioData":{}}'), fromCommand: false },
    { case: 'no saved chapter', answer: () => new Response('Offline surah not found', { status: 404 }), fromCommand: true },
    { case: 'a broken bundle', answer: () => new Response('verses.json: bad', { status: 500 }), fromCommand: true },
    { case: 'a refused token', answer: () => new Response('Forbidden', { status: 403 }), fromCommand: true },
    { case: 'a cut answer', answer: () => new Response('{"meta":{"key":"7_1"},"ver'), fromCommand: true },
    { case: 'no listener', answer: () => Promise.reject(new TypeError('Load failed')), fromCommand: true },
  ])('opens a saved chapter from the host listener, or through the command after $case', async ({ answer, fromCommand }) => {
    const bundle = { meta: { key: '7_1', from: 'command' }, verses: [{ verse_key: '1:1' }], audioData: {} };
    const bridge = installFakeBridge({ get_offline_surah: () => bundle });
    const { invoke } = window.miraqNative!;
    window.miraqNative = Object.freeze({
      invoke,
      savedSurahUrl: (r: number, c: number) => `http://127.0.0.1:4000/saved-surah/t/${r}/${c}`,
    });
    const fetched = vi.fn((_url: string, _init?: RequestInit) => Promise.resolve(answer()));
    vi.stubGlobal('fetch', fetched);
    const got = await getOfflineSurah(7, 1);
    expect(fetched.mock.calls.map(([u]) => u)).toEqual(['http://127.0.0.1:4000/saved-surah/t/7/1']);
    expect(bridge.calls.map((c) => c.command)).toEqual(fromCommand ? ['get_offline_surah'] : []);
    expect(got).toEqual(fromCommand ? bundle : { meta: { key: '7_1' }, verses: [], audioData: {} });
  });

  it('keeps the command for hosts without the listener, and its errors', async () => {
    installFakeBridge({
      get_offline_surah: () => {
        throw 'verses.json: expected value';
      },
    });
    const fetched = vi.fn();
    vi.stubGlobal('fetch', fetched);
    await expect(getOfflineSurah(7, 1)).rejects.toThrow('verses.json: expected value');
    expect(fetched).not.toHaveBeenCalled();
  });

  it('fails soft on optional reads', async () => {
    installFakeBridge({
      read_offline_audio: () => {
        throw 'Offline audio not found';
      },
      get_offline_text_chapter: () => {
        throw 'expected value at line 1';
      },
      list_offline_text_chapters: () => {
        throw 'No such directory';
      },
    });
    expect(await readOfflineAudioUrl(7, 1)).toBeNull();
    expect(await getOfflineTextChapter(3)).toBeNull();
    expect(await listOfflineTextChapters()).toEqual([]);
  });
});

describe('app JSON on the web', () => {
  it('keeps the value in the mirror only', async () => {
    await saveAppJson('accounts_v1', { n: 1 });
    expect(localStorage.getItem('miraq:accounts_v1')).toBe('{"n":1}');
    expect(await loadAppJson('accounts_v1')).toEqual({ n: 1 });
    expect(await loadAppJson('other')).toBeNull();
  });

  it('says so when storage is full, as the mirror is the only store, and keeps the older value', async () => {
    await saveAppJson('accounts_v1', { n: 1 });
    fillStorage();
    await expect(saveAppJson('accounts_v1', { n: 2 })).rejects.toThrow('Web Storage refused the data');
    expect(await loadAppJson('accounts_v1')).toEqual({ n: 1 });
  });
});
