// Journey 7, the web page only: the site as a web host serves it (tools/serve-web), its
// hosting headers, the service worker's shell cache, a deep link while offline, and a new
// worker version replacing the old shell cache without touching the audio cache.
import { after, before, describe, it } from 'node:test';
/* global navigator, caches, Image, Response */
import assert from 'node:assert/strict';
import { cpSync, existsSync, mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { spawn } from 'node:child_process';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { hasChromium, launchChromium } from '../../lib/chromium.mjs';
import { startWebServer } from '../../../../tools/serve-web/serve.mjs';

const repo = fileURLToPath(new URL('../../../../', import.meta.url));
const builtSite = join(repo, 'build/site');
const artifacts = join(repo, 'test-artifacts');
const skip = !hasChromium ? 'no /usr/bin/chromium' : !existsSync(join(builtSite, 'sw.js')) ? 'site not built' : false;

const shellFiles = [
  '/',
  '/index.html',
  '/manifest.webmanifest',
  '/favicon.svg',
  '/favicon.ico',
  '/apple-touch-icon.png',
  '/data/chapters-en.json',
  '/data/chapters-ar.json',
  '/data/quran-full.json.gz',
];

describe('journey 7: the web page with its service worker', { skip }, () => {
  let dir;
  let site;
  let browser;
  let context;
  let page;

  before(async () => {
    // A copy, so the worker's file can be replaced by a new version later.
    dir = mkdtempSync(join(tmpdir(), 'miraq-web-'));
    cpSync(builtSite, dir, { recursive: true });
    site = await startWebServer({ root: dir, port: 0 });
    browser = await launchChromium();
    context = await browser.newContext({ viewport: { width: 1280, height: 860 } });
    await context.route('**/*', (route) => (new URL(route.request().url()).hostname === '127.0.0.1' ? route.continue() : route.abort()));
    page = await context.newPage();
    mkdirSync(artifacts, { recursive: true });
  });

  after(async () => {
    await context?.close();
    await browser?.close();
    await site?.close();
    if (dir) rmSync(dir, { recursive: true, force: true });
  });

  it('serves the hosting headers and falls back to the entry document for app paths', async () => {
    const security = {
      'x-content-type-options': 'nosniff',
      'referrer-policy': 'strict-origin-when-cross-origin',
      'x-frame-options': 'DENY',
      'permissions-policy': 'camera=(), microphone=(), geolocation=(self)',
    };
    const cases = [
      ['/', 200, null],
      ['/quran', 200, null],
      ['/sw.js', 200, 'public, max-age=0, must-revalidate'],
      ['/manifest.webmanifest', 200, 'public, max-age=86400'],
      ['/robots.txt', 200, null],
      ['/missing.js', 404, null],
    ];
    const html = readFileSync(join(dir, 'index.html'), 'utf8');
    const script = html.match(/src="(\/assets\/[^"]+\.js)"/)[1];
    cases.push([script, 200, 'public, max-age=31536000, immutable']);
    for (const [path, status, cacheControl] of cases) {
      const res = await fetch(site.url + path);
      assert.equal(res.status, status, path);
      for (const [name, value] of Object.entries(security)) assert.equal(res.headers.get(name), value, `${path} ${name}`);
      assert.equal(res.headers.get('cache-control'), cacheControl, path);
      if (path === '/quran') assert.equal(await res.text(), html);
    }
    assert.equal((await fetch(site.url + '/', { method: 'POST' })).status, 405);
  });

  it('is what ./miraq run --web starts: the server prints its address and serves the site', async () => {
    const server = spawn(process.execPath, [join(repo, 'tools/serve-web/serve.mjs'), '--port', '0', '--root', builtSite], {
      stdio: ['ignore', 'pipe', 'inherit'],
    });
    try {
      const url = await new Promise((resolve, reject) => {
        let out = '';
        server.stdout.on('data', (d) => {
          out += d;
          const m = out.match(/Miraq web page: (http:\/\/127\.0\.0\.1:\d+)\//);
          if (m) resolve(m[1]);
        });
        server.once('exit', (code) => reject(new Error(`server ended (${code}): ${out}`)));
      });
      const res = await fetch(`${url}/prayer`);
      assert.equal(res.status, 200);
      assert.match(await res.text(), /<div id="app"><\/div>/);
    } finally {
      server.kill();
    }
  });

  it('registers the worker after load and installs the shell cache in order', async () => {
    await page.goto(`${site.url}/`);
    await page.getByRole('navigation', { name: 'Workspace navigation' }).waitFor();
    const state = await page.evaluate(async () => {
      const reg = await navigator.serviceWorker.ready;
      const cache = await caches.open('miraq-shell-v4');
      const keys = (await cache.keys()).map((r) => new URL(r.url).pathname);
      return { script: new URL(reg.active.scriptURL).pathname, names: await caches.keys(), keys };
    });
    assert.equal(state.script, '/sw.js');
    assert.deepEqual(state.names, ['miraq-shell-v4']);
    assert.deepEqual(state.keys.slice(0, shellFiles.length), shellFiles);
    // The icon the manifest names decodes at its stated size.
    const size = await page.evaluate(async () => {
      const img = new Image();
      img.src = '/apple-touch-icon.png';
      await img.decode();
      return [img.naturalWidth, img.naturalHeight];
    });
    assert.deepEqual(size, [256, 256]);
  });

  it('answers a deep link from the cache while offline', async () => {
    // Online once more under the worker's control: the script and style sheet join the cache.
    await page.reload();
    await page.waitForFunction(() => navigator.serviceWorker.controller !== null);
    await page.getByRole('navigation', { name: 'Workspace navigation' }).waitFor();
    // Only this origin's answers are kept: the content service, audio and fonts never are.
    const origins = await page.evaluate(async () => {
      const keys = await (await caches.open('miraq-shell-v4')).keys();
      return [...new Set(keys.map((r) => new URL(r.url).origin))];
    });
    assert.deepEqual(origins, [site.url]);
    site.offline();
    await context.setOffline(true);
    try {
      await page.goto(`${site.url}/quran`);
      await page.getByRole('navigation', { name: 'Workspace navigation' }).waitFor();
      assert.equal(await page.title(), 'Mirāq — Quran, Audio & Daily Adhkar');
      await page.screenshot({ path: join(artifacts, 'journey7-offline-deep-link.png') });
      // Neither a POST nor another origin is answered from the shell cache.
      const other = await page.evaluate(async () => {
        const tries = [fetch('/index.html', { method: 'POST' }), fetch('http://localhost:9/index.html')];
        return Promise.all(
          tries.map((p) =>
            p.then(
              (r) => `answered ${r.status}`,
              () => 'failed',
            ),
          ),
        );
      });
      assert.deepEqual(other, ['failed', 'failed']);
    } finally {
      await context.setOffline(false);
      site.online();
    }
  });

  it('a new worker version deletes the old shell cache and leaves the audio cache', async () => {
    await page.evaluate(async () => {
      const audio = await caches.open('miraq-audio-v1');
      await audio.put('/audio-probe', new Response('kept'));
      await caches.open('miraq-shell-v3');
    });
    const sw = readFileSync(join(dir, 'sw.js'), 'utf8');
    assert.match(sw, /'miraq-shell-v4'/);
    writeFileSync(join(dir, 'sw.js'), sw.replace("'miraq-shell-v4'", "'miraq-shell-v5'"));
    const names = await page.evaluate(async () => {
      const reg = await navigator.serviceWorker.getRegistration();
      const found = new Promise((done) => reg.addEventListener('updatefound', () => done(reg.installing), { once: true }));
      await reg.update();
      const worker = await found;
      // Activation's clean-up has run once the worker reports "activated".
      await new Promise((done) => {
        if (worker.state === 'activated') done();
        worker.addEventListener('statechange', () => worker.state === 'activated' && done());
      });
      return (await caches.keys()).sort();
    });
    assert.deepEqual(names, ['miraq-audio-v1', 'miraq-shell-v5']);
    const kept = await page.evaluate(async () => (await (await caches.open('miraq-audio-v1')).match('/audio-probe'))?.text());
    assert.equal(kept, 'kept');
  });
});
