#!/usr/bin/env node
// The app built against the local fake content service, in build/e2e (site and host), so the
// normal build in build/ keeps the real service origins. The fake's port is compiled in, so it is
// fixed: MIRAQ_E2E_FAKE_PORT, 47873 unless set. Every suite, the benchmarks and ./miraq test build
// through here: the site is rebuilt only when the normal build is newer or the port changed.
//   node tools/build-e2e-app.mjs   builds the site (always) and the app
import { spawnSync } from 'node:child_process';
import { existsSync, readFileSync, statSync, writeFileSync } from 'node:fs';
import { join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';

export const repo = fileURLToPath(new URL('../', import.meta.url));
export const e2eBuild = join(repo, 'build/e2e');
export const e2eSite = join(e2eBuild, 'site');
export const e2eBinary = join(e2eBuild, 'host/miraq-app');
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

const stamp = join(e2eSite, '.fake-origins.json');
const env = () => ({ ...process.env, ...fakeOriginsEnv });
const mtime = (p) => (existsSync(p) ? statSync(p).mtimeMs : 0);

function run(command, args, what) {
  const r = spawnSync(command, args, { cwd: repo, env: env(), encoding: 'utf8' });
  if (r.status !== 0) throw new Error(`${what} failed:\n${r.stdout}\n${r.stderr}`);
}

function siteIsCurrent() {
  const current = existsSync(stamp) ? readFileSync(stamp, 'utf8') : '';
  return current === JSON.stringify(fakeOriginsEnv) && mtime(stamp) > mtime(join(repo, 'build/site/index.html'));
}

/** Builds the site unless it is newer than the normal build and made for the same port; answers whether it built. */
function buildSite(force) {
  if (!force && siteIsCurrent()) return false;
  const vite = join(repo, 'node_modules/.bin/vite');
  run(vite, ['build', '--outDir', e2eSite, '--emptyOutDir', '--logLevel', 'warn'], 'building the e2e site');
  writeFileSync(stamp, JSON.stringify(fakeOriginsEnv));
  return true;
}

/** build/e2e/site, built against the fake when it is missing or older than the normal build. */
export function ensureE2eSite({ force = false } = {}) {
  buildSite(force);
  return e2eSite;
}

/** The site, then the app packing it; ninja makes the host step a no-op when nothing changed. */
export function ensureE2eApp({ force = false } = {}) {
  const built = buildSite(force);
  // The host takes the origins at configure time, so a new site (perhaps for a new port) reconfigures.
  if (built || !existsSync(join(e2eBuild, 'build.ninja'))) {
    const configure = ['-S', '.', '-B', e2eBuild, '-G', 'Ninja', '-DCMAKE_BUILD_TYPE=RelWithDebInfo', `-DMIRAQ_SITE_DIR=${e2eSite}`];
    run('cmake', configure, 'configuring the e2e app');
  }
  run('cmake', ['--build', e2eBuild, '--target', 'miraq-app'], 'building the e2e app');
  return e2eBinary;
}

if (process.argv[1] && fileURLToPath(import.meta.url) === resolve(process.argv[1])) {
  run(process.execPath, ['tools/quran-data/build.mjs'], 'building the built-in data');
  ensureE2eApp({ force: true });
}
