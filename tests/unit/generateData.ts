// Runs the data tool once before any test file is loaded, in a plain Node process as the build
// does. It returns at once when the generated files are up to date.
import { execFileSync } from 'node:child_process';
import { fileURLToPath } from 'node:url';

export default function generateData(): void {
  execFileSync(process.execPath, [fileURLToPath(new URL('../../tools/quran-data/build.mjs', import.meta.url))], {
    stdio: ['ignore', 'ignore', 'inherit'],
  });
}
