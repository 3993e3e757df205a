// The entry document's boot script, in a real Chromium: the stored appearance is on the page
// before the style sheet (and so the app) has arrived.
import { after, before, describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { existsSync } from 'node:fs';
import { hasChromium, launchChromium } from '../lib/chromium.mjs';
import { startStaticServer } from '../lib/static-server.mjs';

const siteRoot = new URL('../../../build/site/', import.meta.url).pathname;
const skip = !hasChromium ? 'no /usr/bin/chromium' : !existsSync(`${siteRoot}index.html`) ? 'site not built' : false;

describe('boot script', { skip }, () => {
  let site;
  let browser;
  // Style sheet requests wait here while `release` is set, so the test can look at the page first.
  let release = null;
  let cssRequested = () => {};

  before(async () => {
    site = await startStaticServer({
      root: siteRoot,
      beforeServe: async (pathname) => {
        if (pathname.endsWith('.css') && release) {
          cssRequested();
          await release;
        }
      },
    });
    browser = await launchChromium();
  });

  after(async () => {
    await browser?.close();
    await site?.close();
  });

  async function bootWith(stored) {
    // The system prefers light, so a dark page can only come from what was stored.
    const context = await browser.newContext({ colorScheme: 'light' });
    // Without the app's script nothing but the boot script and the style sheet touch the page;
    // the app would otherwise apply its own first-start appearance after loading.
    await context.route('**/*.js', (route) => route.abort());
    const page = await context.newPage();
    // Write the stored values from a page of the same origin that runs no app script, so that no
    // app of an earlier load can overwrite them on its way up.
    await page.goto(`${site.url}/data/chapters-en.json`);
    await page.evaluate((entries) => {
      window.localStorage.clear();
      for (const [k, v] of Object.entries(entries)) window.localStorage.setItem(k, v);
    }, stored);

    let open;
    release = new Promise((resolve) => (open = resolve));
    const requested = new Promise((resolve) => (cssRequested = resolve));
    const loaded = page.goto(`${site.url}/`, { waitUntil: 'load' });
    await requested;
    const early = await page.evaluate(() => {
      const probe = document.createElement('div');
      probe.style.color = 'CanvasText';
      document.documentElement.appendChild(probe);
      const canvasText = window.getComputedStyle(probe).color;
      probe.remove();
      const root = document.documentElement;
      return {
        dir: root.dir,
        lang: root.lang,
        palette: root.dataset.palette,
        accent: root.dataset.accent,
        scheme: document.querySelector('meta[name="color-scheme"]')?.getAttribute('content'),
        canvasText,
        sheets: document.styleSheets.length,
      };
    });
    open();
    release = null;
    await loaded;
    const late = await page.evaluate(() => window.getComputedStyle(document.body).backgroundColor);
    await context.close();
    return { early, late };
  }

  it('applies Arabic, dark and oled before the style sheet loads', async () => {
    const { early, late } = await bootWith({
      'miraq-color-scheme': 'dark',
      'miraq-palette': 'oled',
      'miraq-accent': 'gold',
      'miraq-ui-lang': 'ar',
    });
    assert.deepEqual(
      { ...early, canvasText: undefined },
      { dir: 'rtl', lang: 'ar', palette: 'oled', accent: 'gold', scheme: 'dark', canvasText: undefined, sheets: 0 },
    );
    // CanvasText is light only under a dark colour scheme.
    assert.equal(early.canvasText, 'rgb(255, 255, 255)');
    // The engine reports the colour as written (oklch) or as rgb; either way it is near black.
    const oklch = /^oklch\(([\d.]+)/.exec(late);
    const nearBlack = oklch
      ? Number(oklch[1]) < 0.12
      : late
          .match(/\d+(\.\d+)?/g)
          .slice(0, 3)
          .map(Number)
          .reduce((a, c) => a + c, 0) < 40;
    assert.ok(nearBlack, `OLED night background expected, got ${late}`);
  });

  it('keeps the written defaults on a first start and ignores an unknown colour scheme', async () => {
    const { early } = await bootWith({ 'miraq-color-scheme': 'sepia' });
    assert.deepEqual(
      { dir: early.dir, lang: early.lang, palette: early.palette, accent: early.accent, scheme: early.scheme },
      { dir: 'ltr', lang: 'en', palette: 'alabaster', accent: 'emerald', scheme: 'light dark' },
    );
    assert.equal(early.canvasText, 'rgb(0, 0, 0)');
  });
});
