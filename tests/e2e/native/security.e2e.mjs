// What the real window lets through: the page's policy blocks scripts, images, media, requests
// and frames from an origin it does not list (the server never sees them); the bridge answers
// nothing without this run's key, even to the app's own page; and the run's key is never printed
// nor written to disk.
import { after, before, describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { createServer } from 'node:http';
import { existsSync, readdirSync, readFileSync, statSync } from 'node:fs';
import { join } from 'node:path';
import { acquireDisplay, appBinary, assertRunnable, freshHome, noDisplayReason, startApp } from '../lib/webdriver.mjs';
import { settled } from '../lib/process.mjs';

const display = await acquireDisplay();
after(() => display?.stop());
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

describe('security of the real window', { skip: display ? false : noDisplayReason }, () => {
  let app;
  let home;
  let unlisted;
  let origin;
  const seen = [];

  before(async () => {
    assertRunnable();
    unlisted = createServer((req, res) => {
      seen.push(req.url);
      if (req.url === '/page') {
        res.setHeader('Content-Type', 'text/html; charset=utf-8');
        return res.end('<!doctype html><title>elsewhere</title>');
      }
      res.setHeader('Access-Control-Allow-Origin', '*');
      res.end('window.__unlistedRan = true;');
    });
    await new Promise((r) => unlisted.listen(0, '127.0.0.1', r));
    origin = `http://127.0.0.1:${unlisted.address().port}`;
    home = freshHome('miraq-security-');
    app = await startApp({ display: display.display, home });
  });

  after(async () => {
    await app?.close();
    unlisted?.close();
    home?.remove();
  });

  it('blocks script, image, media, fetch and frame of an unlisted origin; data: and blob: pass', async () => {
    const r = await app.evaluate(
      `async (origin) => {
        const blocked = new Set();
        document.addEventListener('securitypolicyviolation', (e) => blocked.add(e.effectiveDirective || e.violatedDirective));
        const outcome = (el, ok, bad) => new Promise((done) => {
          el.addEventListener(ok, () => done('loaded'), { once: true });
          el.addEventListener(bad, () => done('refused'), { once: true });
          setTimeout(() => done('no answer'), 3000);
        });
        const script = document.createElement('script');
        script.src = origin + '/x.js';
        const scriptDone = outcome(script, 'load', 'error');
        document.head.append(script);
        const img = new Image();
        const imgDone = outcome(img, 'load', 'error');
        img.src = origin + '/x.png';
        const audio = document.createElement('audio');
        const audioDone = outcome(audio, 'loadedmetadata', 'error');
        audio.src = origin + '/x.mp3';
        audio.load();
        const fetched = await fetch(origin + '/x.json').then(() => 'loaded', () => 'refused');
        const frame = document.createElement('iframe');
        frame.src = origin + '/page';
        document.body.append(frame);
        // Allowed sources still work: a data: image and a blob: recording (a short silent WAV).
        const dataImg = new Image();
        const dataDone = outcome(dataImg, 'load', 'error');
        dataImg.src = 'data:image/gif;base64,R0lGODlhAQABAAAAACwAAAAAAQABAAA=';
        const rate = 8000, n = 800, wav = new DataView(new ArrayBuffer(44 + n * 2));
        const text = (o, s) => [...s].forEach((c, i) => wav.setUint8(o + i, c.charCodeAt(0)));
        text(0, 'RIFF'); wav.setUint32(4, 36 + n * 2, true); text(8, 'WAVEfmt ');
        wav.setUint32(16, 16, true); wav.setUint16(20, 1, true); wav.setUint16(22, 1, true);
        wav.setUint32(24, rate, true); wav.setUint32(28, rate * 2, true); wav.setUint16(32, 2, true);
        wav.setUint16(34, 16, true); text(36, 'data'); wav.setUint32(40, n * 2, true);
        const blobAudio = document.createElement('audio');
        const blobDone = outcome(blobAudio, 'loadedmetadata', 'error');
        blobAudio.src = URL.createObjectURL(new Blob([wav.buffer], { type: 'audio/wav' }));
        blobAudio.load();
        const results = {
          script: await scriptDone, img: await imgDone, audio: await audioDone, fetched,
          dataImg: await dataDone, blobAudio: await blobDone,
        };
        await new Promise((r) => setTimeout(r, 300));
        frame.remove();
        return { ...results, ran: window.__unlistedRan === true, blocked: [...blocked].sort() };
      }`,
      [origin],
    );
    assert.equal(r.ok, true, r.error);
    const v = r.value;
    assert.deepEqual(
      { script: v.script, img: v.img, audio: v.audio, fetched: v.fetched, ran: v.ran },
      { script: 'refused', img: 'refused', audio: 'refused', fetched: 'refused', ran: false },
    );
    assert.deepEqual({ dataImg: v.dataImg, blobAudio: v.blobAudio }, { dataImg: 'loaded', blobAudio: 'loaded' });
    for (const d of ['script-src-elem', 'img-src', 'media-src', 'connect-src', 'frame-src']) {
      assert.ok(
        v.blocked.some((b) => b.startsWith(d.split('-')[0])),
        `${d} in ${v.blocked}`,
      );
    }
    assert.deepEqual(seen, [], 'the unlisted server was never asked');
  });

  it('compiles WebAssembly for the verse shaping, and still refuses eval and new Function', async () => {
    const r = await app.evaluate(`async () => {
      const refused = (run) => { try { run(); return 'ran'; } catch (e) { return e.name; } };
      const wasm = await WebAssembly.compile(new Uint8Array([0, 97, 115, 109, 1, 0, 0, 0])).then(() => 'compiled', (e) => e.name);
      return { wasm, eval: refused(() => eval('1')), fn: refused(() => new Function('return 1')) };
    }`);
    assert.deepEqual(r, { ok: true, value: { wasm: 'compiled', eval: 'EvalError', fn: 'EvalError' } });
  });

  it('answers no bridge request without the run key, even from the app page', async () => {
    const r = await app.evaluate(`async () => {
      const ask = (init) => fetch('ipc://localhost/save_app_json', init).then((res) => res.status, (e) => 'error ' + e);
      const body = JSON.stringify({ key: 'probe', content: '1' });
      return {
        noKey: await ask({ method: 'POST', body }),
        wrongKey: await ask({ method: 'POST', body, headers: { 'X-Miraq-Key': 'f'.repeat(64) } }),
        shortKey: await ask({ method: 'POST', body, headers: { 'X-Miraq-Key': 'f' } }),
        get: await ask({ method: 'GET' }),
        viaBridge: await window.miraqNative.invoke('load_app_json', { key: 'probe' }),
      };
    }`);
    assert.deepEqual(r, { ok: true, value: { noKey: 403, wrongKey: 403, shortKey: 403, get: 403, viaBridge: null } });
    assert.equal(existsSync(join(home.dataHome, 'com.miraq.quran', 'probe.json')), false);
  });
});

/** Every file below `dir`, recursively. */
function filesBelow(dir) {
  if (!existsSync(dir)) return [];
  return readdirSync(dir).flatMap((name) => {
    const p = join(dir, name);
    try {
      return statSync(p).isDirectory() ? filesBelow(p) : [p];
    } catch {
      return [];
    }
  });
}

describe('the run key', { skip: display ? false : noDisplayReason }, () => {
  it('is neither printed nor written to any file of the app or its engine', { timeout: 60_000 }, async () => {
    assertRunnable();
    const home = freshHome('miraq-key-');
    let child;
    try {
      child = spawn(appBinary, [], {
        env: {
          ...process.env,
          DISPLAY: display.display,
          GDK_BACKEND: 'x11',
          NO_AT_BRIDGE: '1',
          XDG_DATA_HOME: home.dataHome,
          XDG_CACHE_HOME: join(home.root, 'cache'),
          XDG_CONFIG_HOME: join(home.root, 'config'),
          G_MESSAGES_DEBUG: 'all',
        },
        stdio: ['ignore', 'pipe', 'pipe'],
      });
      let output = '';
      child.stdout.on('data', (d) => (output += d));
      child.stderr.on('data', (d) => (output += d));
      // Started once the page has loaded and saved its first accounts document.
      const accounts = join(home.dataHome, 'com.miraq.quran', 'accounts_v1.json');
      for (let i = 0; i < 300 && !existsSync(accounts); i++) await sleep(50);
      assert.ok(existsSync(accounts), `the app did not start: ${output.slice(-2000)}`);
      await sleep(500);
      child.kill('SIGTERM');
      await new Promise((r) => (child.exitCode !== null ? r() : child.once('exit', r)));
      const hex64 = /(?<![0-9a-f])[0-9a-f]{64}(?![0-9a-f])/;
      assert.doesNotMatch(output, hex64, 'a key-like value in the output');
      // The engine's own processes close their files shortly after the app is gone.
      await settled(home.dataHome);
      for (const file of filesBelow(home.root)) {
        let bytes = '';
        try {
          bytes = readFileSync(file, 'latin1');
        } catch {
          continue; // removed meanwhile
        }
        assert.doesNotMatch(bytes, hex64, `a key-like value in ${file}`);
      }
    } finally {
      if (child?.exitCode === null) child.kill('SIGKILL');
      await settled(home.dataHome).catch(() => {});
      home.remove();
    }
  });
});
