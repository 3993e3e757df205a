// The real window's saved-audio listener: the page's element plays a saved recitation from it
// in ranges, and to anyone else it opens nothing: not without this run's token, not a file other
// than a saved audio, not a write.
import { after, before, describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { request } from 'node:http';
import { mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { acquireDisplay, assertRunnable, freshHome, noDisplayReason, startApp } from '../lib/webdriver.mjs';

const display = await acquireDisplay();
after(() => display?.stop());

/** Two seconds of real MP3 frames, made with sox and lame. */
function shortMp3() {
  const dir = mkdtempSync(join(tmpdir(), 'miraq-saved-audio-'));
  try {
    execFileSync('sox', ['-n', '-r', '44100', '-c', '1', join(dir, 'tone.wav'), 'synth', '2', 'sine', '440', 'vol', '0.3']);
    execFileSync('lame', ['--quiet', '-b', '64', join(dir, 'tone.wav'), join(dir, 'tone.mp3')]);
    return readFileSync(join(dir, 'tone.mp3'));
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
}

/** One raw request: the path goes out exactly as written (no dot-segment folding). */
function send(origin, path, { method = 'GET', headers = {}, body } = {}) {
  const { hostname, port } = new URL(origin);
  return new Promise((resolve, reject) => {
    const req = request({ host: hostname, port, path, method, headers }, (res) => {
      const parts = [];
      res.on('data', (c) => parts.push(c));
      res.on('end', () => resolve({ status: res.statusCode, headers: res.headers, body: Buffer.concat(parts) }));
    });
    req.on('error', reject);
    req.end(body);
  });
}

describe('saved audio listener of the real window', { skip: display ? false : noDisplayReason }, () => {
  let app;
  let home;
  let audio;
  let offline;
  let url; // this run's URL of reciter 7, chapter 1
  let origin;
  let token;

  before(async () => {
    assertRunnable();
    home = freshHome('miraq-saved-audio-');
    offline = join(home.dataHome, 'com.miraq.quran/offline');
    mkdirSync(join(offline, '7_1'), { recursive: true });
    audio = shortMp3();
    writeFileSync(join(offline, '7_1/audio.mp3'), audio);
    writeFileSync(join(offline, '7_1/meta.json'), '{"key":"7_1"}');
    mkdirSync(join(offline, '7_2'), { recursive: true });
    writeFileSync(join(offline, '7_2/audio.mp3'), '');
    app = await startApp({ display: display.display, home });
    url = await app.execute('return window.miraqNative.savedAudioUrl(7, 1);');
    const parsed = new URL(url);
    origin = parsed.origin;
    token = parsed.pathname.split('/')[2];
  });

  after(async () => {
    await app?.close();
    home?.remove();
  });

  it('is a per-run token on a loopback port, distinct from the page', async () => {
    assert.match(origin, /^http:\/\/127\.0\.0\.1:\d+$/);
    assert.match(token, /^[0-9a-f]{64}$/);
    assert.equal(url, `${origin}/saved-audio/${token}/7/1`);
  });

  it('lets the page probe and play the saved file from it', async () => {
    const r = await app.evaluate(
      `async (url) => {
        const probe = await fetch(url, { method: 'HEAD', cache: 'no-store' });
        const a = new Audio();
        a.muted = true;
        a.src = url;
        const sounding = new Promise((ok, no) => {
          a.onerror = () => no('media error ' + a.error.code);
          a.ontimeupdate = () => { if (a.currentTime > 0) ok(); };
        });
        await a.play();
        await sounding;
        a.pause();
        return { probe: probe.status, duration: a.duration };
      }`,
      [url],
    );
    assert.ok(r.ok, r.error);
    assert.equal(r.value.probe, 200);
    assert.ok(Math.abs(r.value.duration - 2) < 0.2, `duration ${r.value.duration}`);
  });

  it('answers the whole file, one range of it, or 416', async () => {
    const path = new URL(url).pathname;
    const whole = await send(origin, path);
    assert.equal(whole.status, 200);
    assert.ok(whole.body.equals(audio));
    assert.equal(whole.headers['content-type'], 'audio/mpeg');
    assert.equal(whole.headers['accept-ranges'], 'bytes');

    const head = await send(origin, path, { method: 'HEAD' });
    assert.equal(head.status, 200);
    assert.equal(Number(head.headers['content-length']), audio.length);
    assert.equal(head.body.length, 0);

    const n = audio.length;
    for (const [range, first, last] of [
      ['bytes=100-199', 100, 199],
      ['bytes=-10', n - 10, n - 1],
      [`bytes=${n - 5}-${n + 1000}`, n - 5, n - 1],
      ['bytes=0-', 0, n - 1],
    ]) {
      const part = await send(origin, path, { headers: { Range: range } });
      assert.equal(part.status, 206, range);
      assert.equal(part.headers['content-range'], `bytes ${first}-${last}/${n}`, range);
      assert.ok(part.body.equals(audio.subarray(first, last + 1)), range);
    }
    const past = await send(origin, path, { headers: { Range: `bytes=${n}-` } });
    assert.equal(past.status, 416);
    assert.equal(past.headers['content-range'], `bytes */${n}`);
  });

  it('refuses a missing or wrong token and every path that is not a saved audio', async () => {
    const wrong = (token[0] === 'a' ? 'b' : 'a') + token.slice(1);
    for (const path of [
      '/saved-audio/7/1',
      `/saved-audio/${wrong}/7/1`,
      `/saved-audio/${token.slice(0, 32)}/7/1`,
      `/saved-audio/${token.toUpperCase()}/7/1`,
      `/saved-audio//7/1`,
      '/',
      `/${token}/7/1`,
      `/saved-audio/${token}/7/1/../../7_1/meta.json`,
      `/saved-audio/${token}/7/..%2F7_1%2Fmeta.json`,
      `/saved-audio/${token}/7_1/meta.json`,
      `/saved-audio/${token}/7/01`,
      `/saved-audio/${token}/7/1/`,
      `/offline/7_1/audio.mp3`,
    ]) {
      const r = await send(origin, path);
      // An encoded slash is already a bad request to the server library.
      assert.equal(r.status, path.includes('%2F') ? 400 : 403, path);
      assert.ok(!r.body.includes(audio.subarray(0, 64)), path);
    }
    // The right token opens saved audio only: none saved, or an empty file, is not found.
    for (const path of [`/saved-audio/${token}/7/3`, `/saved-audio/${token}/7/2`]) {
      assert.equal((await send(origin, path)).status, 404, path);
    }
    const wrongFromPage = await app.evaluate(`async (url) => (await fetch(url, { method: 'HEAD', cache: 'no-store' })).status`, [
      url.replace(token, wrong),
    ]);
    assert.deepEqual(wrongFromPage, { ok: true, value: 403 });
  });

  it('writes nothing: other methods are refused and the file stays as it was', async () => {
    const path = new URL(url).pathname;
    for (const method of ['POST', 'PUT', 'DELETE']) {
      const r = await send(origin, path, { method, body: 'x' });
      assert.equal(r.status, 405, method);
      assert.equal(r.headers.allow, 'GET, HEAD', method);
    }
    assert.ok(readFileSync(join(offline, '7_1/audio.mp3')).equals(audio));
  });
});
