import { describe, expect, it } from 'vitest';
import { readFileSync } from 'node:fs';
import { brandIconSvg } from '../../ui/controls/brandMark';
import { deploymentFiles, fillEntryDocument } from './webDeployPlugin';
import { icoFromPngs } from './icons';
import origins from '../../config/origins.json';

const entrySource = readFileSync('ui/index.html', 'utf8');

function pngSize(png: Buffer): [number, number] {
  expect(png.subarray(1, 4).toString('latin1')).toBe('PNG');
  return [png.readUInt32BE(16), png.readUInt32BE(20)];
}

describe('entry document', () => {
  const html = fillEntryDocument(entrySource, {
    ...origins,
    webFontCssHost: 'fonts.example.test',
    webFontFileHost: 'http://127.0.0.1:9/files',
  });
  const doc = new DOMParser().parseFromString(html, 'text/html');
  const head = doc.head;
  const meta = (name: string) => [...head.querySelectorAll(`meta[name="${name}"]`)].map((m) => m.getAttribute('content'));

  it('carries the root defaults, title, description and web-app hints', () => {
    const root = doc.documentElement;
    expect([root.lang, root.dir, root.dataset.palette, root.dataset.accent]).toEqual(['en', 'ltr', 'alabaster', 'emerald']);
    expect(doc.title).toBe('Mirāq — Quran, Audio & Daily Adhkar');
    expect(meta('description')).toEqual([
      'Fast, offline-first Mushaf reader, synced audio recitations, Adhkar, Tasbih, and accurate prayer reminders across Windows and the web.',
    ]);
    expect(meta('color-scheme')).toEqual(['light dark']);
    const themes = [...head.querySelectorAll('meta[name="theme-color"]')].map((m) => [m.getAttribute('content'), m.getAttribute('media')]);
    expect(themes).toEqual([
      ['#f6f3ec', '(prefers-color-scheme: light)'],
      ['#0d1110', '(prefers-color-scheme: dark)'],
    ]);
    expect(meta('apple-mobile-web-app-capable')).toEqual(['yes']);
    expect(meta('apple-mobile-web-app-title')).toEqual(['Mirāq']);
    expect(meta('apple-mobile-web-app-status-bar-style')).toEqual(['black-translucent']);
  });

  it('links the manifest, the three icons and the font origins from the build settings', () => {
    const links = [...head.querySelectorAll(':scope > link')].map((l) => [l.getAttribute('rel'), l.getAttribute('href')]);
    expect(links).toEqual([
      ['manifest', '/manifest.webmanifest'],
      ['apple-touch-icon', '/apple-touch-icon.png'],
      ['icon', '/favicon.svg'],
      ['alternate icon', '/favicon.ico'],
      ['preconnect', 'https://fonts.example.test'],
      ['preconnect', 'http://127.0.0.1:9'],
    ]);
    const fonts = head.querySelector('noscript link[rel="stylesheet"]')!.getAttribute('href');
    expect(fonts).toMatch(/^https:\/\/fonts\.example\.test\/css2\?family=Amiri\+Quran&family=Noto\+Naskh\+Arabic:.*&display=swap$/);
    expect(html).not.toMatch(/%MIRAQ_/);
  });

  it('runs the boot script before the module script, with one empty mount', () => {
    const scripts = [...head.querySelectorAll('script')];
    expect(scripts.map((s) => s.getAttribute('type'))).toEqual([null, 'module']);
    expect(scripts[0].textContent).toContain('miraq-ui-lang');
    const mounts = doc.body.querySelectorAll('#app');
    expect(mounts).toHaveLength(1);
    expect(doc.body.children).toHaveLength(1);
    expect(mounts[0].childNodes).toHaveLength(0);
  });
});

describe('deployment files', () => {
  const files = deploymentFiles('ui');

  it('has every manifest member', () => {
    expect(JSON.parse(String(files['manifest.webmanifest']))).toEqual({
      name: 'Mirāq — Quran, Audio & Daily Adhkar',
      short_name: 'Mirāq',
      description: 'Fast, offline-capable Mushaf reader, gapless audio recitation, Adhkar, Tasbih, and prayer reminders.',
      start_url: '/',
      scope: '/',
      display: 'standalone',
      orientation: 'any',
      background_color: '#f6f3ec',
      theme_color: '#116953',
      icons: [
        { src: '/favicon.svg', sizes: 'any', type: 'image/svg+xml', purpose: 'any' },
        { src: '/apple-touch-icon.png', sizes: '256x256', type: 'image/png', purpose: 'any maskable' },
      ],
    });
  });

  it('renders the bitmap icons from the brand mark, the same bytes every build', () => {
    expect(files['favicon.svg']).toBe(brandIconSvg());
    const svg = new DOMParser().parseFromString(brandIconSvg(), 'image/svg+xml');
    expect(svg.querySelectorAll('g rect')).toHaveLength(2);
    expect(svg.querySelectorAll('g circle')).toHaveLength(1);
    const png = files['apple-touch-icon.png'] as Buffer;
    expect(pngSize(png)).toEqual([256, 256]);
    expect(deploymentFiles('ui')['apple-touch-icon.png']).toEqual(png);
  });

  it('packs one PNG image per size into the ICO file, 256 written as 0', () => {
    const ico = files['favicon.ico'] as Buffer;
    expect([ico.readUInt16LE(0), ico.readUInt16LE(2), ico.readUInt16LE(4)]).toEqual([0, 1, 4]);
    const sizes = [];
    for (let i = 0; i < 4; i++) {
      const e = 6 + 16 * i;
      const [w, h, length, offset] = [ico[e], ico[e + 1], ico.readUInt32LE(e + 8), ico.readUInt32LE(e + 12)];
      const image = ico.subarray(offset, offset + length);
      expect(pngSize(image)).toEqual([w || 256, h || 256]);
      sizes.push(w || 256);
    }
    expect(sizes).toEqual([16, 32, 48, 256]);
    expect(() => icoFromPngs([{ size: 300, png: Buffer.alloc(0) }])).toThrow(/out of range/);
  });

  it('lets every crawler read every path', () => {
    expect(String(files['robots.txt'])).toBe('User-agent: *\nAllow: /\n');
  });
});
