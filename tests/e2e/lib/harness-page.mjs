// Builds a test-only Preact page (a harness that mounts views the way the shell would) with Vite,
// outside the shipped site. `origins` becomes the build's service origins.
export async function buildHarnessPage({ root, outDir, base, origins = {} }) {
  const { build } = await import('vite');
  const { default: preact } = await import('@preact/preset-vite');
  await build({
    configFile: false,
    root,
    ...(base === undefined ? {} : { base }),
    logLevel: 'warn',
    plugins: [preact()],
    define: { __MIRAQ_ORIGINS__: JSON.stringify(origins) },
    build: { outDir, emptyOutDir: true, target: 'es2022' },
  });
}
