// What the journey suites share: the fake content service on a fixed port, the site built
// against it (build/e2e/site, so build/site keeps the real origins), and screenshots.
import { spawnSync } from 'node:child_process';
import { copyFileSync, existsSync, mkdirSync, readFileSync, statSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { startFakeService } from '../../fake-service/server.mjs';

export const repo = fileURLToPath(new URL('../../../', import.meta.url));
export const artifacts = join(repo, 'test-artifacts');
/**
 * The build against the fake, shared with tools/build-e2e-app.sh (same folders, port and
 * origins): build/e2e/site and the app in build/e2e. The fake's port is compiled in, so it is
 * fixed: MIRAQ_E2E_FAKE_PORT, 47873 unless set.
 */
export const e2eBuild = join(repo, 'build/e2e');
export const e2eSite = join(e2eBuild, 'site');
export const FAKE_PORT = Number(process.env.MIRAQ_E2E_FAKE_PORT ?? 47873);
export const FAKE_ORIGIN = `http://127.0.0.1:${FAKE_PORT}`;

/** Every outside origin of the e2e build points at the fake, web fonts included. */
export const fakeOriginsEnv = {
  MIRAQ_QURAN_API_BASE: `${FAKE_ORIGIN}/api/v4`,
  MIRAQ_WORD_AUDIO_BASE: FAKE_ORIGIN,
  MIRAQ_MUSHAF_FONT_BASE: FAKE_ORIGIN,
  MIRAQ_AUDIO_CDN_DOMAIN: FAKE_ORIGIN,
  MIRAQ_WEB_FONT_CSS_HOST: FAKE_ORIGIN,
  MIRAQ_WEB_FONT_FILE_HOST: FAKE_ORIGIN,
};

const mtime = (p) => (existsSync(p) ? statSync(p).mtimeMs : 0);

/** Why the journeys cannot run (the normal site is missing), else false. */
export function journeySkipReason() {
  if (!existsSync(join(repo, 'build/site/index.html'))) return 'site not built (run ./miraq build)';
  if (!existsSync(join(repo, 'ui/data/quran-full.json.gz'))) return 'built-in data missing';
  return false;
}

/** Builds build/e2e/site against the fake unless it is newer than the normal build. */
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

/** The fake on its fixed port; another run holding the port is waited for, not fought. */
export async function startJourneyFake(options = {}) {
  const end = Date.now() + 180_000;
  for (;;) {
    try {
      return await startFakeService({ port: FAKE_PORT, ...options });
    } catch (error) {
      if (error?.code !== 'EADDRINUSE' || Date.now() > end) throw error;
      await new Promise((r) => setTimeout(r, 1000));
    }
  }
}

export function artifactPath(name) {
  mkdirSync(artifacts, { recursive: true });
  return join(artifacts, `${name}.png`);
}

/** With MIRAQ_UPDATE_SCREENSHOTS=1, a journey's picture also becomes the README's docs/screenshots/<name>.png. */
export function publishScreenshot(artifact, name) {
  if (process.env.MIRAQ_UPDATE_SCREENSHOTS !== '1') return;
  const dir = join(repo, 'docs/screenshots');
  mkdirSync(dir, { recursive: true });
  copyFileSync(artifact, join(dir, `${name}.png`));
}
