// What the journey suites share: the fake content service on a fixed port, the site built
// against it (build/e2e-site, so build/site keeps the real origins), and screenshots.
import { spawnSync } from 'node:child_process';
import { createHash } from 'node:crypto';
import { existsSync, mkdirSync, readFileSync, statSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { startFakeService } from '../../fake-service/server.mjs';

export const repo = fileURLToPath(new URL('../../../', import.meta.url));
export const artifacts = join(repo, 'test-artifacts');
export const e2eSite = join(repo, 'build/e2e-site');
/**
 * The fake's port is compiled into the e2e site, so it is fixed for a checkout: taken from the
 * checkout's path (two checkouts on one machine do not collide), or MIRAQ_E2E_FAKE_PORT.
 */
export const FAKE_PORT =
  Number(process.env.MIRAQ_E2E_FAKE_PORT) ||
  20000 + (createHash('sha256').update(repo).digest().readUInt32BE(0) % 20000);
export const FAKE_ORIGIN = `http://127.0.0.1:${FAKE_PORT}`;

/** Every outside origin of the e2e build points at the fake, web fonts included. */
export const fakeOriginsEnv = {
  MIRAQ_QURAN_API_BASE: `${FAKE_ORIGIN}/api/v4`,
  MIRAQ_WORD_AUDIO_BASE: FAKE_ORIGIN,
  MIRAQ_MUSHAF_FONT_BASE: FAKE_ORIGIN,
  MIRAQ_WEB_FONT_CSS_HOST: FAKE_ORIGIN,
  MIRAQ_WEB_FONT_FILE_HOST: FAKE_ORIGIN,
  // Only the host's page policy reads these two; the fake serves audio from its own origin.
  MIRAQ_AUDIO_CDN_DOMAIN: FAKE_ORIGIN,
  MIRAQ_CONTENT_CDN_DOMAIN: FAKE_ORIGIN,
};

const mtime = (p) => (existsSync(p) ? statSync(p).mtimeMs : 0);

/** Why the journeys cannot run (the normal site is missing), else false. */
export function journeySkipReason() {
  if (!existsSync(join(repo, 'build/site/index.html'))) return 'site not built (run ./miraq build)';
  if (!existsSync(join(repo, 'ui/data/quran-full.json.gz'))) return 'built-in data missing';
  return false;
}

/** Builds build/e2e-site against the fake unless it is newer than the normal build. */
export function ensureE2eSite() {
  const stamp = join(e2eSite, '.fake-origins.json');
  const wanted = JSON.stringify(fakeOriginsEnv);
  const current = existsSync(stamp) ? readFileSync(stamp, 'utf8') : '';
  if (current === wanted && mtime(stamp) > mtime(join(repo, 'build/site/index.html'))) return e2eSite;
  const vite = join(repo, 'node_modules/.bin/vite');
  const r = spawnSync(vite, ['build', '--outDir', e2eSite, '--emptyOutDir', '--logLevel', 'warn'], {
    cwd: repo,
    env: { ...process.env, ...fakeOriginsEnv },
    encoding: 'utf8',
  });
  if (r.status !== 0) throw new Error(`building the e2e site failed:\n${r.stdout}\n${r.stderr}`);
  writeFileSync(stamp, wanted);
  return e2eSite;
}

export function startJourneyFake(options = {}) {
  return startFakeService({ port: FAKE_PORT, ...options });
}

export function artifactPath(name) {
  mkdirSync(artifacts, { recursive: true });
  return join(artifacts, `${name}.png`);
}
