// The files of the web deployment: the service worker, manifest, robots and hosting headers
// (kept at the root of ui/), and the icons rendered from the brand mark. The entry document's
// font origins are build settings, filled in here.
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import type { Plugin } from 'vite';
import { brandIconSvg } from '../../ui/controls/brandMark.ts';
import { webFontHref } from '../../ui/shell/useWebFontLink.ts';
import type { Origins } from '../../config/origins.ts';
import { icoFromPngs, renderPng } from './icons.ts';

const copied = ['sw.js', 'manifest.webmanifest', 'robots.txt', '_headers'];

const withScheme = (host: string) => (host.includes('://') ? host : `https://${host}`);

/** Every generated file by its site path; the bitmaps are rendered once per build. */
export function deploymentFiles(uiDir: string): Record<string, string | Buffer> {
  const svg = brandIconSvg();
  const files: Record<string, string | Buffer> = { 'favicon.svg': svg };
  for (const name of copied) files[name] = readFileSync(join(uiDir, name));
  files['apple-touch-icon.png'] = renderPng(svg, 256);
  files['favicon.ico'] = icoFromPngs([16, 32, 48, 256].map((size) => ({ size, png: renderPng(svg, size) })));
  return files;
}

export function fillEntryDocument(html: string, origins: Origins): string {
  const values: Record<string, string> = {
    MIRAQ_FONT_CSS_ORIGIN: new URL(withScheme(origins.webFontCssHost)).origin,
    MIRAQ_FONT_FILE_ORIGIN: new URL(withScheme(origins.webFontFileHost)).origin,
    MIRAQ_FONT_CSS_HREF: webFontHref(origins.webFontCssHost).replace(/&/g, '&amp;'),
  };
  return html.replace(/%(MIRAQ_[A-Z_]+)%/g, (all, name: string) => values[name] ?? all);
}

const contentTypes: Record<string, string> = {
  'sw.js': 'text/javascript; charset=utf-8',
  'manifest.webmanifest': 'application/manifest+json',
  'robots.txt': 'text/plain; charset=utf-8',
  _headers: 'text/plain; charset=utf-8',
  'favicon.svg': 'image/svg+xml',
  'apple-touch-icon.png': 'image/png',
  'favicon.ico': 'image/x-icon',
};

export function webDeployment(uiDir: string, origins: Origins): Plugin {
  let files: Record<string, string | Buffer> | null = null;
  const all = () => (files ??= deploymentFiles(uiDir));
  return {
    name: 'miraq-web-deployment',
    transformIndexHtml: { order: 'pre', handler: (html) => fillEntryDocument(html, origins) },
    configureServer(server) {
      server.middlewares.use((req, res, next) => {
        const name = (req.url ?? '').split('?')[0].replace(/^\//, '');
        if (!(name in contentTypes)) return next();
        res.setHeader('Content-Type', contentTypes[name]);
        res.end(all()[name]);
      });
    },
    generateBundle() {
      for (const [fileName, source] of Object.entries(all())) this.emitFile({ type: 'asset', fileName, source });
    },
  };
}
