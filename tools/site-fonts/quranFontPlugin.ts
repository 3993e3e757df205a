// Ships the Arabic fonts the settings offer with the site, so that verses render offline, before
// (or without) the web-font service. Amiri Quran and Amiri come from Debian's fonts-hosny-amiri
// package, installed by ./miraq; Scheherazade New, Noto Naskh Arabic and Noto Nastaliq Urdu from
// their npm font packages (Debian 12 has no Scheherazade New, and its Noto builds are older).
// All are under the SIL Open Font Licence; they are copied at build time, never committed.
// The page shapes verse text itself in the window, and HarfBuzz reads TrueType only: each WOFF2
// font the verses use also ships decompressed, as the same font in a .ttf.
import { existsSync, readFileSync } from 'node:fs';
import { fileURLToPath } from 'node:url';
import wawoff2 from 'wawoff2';
import type { Plugin } from 'vite';

const debianAmiri = '/usr/share/fonts/opentype/fonts-hosny-amiri';
const npmFont = (pkg: string, file: string) =>
  fileURLToPath(new URL(`../../node_modules/@fontsource/${pkg}/files/${file}`, import.meta.url));

export const bundledQuranFonts: Record<string, string> = {
  'fonts/AmiriQuran.ttf': `${debianAmiri}/AmiriQuran.ttf`,
  'fonts/Amiri-Regular.ttf': `${debianAmiri}/Amiri-Regular.ttf`,
  'fonts/ScheherazadeNew-Regular.woff2': npmFont('scheherazade-new', 'scheherazade-new-arabic-400-normal.woff2'),
  'fonts/ScheherazadeNew-Bold.woff2': npmFont('scheherazade-new', 'scheherazade-new-arabic-700-normal.woff2'),
  'fonts/NotoNaskhArabic-Regular.woff2': npmFont('noto-naskh-arabic', 'noto-naskh-arabic-arabic-400-normal.woff2'),
  'fonts/NotoNaskhArabic-Bold.woff2': npmFont('noto-naskh-arabic', 'noto-naskh-arabic-arabic-700-normal.woff2'),
  'fonts/NotoNastaliqUrdu-Regular.woff2': npmFont('noto-nastaliq-urdu', 'noto-nastaliq-urdu-arabic-400-normal.woff2'),
  'fonts/NotoNastaliqUrdu-Bold.woff2': npmFont('noto-nastaliq-urdu', 'noto-nastaliq-urdu-arabic-700-normal.woff2'),
};

/** Shaping copies: served name → the WOFF2 asset they are decompressed from. */
export const shapingFontCopies: Record<string, string> = {
  'fonts/ScheherazadeNew-Regular.ttf': 'fonts/ScheherazadeNew-Regular.woff2',
  'fonts/NotoNaskhArabic-Regular.ttf': 'fonts/NotoNaskhArabic-Regular.woff2',
  'fonts/NotoNastaliqUrdu-Regular.ttf': 'fonts/NotoNastaliqUrdu-Regular.woff2',
};

function read(source: string): Buffer {
  if (!existsSync(source)) {
    throw new Error(`Quran font missing: ${source} (./miraq installs fonts-hosny-amiri and the npm packages)`);
  }
  return readFileSync(source);
}

const typeOf = (name: string) => (name.endsWith('.woff2') ? 'font/woff2' : 'font/ttf');

async function fontFile(name: string): Promise<Buffer | null> {
  const source = bundledQuranFonts[name];
  if (source) return read(source);
  const compressed = shapingFontCopies[name];
  if (!compressed) return null;
  return Buffer.from(await wawoff2.decompress(read(bundledQuranFonts[compressed])));
}

export function quranFonts(): Plugin {
  return {
    name: 'miraq-quran-fonts',
    configureServer(server) {
      server.middlewares.use((req, res, next) => {
        const name = (req.url ?? '').split('?')[0].replace(/^\//, '');
        fontFile(name).then((file) => {
          if (!file) return next();
          res.setHeader('Content-Type', typeOf(name));
          res.end(file);
        }, next);
      });
    },
    async generateBundle() {
      for (const fileName of [...Object.keys(bundledQuranFonts), ...Object.keys(shapingFontCopies)]) {
        const source = await fontFile(fileName);
        if (source) this.emitFile({ type: 'asset', fileName, source });
      }
    },
  };
}
