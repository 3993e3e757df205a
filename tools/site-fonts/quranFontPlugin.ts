// Ships a Quran font with the site so that verses render offline, before (or without) the
// web-font service. The file comes from Debian's fonts-hosny-amiri package (SIL Open Font
// Licence), installed by ./miraq; it is copied at build time, never committed.
import { existsSync, readFileSync } from 'node:fs';
import type { Plugin } from 'vite';

export const bundledQuranFonts: Record<string, string> = {
  'fonts/AmiriQuran.ttf': '/usr/share/fonts/opentype/fonts-hosny-amiri/AmiriQuran.ttf',
  'fonts/Amiri-Regular.ttf': '/usr/share/fonts/opentype/fonts-hosny-amiri/Amiri-Regular.ttf',
};

function read(source: string): Buffer {
  if (!existsSync(source)) {
    throw new Error(`Quran font missing: ${source} (install the Debian package fonts-hosny-amiri)`);
  }
  return readFileSync(source);
}

export function quranFonts(): Plugin {
  return {
    name: 'miraq-quran-fonts',
    configureServer(server) {
      server.middlewares.use((req, res, next) => {
        const name = (req.url ?? '').split('?')[0].replace(/^\//, '');
        const source = bundledQuranFonts[name];
        if (!source) return next();
        res.setHeader('Content-Type', 'font/ttf');
        res.end(read(source));
      });
    },
    generateBundle() {
      for (const [fileName, source] of Object.entries(bundledQuranFonts)) {
        this.emitFile({ type: 'asset', fileName, source: read(source) });
      }
    },
  };
}
