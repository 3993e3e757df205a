// The real main window under Xvfb: identity, size limits, the page's policy, and who may
// reach the command bridge.
import { after, before, describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { createServer } from 'node:http';
import { execFileSync, spawnSync } from 'node:child_process';
import { copyFileSync, mkdirSync, writeFileSync } from 'node:fs';
import { pathToFileURL } from 'node:url';
import { join } from 'node:path';
import { acquireDisplay, assertRunnable, freshHome, noDisplayReason, repoRoot, startApp } from '../lib/webdriver.mjs';

const display = await acquireDisplay();

describe('main window', { skip: display ? false : noDisplayReason }, () => {
  let app;
  let home;
  let foreign;
  let foreignOrigin;

  before(async () => {
    assertRunnable();
    // Another origin: a page that frames the app and tries the bridge with a guessed key.
    foreign = createServer((req, res) => {
      res.setHeader('Content-Type', 'text/html; charset=utf-8');
      res.end(`<!doctype html><iframe id="app" src="miraq://localhost/index.html"></iframe>
<script>
  window.probe = fetch('ipc://localhost/get_data_dir', {
    method: 'POST', headers: { 'X-Miraq-Key': '${'0'.repeat(64)}' }, body: '{}',
  }).then((r) => 'answered ' + r.status, (e) => 'refused: ' + e);
</script>`);
    });
    await new Promise((r) => foreign.listen(0, '127.0.0.1', r));
    foreignOrigin = `http://127.0.0.1:${foreign.address().port}`;
    home = freshHome();
    app = await startApp({ display: display.display, home });
  });

  after(async () => {
    await app?.close();
    foreign?.close();
    home?.remove();
    await display.stop();
  });

  it('opens the entry page at the size of the window table', async () => {
    assert.equal(await app.url(), 'miraq://localhost/index.html');
    const [title, width, height] = await app.execute('return [document.title, innerWidth, innerHeight]');
    assert.equal(title, 'Mir\u0101q \u2014 Quran, Audio & Daily Adhkar');
    assert.deepEqual([width, height], [1280, 840]);
    const file = await app.screenshot('main-window');
    // The README's picture of the real window, refreshed on request.
    if (process.env.MIRAQ_UPDATE_SCREENSHOTS === '1') {
      mkdirSync(join(repoRoot, 'docs/screenshots'), { recursive: true });
      copyFileSync(file, join(repoRoot, 'docs/screenshots/main-window.png'));
    }
  });

  it('gives the page a frozen bridge entry point that exposes no key', async () => {
    const r = await app.evaluate(`async () => {
      const d = Object.getOwnPropertyDescriptor(window, 'miraqNative');
      return {
        frozen: Object.isFrozen(window.miraqNative),
        writable: d.writable, configurable: d.configurable,
        members: Object.keys(window.miraqNative),
        invoke: typeof window.miraqNative.invoke,
        savedAudioUrl: typeof window.miraqNative.savedAudioUrl,
        savedSurahUrl: typeof window.miraqNative.savedSurahUrl,
        keyVisible: /[0-9a-f]{64}/.test(String(window.miraqNative.invoke)) ? 'source' :
          Object.getOwnPropertyNames(window).some((k) => {
            try { return typeof window[k] === 'string' && /^[0-9a-f]{64}$/.test(window[k]); } catch { return false; }
          }) ? 'global' : 'no',
      };
    }`);
    assert.deepEqual(r, {
      ok: true,
      // Beside the commands, the saved-chapter listener's addresses, whose own token is not the bridge key.
      value: {
        frozen: true,
        writable: false,
        configurable: false,
        members: ['invoke', 'savedAudioUrl', 'savedSurahUrl'],
        invoke: 'function',
        savedAudioUrl: 'function',
        savedSurahUrl: 'function',
        keyVisible: 'no',
      },
    });
  });

  it('serves the entry page with a policy that lists the hash of each of its inline scripts', async () => {
    const r = await app.evaluate(`async () => {
      const response = await fetch('/');
      const policy = response.headers.get('Content-Security-Policy');
      const html = await response.text();
      const doc = new DOMParser().parseFromString(html, 'text/html');
      const hashes = [];
      for (const s of doc.querySelectorAll('script:not([src])')) {
        const digest = await crypto.subtle.digest('SHA-256', new TextEncoder().encode(s.textContent));
        hashes.push("'sha256-" + btoa(String.fromCharCode(...new Uint8Array(digest))) + "'");
      }
      return { policy, hashes, type: response.headers.get('Content-Type') };
    }`);
    assert.equal(r.ok, true, r.error);
    assert.equal(r.value.type, 'text/html; charset=utf-8');
    assert.ok(r.value.hashes.length >= 1, 'the entry page has its boot script');
    // Scripts are judged by script-src, which allows nothing else inline and no eval.
    const scriptSrc = r.value.policy
      .split(';')
      .map((d) => d.trim().split(' '))
      .find((d) => d[0] === 'script-src');
    assert.deepEqual(scriptSrc?.slice(0, 3), ['script-src', "'self'", "'wasm-unsafe-eval'"], r.value.policy);
    for (const h of r.value.hashes) assert.ok(scriptSrc.includes(h), `${h} missing from ${r.value.policy}`);
    assert.equal(scriptSrc.length, 3 + r.value.hashes.length, r.value.policy);
  });

  it('refuses an inline script that is not in the hash list, and eval', async () => {
    const r = await app.evaluate(`async () => {
      const blocked = [];
      document.addEventListener('securitypolicyviolation', (e) => blocked.push(e.violatedDirective));
      const s = document.createElement('script');
      s.textContent = 'window.__injected = true';
      document.head.append(s);
      let evaluated = true;
      try { eval('1'); } catch { evaluated = false; }
      await new Promise((r) => setTimeout(r, 100));
      return { ran: window.__injected === true, evaluated, blocked };
    }`);
    assert.equal(r.value.ran, false);
    assert.equal(r.value.evaluated, false);
    assert.ok(r.value.blocked.includes('script-src-elem'), JSON.stringify(r.value.blocked));
  });

  it('cannot be made smaller than 380 by 600', async () => {
    await app.setWindowRect({ width: 200, height: 300 });
    const rect = await app.windowRect();
    const [w, h] = await app.execute('return [innerWidth, innerHeight]');
    assert.ok(rect.width >= 380 && rect.height >= 600, JSON.stringify(rect));
    assert.ok(w >= 380 && h >= 600, `${w}x${h}`);
    await app.setWindowRect({ width: 1280, height: 840 });
  });

  const hasX11Utils = spawnSync('sh', ['-c', 'command -v xprop && command -v xwininfo']).status === 0;
  it(
    'tells the window manager its minimum size, title, class and icon',
    { skip: hasX11Utils ? false : 'needs xprop and xwininfo (x11-utils)' },
    () => {
      const tree = execFileSync('xwininfo', ['-root', '-tree', '-display', display.display], { encoding: 'utf8' });
      const line = tree.split('\n').find((l) => l.includes('"Miraq \u2014 Quran, Audio & Adhkar"'));
      assert.ok(line, tree);
      const id = line.trim().split(/\s+/)[0];
      // The window keeps its own title whatever the page calls itself.
      const props = execFileSync(
        'xprop',
        ['-display', display.display, '-id', id, 'WM_CLASS', 'WM_NORMAL_HINTS', '_NET_WM_NAME', '_NET_WM_ICON'],
        {
          encoding: 'utf8',
        },
      );
      assert.match(props, /_NET_WM_NAME\(UTF8_STRING\) = "Miraq \u2014 Quran, Audio & Adhkar"/);
      assert.match(props, /WM_CLASS\(STRING\) = "com\.miraq\.quran"/);
      assert.match(props, /program specified minimum size: 380 by 600/);
      // The icon comes from the site's own touch icon or favicon.
      assert.match(props, /_NET_WM_ICON\(CARDINAL\) =/);
    },
  );

  it('does not let a local file replace the app (as a dropped file would)', async () => {
    const file = join(home.root, 'dropped.html');
    writeFileSync(file, '<!doctype html><p>dropped</p>');
    // The refused load never finishes, so the driver's wait is cut short.
    await app.setTimeouts({ pageLoad: 1500 });
    try {
      await app.navigate(pathToFileURL(file).href).catch(() => {});
    } finally {
      await app.setTimeouts({ pageLoad: 300_000 });
    }
    assert.equal(await app.url(), 'miraq://localhost/index.html');
    assert.equal(await app.execute('return typeof window.miraqNative'), 'object');
  });

  it('keeps the bridge from a page of another origin and from frames', async () => {
    await app.navigate(`${foreignOrigin}/`);
    const top = await app.evaluate('async () => [typeof window.miraqNative, await window.probe]');
    assert.equal(top.value[0], 'undefined');
    assert.match(top.value[1], /^refused: /);
    await app.switchToFrame(await app.findElement('#app'));
    await app.waitFor(`document.readyState === 'complete'`);
    const framed = await app.execute('return [location.origin, typeof window.miraqNative]');
    assert.deepEqual(framed, ['miraq://localhost', 'undefined']);
    await app.switchToFrame(null);
    await app.navigate('miraq://localhost/');
    const back = await app.evaluate('async () => typeof (await window.miraqNative.invoke("get_data_dir"))');
    assert.deepEqual(back, { ok: true, value: 'string' });
  });
});
