// @vitest-environment node
import { spawn } from 'node:child_process';
import { existsSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { describe, expect, it } from 'vitest';
import { fakeOriginsEnv } from '../../tools/build-e2e-app.mjs';
import { defaultDataDir } from './data.mjs';

const repo = fileURLToPath(new URL('../../', import.meta.url));

/** What the fake prints on start, up to the build command, then it is stopped. */
function startMessage() {
  return new Promise((resolve, reject) => {
    const child = spawn(process.execPath, ['tests/fake-service/cli.mjs', '--port', '0'], { cwd: repo });
    let out = '';
    const timer = setTimeout(() => {
      child.kill();
      reject(new Error(`no build command in: ${out}`));
    }, 15_000);
    child.stdout.on('data', (chunk) => {
      out += chunk;
      if (out.includes('./miraq run')) {
        clearTimeout(timer);
        child.kill();
        resolve(out);
      }
    });
    child.on('error', reject);
  });
}

const hasData = existsSync(join(defaultDataDir, 'quran-full.json.gz'));

describe.skipIf(!hasData)('running the app against the fake', () => {
  // With any origin left on the real service, the page's policy blocks it: audio then fails.
  it('prints, and the README lists, every origin variable the app is built with', async () => {
    const names = Object.keys(fakeOriginsEnv);
    expect(names).toHaveLength(6);
    const out = await startMessage();
    const origin = /fake content service: (http:\/\/127\.0\.0\.1:\d+)/.exec(out)?.[1];
    expect(origin).toBeTruthy();
    for (const name of names) expect(out).toMatch(new RegExp(`^  ${name}=${origin}(/api/v4)? \\\\$`, 'm'));

    const readme = readFileSync(`${repo}README.md`, 'utf8');
    const recipe = /To run the app against it[\s\S]*?```sh([\s\S]*?)```/.exec(readme)?.[1] ?? '';
    for (const name of names) expect(recipe).toContain(`${name}=http://127.0.0.1:8787`);
  });
});
