// The native window's costs, each against a baseline in the same run:
// - a bridge round trip (load_app_json) vs a same-page fetch of a small embedded asset;
// - read_offline_audio of 50 MB into an ArrayBuffer vs reading the file alone;
// - process start to first paint of the front end vs the same app serving a one-line page.
import { mkdirSync, readFileSync, writeFileSync, existsSync } from 'node:fs';
import { join } from 'node:path';
import { execFileSync } from 'node:child_process';
import { performance } from 'node:perf_hooks';
import { acquireDisplay, appBinary, freshHome, repoRoot, startApp } from '../tests/e2e/lib/webdriver.mjs';
import { report } from './lib/report.mjs';

const emptyPageBinary = join(repoRoot, 'build/host/miraq-bench-empty-page');
const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
const fmt = (ms) => `${ms.toFixed(3)} ms`;

async function roundTrips(app) {
  const r = await app.evaluate(`async () => {
    const n = 300;
    const time = async (fn) => {
      for (let i = 0; i < 30; i++) await fn();
      const t = performance.now();
      for (let i = 0; i < n; i++) await fn();
      return (performance.now() - t) / n;
    };
    const rounds = { bridge: [], fetch: [] };
    for (let k = 0; k < 3; k++) {
      rounds.bridge.push(await time(() => window.miraqNative.invoke('load_app_json', { key: 'bench_probe' })));
      rounds.fetch.push(await time(() => fetch('/index.html').then((r) => r.arrayBuffer())));
    }
    return rounds;
  }`);
  if (!r.ok) throw new Error(r.error);
  const bridge = median(r.value.bridge);
  const asset = median(r.value.fetch);
  console.log(
    `bridge round trip (load_app_json): ${fmt(bridge)}; same-page fetch of an embedded asset: ${fmt(asset)}; ratio ${(bridge / asset).toFixed(2)}x (target <= 2x)`,
  );
  report({
    name: 'bridge round trip (load_app_json)',
    value: bridge,
    unit: 'ms',
    baseline: { label: 'fetch of an embedded asset', value: asset },
    target: '<= 2x',
    met: bridge / asset <= 2,
  });
}

async function bigAudio(app, file, size) {
  const host = [];
  for (let k = 0; k < 3; k++) {
    const t = performance.now();
    const bytes = readFileSync(file);
    host.push(performance.now() - t);
    if (bytes.length !== size) throw new Error('short read');
  }
  const r = await app.evaluate(
    `async (size) => {
    const times = [];
    for (let k = 0; k < 3; k++) {
      const t = performance.now();
      const buffer = await window.miraqNative.invoke('read_offline_audio', { reciterId: 7, chapterId: 1 });
      times.push(performance.now() - t);
      if (buffer.byteLength !== size) throw 'wrong size ' + buffer.byteLength;
    }
    return times;
  }`,
    [size],
  );
  if (!r.ok) throw new Error(r.error);
  const page = median(r.value);
  const alone = median(host);
  console.log(
    `read_offline_audio 50 MB into an ArrayBuffer: ${fmt(page)}; reading the file alone: ${fmt(alone)}; ratio ${(page / alone).toFixed(1)}x`,
  );
  report({
    name: 'read_offline_audio 50 MB into the page',
    value: page,
    unit: 'ms',
    baseline: { label: 'reading the file alone', value: alone },
    note: 'no target set; the bytes cross two processes',
  });
}

async function firstPaint(display, binary) {
  const times = [];
  for (let k = 0; k < 3; k++) {
    const home = freshHome('miraq-bench-');
    const timing = {};
    const app = await startApp({ display, home, binary, timing });
    try {
      await app.waitFor(`performance.getEntriesByType('paint').length > 0`);
      const paintedAt = await app.execute(
        `const p = performance.getEntriesByType('paint')[0]; return performance.timeOrigin + p.startTime;`,
      );
      times.push(paintedAt - timing.startedAt);
    } finally {
      await app.close();
      home.remove();
    }
  }
  return median(times);
}

const display = await acquireDisplay();
if (!display || !existsSync(appBinary)) {
  console.log('native shell: skipped (needs the built app, WebKitWebDriver and a display)');
  process.exit(0);
}
try {
  execFileSync('cmake', ['--build', join(repoRoot, 'build'), '--target', 'miraq-bench-empty-page'], { stdio: 'ignore' });
  const home = freshHome('miraq-bench-');
  const size = 50 * 1024 * 1024;
  const folder = join(home.dataHome, 'com.miraq.quran/offline/7_1');
  mkdirSync(folder, { recursive: true });
  const audioFile = join(folder, 'audio.mp3');
  writeFileSync(audioFile, Buffer.alloc(size, 0x5a));
  const app = await startApp({ display: display.display, home });
  try {
    await roundTrips(app);
    await bigAudio(app, audioFile, size);
  } finally {
    await app.close();
    home.remove();
  }
  const full = await firstPaint(display.display, appBinary);
  const empty = await firstPaint(display.display, emptyPageBinary);
  console.log(`process start to first paint: front end ${fmt(full)}; one-line page ${fmt(empty)}; ratio ${(full / empty).toFixed(2)}x`);
  report({
    name: 'process start to first paint',
    value: full,
    unit: 'ms',
    baseline: { label: 'one-line page', value: empty },
    note: 'no target set',
  });
} finally {
  await display.stop();
}
