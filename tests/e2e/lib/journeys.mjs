// What the journey suites share: the fake content service on a fixed port, the site built
// against it (build/e2e/site, so build/site keeps the real origins), and screenshots.
import { copyFileSync, existsSync, mkdirSync } from 'node:fs';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { startFakeService } from '../../fake-service/server.mjs';
import { FAKE_PORT } from '../../../tools/build-e2e-app.mjs';

export const repo = fileURLToPath(new URL('../../../', import.meta.url));
export const artifacts = join(repo, 'test-artifacts');
// The build against the fake (build/e2e, its site and app), made once and shared with
// tools/build-e2e-app.sh and every other suite.
export { ensureE2eApp, ensureE2eSite } from '../../../tools/build-e2e-app.mjs';

/** Why the journeys cannot run (the normal site is missing), else false. */
export function journeySkipReason() {
  if (!existsSync(join(repo, 'build/site/index.html'))) return 'site not built (run ./miraq build)';
  if (!existsSync(join(repo, 'ui/data/quran-full.json.gz'))) return 'built-in data missing';
  return false;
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
