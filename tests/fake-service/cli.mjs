#!/usr/bin/env node
// Runs the fake content service until interrupted:
//   node tests/fake-service/cli.mjs [--port N] [--data-dir DIR] [--per-page-limit N]
import { parseArgs } from 'node:util';
import { startFakeService } from './server.mjs';

/** The build variables that point every outside origin of the app at the fake. */
function originsFor(fake) {
  return {
    MIRAQ_QURAN_API_BASE: fake.url,
    MIRAQ_WORD_AUDIO_BASE: fake.origin,
    MIRAQ_MUSHAF_FONT_BASE: fake.origin,
    MIRAQ_AUDIO_CDN_DOMAIN: fake.origin,
    MIRAQ_WEB_FONT_CSS_HOST: fake.origin,
    MIRAQ_WEB_FONT_FILE_HOST: fake.origin,
  };
}

const { values } = parseArgs({
  options: {
    port: { type: 'string', default: '8787' },
    'data-dir': { type: 'string' },
    'per-page-limit': { type: 'string' },
  },
});
const port = Number(values.port);
if (!Number.isInteger(port) || port < 0 || port > 65535) {
  console.error(`invalid --port: ${values.port}`);
  process.exit(2);
}
try {
  const fake = await startFakeService({
    port,
    dataDir: values['data-dir'],
    perPageLimit: values['per-page-limit'] ? Number(values['per-page-limit']) : undefined,
  });
  console.log(`fake content service: ${fake.url}`);
  // Every outside origin, audio and fonts included: the page's policy otherwise keeps the real
  // audio domain and playback fails.
  console.log(`build against it with:`);
  for (const [name, value] of Object.entries(originsFor(fake))) console.log(`  ${name}=${value} \\`);
  console.log(`  ./miraq run`);
  const stop = async () => {
    await fake.close();
    process.exit(0);
  };
  process.on('SIGINT', stop);
  process.on('SIGTERM', stop);
} catch (error) {
  console.error(error instanceof Error ? error.message : String(error));
  process.exit(1);
}
