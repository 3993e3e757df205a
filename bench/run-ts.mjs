// Bundles each TypeScript benchmark for Node with Vite and runs it in a fresh
// process, so one benchmark's warm-up never helps the next.
import { build } from 'vite';
import { spawnSync } from 'node:child_process';
import { basename, resolve } from 'node:path';

const root = resolve(new URL('..', import.meta.url).pathname);
const outDir = resolve(root, 'build/bench');
let failed = false;
for (const entry of process.argv.slice(2)) {
  const name = basename(entry, '.ts');
  await build({
    configFile: false,
    root,
    logLevel: 'warn',
    define: { __MIRAQ_ORIGINS__: '{}' },
    build: {
      ssr: resolve(root, entry),
      outDir,
      emptyOutDir: false,
      target: 'node20',
      minify: false,
      rollupOptions: { output: { entryFileNames: `${name}.mjs` } },
    },
  });
  const r = spawnSync(process.execPath, [resolve(outDir, `${name}.mjs`)], { stdio: 'inherit' });
  if (r.status !== 0) failed = true;
}
process.exit(failed ? 1 : 0);
