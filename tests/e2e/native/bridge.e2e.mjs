// The twelve native commands called from the real page through window.miraqNative, with a
// local audio server; answers and error texts are the ones the host's own tests expect.
import { after, before, describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { createServer } from 'node:http';
import { existsSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import { acquireDisplay, assertRunnable, freshHome, noDisplayReason, startApp } from '../lib/webdriver.mjs';

const display = await acquireDisplay();

/** Bytes that are not text, so a lossy path (UTF-8, JSON) would change them. */
const audioBytes = Buffer.from(Array.from({ length: 70_000 }, (_, i) => (i * 31 + 7) % 256));

const payload = (audioUrl) => ({
  reciterId: 7,
  reciterName: 'Reciter Seven',
  chapterId: 1,
  surahName: 'Al-Fatihah',
  surahArabic: 'x',
  versesCount: 7,
  versesJson: '[{"verse_key":"1:1"}]',
  audioDataJson: '{"audio_url":"a.mp3","timestamps":[]}',
  audioUrl,
});

describe('command bridge', { skip: display ? false : noDisplayReason }, () => {
  let app;
  let home;
  let audio;
  let audioOrigin;
  const call = (command, args) =>
    app.evaluate('async (c, a) => window.miraqNative.invoke(c, a === null ? undefined : a)', [command, args ?? null]);

  before(async () => {
    assertRunnable();
    audio = createServer((req, res) => {
      if (req.url !== '/slow.mp3') {
        res.writeHead(404).end();
        return;
      }
      // Answers after 300 ms, so the page has time to draw frames meanwhile.
      setTimeout(() => res.writeHead(200, { 'Content-Type': 'audio/mpeg' }).end(audioBytes), 300);
    });
    await new Promise((r) => audio.listen(0, '127.0.0.1', r));
    audioOrigin = `http://127.0.0.1:${audio.address().port}`;
    home = freshHome();
    app = await startApp({ display: display.display, home });
  });

  after(async () => {
    await app?.close();
    audio?.close();
    home?.remove();
    await display.stop();
  });

  it('answers get_data_dir with the created app data directory', async () => {
    const dir = join(home.dataHome, 'com.miraq.quran');
    assert.deepEqual(await call('get_data_dir'), { ok: true, value: dir });
    assert.ok(existsSync(join(dir, 'webview')), "the engine's profile lives in webview/");
  });

  it('saves and loads app JSON and refuses a bad key', async () => {
    assert.deepEqual(await call('load_app_json', { key: 'e2e_probe' }), { ok: true, value: null });
    assert.deepEqual(await call('save_app_json', { key: 'e2e_probe', content: '{"a":1}' }), { ok: true, value: null });
    assert.deepEqual(await call('load_app_json', { key: 'e2e_probe' }), { ok: true, value: '{"a":1}' });
    assert.equal(readFileSync(join(home.dataHome, 'com.miraq.quran/e2e_probe.json'), 'utf8'), '{"a":1}');
    assert.deepEqual(await call('save_app_json', { key: '../x', content: '1' }), { ok: false, error: 'Invalid storage key' });
  });

  it('reports an unsaved surah as null, an empty list and a missing audio file', async () => {
    assert.deepEqual(await call('get_offline_surah', { reciterId: 7, chapterId: 1 }), { ok: true, value: null });
    assert.deepEqual(await call('list_offline_surahs'), { ok: true, value: [] });
    assert.deepEqual(await call('read_offline_audio', { reciterId: 7, chapterId: 1 }), {
      ok: false,
      error: 'Offline audio not found',
    });
  });

  it('downloads a surah while the page keeps drawing frames', async () => {
    await app.waitForSteadyFrames();
    const r = await app.evaluate(
      `async (p) => {
        let frames = 0;
        let running = true;
        const tick = () => { frames += 1; if (running) requestAnimationFrame(tick); };
        requestAnimationFrame(tick);
        try {
          const meta = await window.miraqNative.invoke('download_surah_offline', { payload: p });
          // Member order is checked here: WebDriver's transport does not keep it.
          return { meta, keys: Object.keys(meta), frames };
        } finally {
          running = false;
        }
      }`,
      [payload(`${audioOrigin}/slow.mp3`)],
    );
    assert.equal(r.ok, true, r.error);
    const { meta, keys, frames } = r.value;
    assert.deepEqual(keys, [
      'key',
      'reciterId',
      'reciterName',
      'chapterId',
      'surahName',
      'surahArabic',
      'versesCount',
      'audioSizeBytes',
      'downloadedAt',
    ]);
    assert.equal(meta.key, '7_1');
    assert.equal(meta.audioSizeBytes, audioBytes.length);
    // A blocked UI thread would draw no frame at all while the download waits 300 ms.
    assert.ok(frames >= 3, `only ${frames} frames during the download`);
    assert.deepEqual(await call('list_offline_surahs'), { ok: true, value: [meta] });
  });

  it('answers the saved bundle and the audio file as raw bytes', async () => {
    const bundle = await call('get_offline_surah', { reciterId: 7, chapterId: 1 });
    const order = await app.evaluate(
      `async () => Object.keys(await window.miraqNative.invoke('get_offline_surah', { reciterId: 7, chapterId: 1 }))`,
    );
    assert.deepEqual(order.value, ['meta', 'verses', 'audioData']);
    assert.deepEqual(bundle.value.verses, [{ verse_key: '1:1' }]);
    assert.deepEqual(bundle.value.audioData, { audio_url: 'a.mp3', timestamps: [] });
    const bytes = await app.evaluate(`async () => {
      const buffer = await window.miraqNative.invoke('read_offline_audio', { reciterId: 7, chapterId: 1 });
      let binary = '';
      for (const b of new Uint8Array(buffer)) binary += String.fromCharCode(b);
      return { isArrayBuffer: buffer instanceof ArrayBuffer, base64: btoa(binary) };
    }`);
    assert.equal(bytes.value.isArrayBuffer, true);
    assert.ok(Buffer.from(bytes.value.base64, 'base64').equals(audioBytes), 'the bytes differ from the file');
    assert.deepEqual(await call('delete_offline_surah', { reciterId: 7, chapterId: 1 }), { ok: true, value: null });
    assert.deepEqual(await call('list_offline_surahs'), { ok: true, value: [] });
  });

  it('passes a failed download on as its error text', async () => {
    assert.deepEqual(await call('download_surah_offline', { payload: payload(`${audioOrigin}/missing.mp3`) }), {
      ok: false,
      error: 'Audio download returned HTTP 404 Not Found',
    });
  });

  it('keeps the offline text pack', async () => {
    const verses = '[{"verse_key":"2:1","n":1}]';
    assert.deepEqual(await call('save_offline_text_chapter', { chapterId: 2, versesJson: verses }), { ok: true, value: null });
    assert.deepEqual(await call('get_offline_text_chapter', { chapterId: 2 }), { ok: true, value: [{ verse_key: '2:1', n: 1 }] });
    assert.deepEqual(await call('list_offline_text_chapters'), { ok: true, value: [2] });
    assert.deepEqual(await call('save_offline_text_chapter', { chapterId: 0, versesJson: '[]' }), {
      ok: false,
      error: 'Invalid chapter id',
    });
    assert.deepEqual(await call('delete_offline_text_pack'), { ok: true, value: null });
    assert.deepEqual(await call('list_offline_text_chapters'), { ok: true, value: [] });
  });

  it('finishes a download whose page was reloaded meanwhile, without harm', async () => {
    await app.execute('window.miraqNative.invoke("download_surah_offline", { payload: arguments[0] }); return null;', [
      payload(`${audioOrigin}/slow.mp3`),
    ]);
    await app.navigate('miraq://localhost/');
    await app.waitFor('window.miraqNative !== undefined');
    const end = Date.now() + 10_000;
    let listed;
    do {
      listed = await call('list_offline_surahs');
    } while (listed.ok && listed.value.length === 0 && Date.now() < end);
    assert.deepEqual(
      listed.value.map((m) => m.key),
      ['7_1'],
    );
    assert.deepEqual(await call('delete_offline_surah', { reciterId: 7, chapterId: 1 }), { ok: true, value: null });
  });

  it("answers the bridge's own refusals before any command runs", async () => {
    assert.deepEqual(await call('Load_App_Json', { key: 'a' }), { ok: false, error: 'Unknown command: Load_App_Json' });
    assert.deepEqual(await call('load_app_json', {}), { ok: false, error: 'Command load_app_json: argument key is missing' });
    assert.deepEqual(await call('get_offline_surah', { reciterId: -1, chapterId: 1 }), {
      ok: false,
      error: 'Command get_offline_surah: argument reciterId must be an integer from 0 to 4294967295',
    });
    // Without this run's key the host answers 403 and runs nothing.
    const forged = await app.evaluate(`async () => {
      const r = await fetch('ipc://localhost/save_app_json', {
        method: 'POST', headers: { 'X-Miraq-Key': '${'0'.repeat(64)}' }, body: '{"key":"forged","content":"1"}',
      });
      return [r.status, await r.text()];
    }`);
    assert.deepEqual(forged.value, [403, 'Forbidden']);
    assert.deepEqual(await call('load_app_json', { key: 'forged' }), { ok: true, value: null });
  });
});
