// Runs every end-to-end suite (tests/e2e/**/*.e2e.mjs) one after another with node's test runner.
import { readdirSync, statSync } from 'node:fs';
import { join } from 'node:path';
import { spawnSync } from 'node:child_process';

const root = new URL('.', import.meta.url).pathname;
const found = [];
(function walk(dir) {
  for (const name of readdirSync(dir)) {
    const p = join(dir, name);
    if (statSync(p).isDirectory()) walk(p);
    else if (name.endsWith('.e2e.mjs')) found.push(p);
  }
})(root);
found.sort();
if (found.length === 0) {
  console.log('no end-to-end suites yet');
  process.exit(0);
}
// A test that hangs (a window that never answers) fails after 15 minutes instead of holding
// the whole run.
const r = spawnSync(process.execPath, ['--test', '--test-concurrency=1', '--test-timeout=900000', ...found], {
  stdio: 'inherit',
});
process.exit(r.status ?? 1);
