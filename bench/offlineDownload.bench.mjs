// A bulk download of 30 chapters in the native window (the Offline tab's button, juz 30 with its
// first 7 chapters already saved) from the fake content service on 127.0.0.1, against curl
// fetching the same 30 audio files one after another in the same run. The app's time runs from
// the click to the final toast and includes each chapter's verses and audio record requests.
import { execFile, spawnSync } from 'node:child_process';
import { promisify } from 'node:util';
import { mkdtempSync, readFileSync, rmSync, statSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { performance } from 'node:perf_hooks';
import { acquireDisplay, freshHome, repoRoot, startApp } from '../tests/e2e/lib/webdriver.mjs';
import { startFakeService } from '../tests/fake-service/server.mjs';
import { report } from './lib/report.mjs';
import { ensureE2eApp, FAKE_PORT } from '../tools/build-e2e-app.mjs';

const run = promisify(execFile);
const rounds = 3;
/** The app built against the fake, once the build below has run. */
let binary;
const step = (text) => process.env.MIRAQ_BENCH_TRACE && console.error(`[offline bench] ${text}`);
const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];

const chapters = JSON.parse(readFileSync(join(repoRoot, 'ui/data/chapters-en.json'), 'utf8'));
const juz30 = chapters.filter((c) => c.pages[1] >= 582).map((c) => c.id);
const presaved = juz30.slice(0, 7);
const timed = juz30.slice(7);

async function audioRecord(fake, chapterId) {
  const r = await fetch(`${fake.url}/chapter_recitations/7/${chapterId}?segments=true`);
  return (await r.json()).audio_file;
}

/** One run of the app: a fresh data folder, 7 chapters saved, then the button pressed. */
async function appRound(display, fake, records) {
  const home = freshHome('miraq-bench-');
  step('starting the app');
  const app = await startApp({ display, home, binary });
  try {
    for (const chapterId of presaved) {
      const audio = records.get(chapterId);
      const saved = await app.evaluate(`async (p) => window.miraqNative.invoke('download_surah_offline', { payload: p })`, [
        {
          reciterId: 7,
          reciterName: 'Reciter 7',
          chapterId,
          surahName: `Surah ${chapterId}`,
          surahArabic: '',
          versesCount: 1,
          versesJson: '[]',
          audioDataJson: JSON.stringify(audio),
          audioUrl: audio.audio_url,
        },
      ]);
      if (!saved.ok) throw new Error(saved.error);
    }
    step('pre-saved');
    // The shell lists the vault when it starts.
    // The old document is marked, so the wait cannot be answered by it before the reload lands.
    await app.execute('window.__beforeReload = true; location.reload();');
    await app.waitFor(`!window.__beforeReload && document.querySelector('.shell-settings')`, { timeoutMs: 20_000 });
    const click = (css) => app.execute(`document.querySelector(${JSON.stringify(css)}).click();`);
    await click('.shell-settings');
    await click('.settings-tab[data-tab="offline"]');
    await app.execute(`[...document.querySelectorAll('.segmented-button')].find((b) => b.textContent === 'Specific Juz').click();`);
    await app.waitFor(`document.querySelectorAll('.settings-tile-value')[1]?.textContent === '7'`);
    await app.execute(`
      const button = document.querySelector('.settings-download');
      window.__bench = {};
      button.addEventListener('click', () => { window.__bench.start = performance.now(); }, { capture: true, once: true });
      new MutationObserver((_, observer) => {
        const text = document.querySelector('.shell-toast')?.textContent ?? '';
        if (text.startsWith('Saved offline: 37') || text.startsWith('Download failed')) {
          window.__bench.end = performance.now();
          window.__bench.text = text;
          observer.disconnect();
        }
      }).observe(document.body, { subtree: true, childList: true, characterData: true });
    `);
    step('downloading');
    await click('.settings-download');
    await app.waitFor('window.__bench.end', { timeoutMs: 120_000 });
    const result = await app.execute('return window.__bench;');
    if (!result.text.startsWith('Saved offline: 37')) throw new Error(`the download failed: ${result.text}`);
    const folder = join(home.dataHome, 'com.miraq.quran/offline');
    const bytes = timed.reduce((sum, id) => sum + statSync(join(folder, `7_${id}/audio.mp3`)).size, 0);
    return { ms: result.end - result.start, bytes };
  } finally {
    await app.close();
    home.remove();
  }
}

// The fake answers from this process, so curl must run without blocking its event loop.
async function curlRound(urls) {
  const dir = mkdtempSync(join(tmpdir(), 'miraq-bench-curl-'));
  try {
    const script = 'i=0; for u in "$@"; do i=$((i+1)); curl -sf -o "$0/$i.mp3" "$u" || exit 1; done';
    const t = performance.now();
    await run('bash', ['-c', script, dir, ...urls]);
    return performance.now() - t;
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
}

const display = await acquireDisplay();
if (!display || spawnSync('sh', ['-c', 'command -v curl && command -v WebKitWebDriver'], { stdio: 'ignore' }).status !== 0) {
  console.log('offline download: skipped (needs a display, curl and WebKitWebDriver)');
  process.exit(0);
}
let fake;
try {
  binary = ensureE2eApp();
  step('built');
  fake = await startFakeService({ port: FAKE_PORT });
  // The fake makes each recitation file on first request; make them all before timing.
  const records = new Map();
  for (const id of juz30) records.set(id, await audioRecord(fake, id));
  for (const id of juz30) await (await fetch(records.get(id).audio_url)).arrayBuffer();
  const urls = timed.map((id) => records.get(id).audio_url);

  const app = [];
  const curl = [];
  let bytes = 0;
  for (let k = 0; k < rounds; k++) {
    const round = await appRound(display.display, fake, records);
    app.push(round.ms);
    bytes = round.bytes;
    curl.push(await curlRound(urls));
  }
  const appMs = median(app);
  const curlMs = median(curl);
  const ratio = appMs / curlMs;
  console.log(
    `bulk download of ${timed.length} chapters (${(bytes / 1024).toFixed(0)} KiB of audio) in the native window: ` +
      `${appMs.toFixed(0)} ms, ${((timed.length * 1000) / appMs).toFixed(1)} chapters/s, ` +
      `${(((bytes / 1024 / 1024) * 1000) / appMs).toFixed(2)} MiB/s; curl for the same files: ${curlMs.toFixed(0)} ms ` +
      `(${(((bytes / 1024 / 1024) * 1000) / curlMs).toFixed(2)} MiB/s); ratio ${ratio.toFixed(2)}x (target <= 1.5x)`,
  );
  report({
    name: 'bulk offline download, 30 chapters (native)',
    value: Math.round(appMs),
    unit: 'ms',
    baseline: { label: 'curl loop, same files', value: Math.round(curlMs), unit: 'ms' },
    ratio,
    target: '<= 1.5x',
    met: ratio <= 1.5,
    note: `${((timed.length * 1000) / appMs).toFixed(1)} chapters/s`,
  });
} finally {
  await fake?.close();
  await display.stop();
}
