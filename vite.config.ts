import { defineConfig } from 'vitest/config';
import preact from '@preact/preset-vite';
import { origins } from './config/origins';
import { builtInData } from './tools/quran-data/builtInDataPlugin.ts';
import { quranFonts } from './tools/site-fonts/quranFontPlugin.ts';
import { webDeployment } from './tools/site-web/webDeployPlugin.ts';

// The built site goes to build/site, where the host's asset packer reads it.
export default defineConfig({
  root: 'ui',
  publicDir: 'public',
  plugins: [preact(), builtInData('ui/data'), quranFonts(), webDeployment('ui', origins())],
  define: {
    __MIRAQ_ORIGINS__: JSON.stringify(origins()),
  },
  build: {
    outDir: '../build/site',
    emptyOutDir: true,
    target: 'es2022',
    // Both engines draw oklch and light-dark(); keep them rather than hex fallbacks.
    cssTarget: ['chrome123', 'safari17.5'],
    assetsInlineLimit: 0,
  },
  test: {
    root: '.',
    include: [
      'ui/**/*.test.{ts,tsx}',
      'tools/**/*.test.{ts,mjs}',
      'host/tests/**/*.test.mjs',
      'tests/fake-service/**/*.test.mjs',
      'tests/unit/**/*.test.{ts,mjs}',
    ],
    environment: 'happy-dom',
    passWithNoTests: true,
    // The front end imports a module the data tool writes; a fresh clone has none yet.
    globalSetup: ['tests/unit/generateData.ts'],
    setupFiles: ['tests/unit/setup.ts'],
    // CI runs every suite on two shared cores; slow is not failed.
    testTimeout: 20_000,
  },
});
