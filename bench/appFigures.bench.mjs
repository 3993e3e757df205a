// Figures of the running app, each against a baseline in the same run:
// - the host process's resident memory at rest, and its growth while read_offline_audio answers
//   a 50 MB file (target: growth under 3x the file);
// - get_offline_surah of chapter 2 with every word into the page, from the saved-chapter listener
//   as the page reads it and through the bridge, against the page parsing the same texts itself;
// - process start to the reader's first verse row, against start to first paint of a one-line page;
// - pressing play on a saved 100 MB recitation to its first sound, against the same for a 1 MB one
//   (the stream, the old bridge read and a MediaSource), and the memory it takes while it plays;
// - the resident memory of all the app's processes (host and the engine's helpers) with chapter 2
//   open and drawn, against the same app serving a one-line page.
// (Bulk download against curl is bench/offlineDownload.bench.mjs's.)
import { execFileSync } from 'node:child_process';
import { mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync, existsSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { gunzipSync } from 'node:zlib';
import { acquireDisplay, appBinary, freshHome, repoRoot, startApp } from '../tests/e2e/lib/webdriver.mjs';
import { appPid, memoryOf, processesOn } from '../tests/e2e/lib/process.mjs';
import { report } from './lib/report.mjs';

const MB = 1024 * 1024;
const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

/** A bundle folder written as the host writes one. */
function plantBundle(dataHome, chapterId, versesJson, audioDataJson, audio) {
  const dir = join(dataHome, 'com.miraq.quran/offline', `7_${chapterId}`);
  mkdirSync(dir, { recursive: true });
  writeFileSync(join(dir, 'verses.json'), versesJson);
  writeFileSync(join(dir, 'audio_data.json'), audioDataJson);
  writeFileSync(join(dir, 'audio.mp3'), audio);
  const meta = {
    key: `7_${chapterId}`,
    reciterId: 7,
    reciterName: 'Bench Reciter',
    chapterId,
    surahName: `Chapter ${chapterId}`,
    surahArabic: 'x',
    versesCount: JSON.parse(versesJson).length,
    audioSizeBytes: audio.length,
    downloadedAt: '1700000000',
  };
  writeFileSync(join(dir, 'meta.json'), JSON.stringify(meta, null, 2));
}

/** Chapter 2 as the reader saves it: every verse with its words, and timings for every word. */
function chapterTwo() {
  const all = JSON.parse(gunzipSync(readFileSync(join(repoRoot, 'ui/data/quran-full.json.gz'))));
  const verses = all['2'];
  let t = 0;
  const timestamps = verses.map((v) => {
    const from = t;
    const segments = v.words.map((w) => [w.position, t, (t += 450)]);
    return { verse_key: v.verse_key, timestamp_from: from, timestamp_to: t, segments };
  });
  return {
    versesJson: JSON.stringify(verses),
    audioDataJson: JSON.stringify({ audio_url: 'https://x.invalid/2.mp3', file_size: 1, timestamps }),
  };
}

async function memory(app, home, size) {
  const pid = appPid(home.dataHome);
  if (!pid) throw new Error('app process not found');
  await sleep(1500);
  const idle = memoryOf(pid).rss;
  let growth = 0;
  for (let k = 0; k < 3; k++) {
    writeFileSync(`/proc/${pid}/clear_refs`, '5'); // peak := current
    const before = memoryOf(pid).rss;
    const r = await app.evaluate(
      `async () => (await window.miraqNative.invoke('read_offline_audio', { reciterId: 7, chapterId: 1 })).byteLength`,
    );
    if (!r.ok || r.value !== size) throw new Error(`read failed: ${JSON.stringify(r)}`);
    growth = Math.max(growth, memoryOf(pid).peak - before);
    await sleep(300);
  }
  report({
    name: 'host memory at rest',
    value: idle / MB,
    unit: 'MB',
    note: 'resident set of the host process, page loaded; no target set',
  });
  report({
    name: 'host memory growth, 50 MB read_offline_audio',
    value: growth / MB,
    unit: 'MB',
    baseline: { label: 'the file', value: size / MB },
    target: '< 3x the file',
    met: growth < 3 * size,
  });
}

async function offlineSurah(app) {
  // The page's way (the listener's one-piece answer, as ui/storage/storage.ts reads it) and the
  // bridge command, taken in turns with the baseline so load swings hit all three alike.
  const r = await app.evaluate(`async () => {
    const url = window.miraqNative.savedSurahUrl?.(7, 2);
    const times = { listener: [], bridge: [], parse: [] };
    let texts = null;
    const viaBridge = async () => {
      const t = performance.now();
      const bundle = await window.miraqNative.invoke('get_offline_surah', { reciterId: 7, chapterId: 2 });
      times.bridge.push(performance.now() - t);
      if (bundle.verses.length !== 286) throw 'wrong bundle';
      texts ??= [JSON.stringify(bundle.verses), JSON.stringify(bundle.audioData)];
    };
    const viaListener = async () => {
      const t = performance.now();
      const bundle = await (await fetch(url, { cache: 'no-store' })).json();
      times.listener.push(performance.now() - t);
      if (bundle.verses.length !== 286 || bundle.meta.key !== '7_2') throw 'wrong bundle from the listener';
    };
    // Each way goes first in turn: the one after pays for collecting the other's garbage.
    for (let k = 0; k < 10; k++) {
      const ways = url ? (k % 2 ? [viaListener, viaBridge] : [viaBridge, viaListener]) : [viaBridge];
      for (const way of ways) await way();
      const t = performance.now();
      const parsed = texts.map((x) => JSON.parse(x));
      times.parse.push(performance.now() - t);
      if (parsed[0].length !== 286) throw 'wrong parse';
    }
    return { ...times, bytes: texts[0].length + texts[1].length };
  }`);
  if (!r.ok) throw new Error(r.error);
  const parse = median(r.value.parse);
  // DEBUG_SURAH=1 prints every sample, to see the spread behind the medians.
  if (process.env.DEBUG_SURAH) console.log(JSON.stringify(r.value, (k, v) => (typeof v === 'number' ? Math.round(v) : v)));
  const baseline = { label: 'the page parsing the same texts', value: parse };
  const size = `${(r.value.bytes / MB).toFixed(1)} MB`;
  if (r.value.listener.length > 0) {
    const listener = median(r.value.listener);
    report({
      name: `get_offline_surah, chapter 2 with words (${size}), as the page opens it`,
      value: listener,
      unit: 'ms',
      baseline,
      target: '<= 2x',
      met: listener <= 2 * parse,
      note: "the saved-chapter listener's one-piece answer, decoded with Response.json()",
    });
  }
  const bridge = median(r.value.bridge);
  report({
    name: `get_offline_surah, chapter 2 with words (${size}), through the bridge`,
    value: bridge,
    unit: 'ms',
    baseline,
    target: r.value.listener.length > 0 ? undefined : '<= 2x',
    met: r.value.listener.length > 0 ? undefined : bridge <= 2 * parse,
    note: 'the command: hosts without the listener (Windows) and the fallback',
  });
}

/** `size` bytes of real MP3 frames: a 20 s tone made with lame, repeated (frames play back to back). */
function mp3OfSize(size) {
  const dir = mkdtempSync(join(tmpdir(), 'miraq-bench-mp3-'));
  try {
    execFileSync('sox', ['-n', '-r', '44100', '-c', '2', join(dir, 'tone.wav'), 'synth', '20', 'sine', '440', 'vol', '0.5']);
    execFileSync('lame', ['--quiet', '-t', '-b', '128', join(dir, 'tone.wav'), join(dir, 'tone.mp3')]);
    const tone = readFileSync(join(dir, 'tone.mp3'));
    return Buffer.concat(Array(Math.ceil(size / tone.length)).fill(tone)).subarray(0, size);
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
}

// Page-side ways of a saved file into one element, each timed from the press to the first
// advance of currentTime: the host's loopback stream (what the page does now: probe, then the
// element reads ranges), the bridge read into a Blob (what it did before), and a MediaSource fed
// the first megabyte from the stream (the other way the engine allows).
const recitationWays = `{
  stream: async (a, chapterId) => {
    const url = window.miraqNative.savedAudioUrl(7, chapterId);
    if (!(await fetch(url, { method: 'HEAD', cache: 'no-store' })).ok) throw new Error('probe failed');
    a.src = url;
    return () => {};
  },
  bridge: async (a, chapterId) => {
    const bytes = await window.miraqNative.invoke('read_offline_audio', { reciterId: 7, chapterId });
    const url = URL.createObjectURL(new Blob([bytes], { type: 'audio/mpeg' }));
    a.src = url;
    return () => URL.revokeObjectURL(url);
  },
  mediaSource: async (a, chapterId) => {
    const source = new MediaSource();
    const url = URL.createObjectURL(source);
    a.src = url;
    await new Promise((ok) => source.addEventListener('sourceopen', ok, { once: true }));
    const buffer = source.addSourceBuffer('audio/mpeg');
    const part = await fetch(window.miraqNative.savedAudioUrl(7, chapterId), { headers: { Range: 'bytes=0-1048575' } });
    buffer.appendBuffer(await part.arrayBuffer());
    await new Promise((ok) => buffer.addEventListener('updateend', ok, { once: true }));
    return () => URL.revokeObjectURL(url);
  },
}`;

async function recitationStart(display) {
  const home = freshHome('miraq-bench-');
  const bigSize = 100 * MB;
  plantBundle(home.dataHome, 3, '[]', '{}', mp3OfSize(bigSize));
  plantBundle(home.dataHome, 4, '[]', '{}', mp3OfSize(1 * MB));
  const app = await startApp({ display, home });
  try {
    // Sound needs a user gesture once; a real click on a button of the bench's own.
    // Each measurement gets an element of its own, so nothing of the last file is left in it.
    await app.execute(`window.benchAudios = Array.from({ length: 40 }, () => new Audio()); const b = document.createElement('button');
      b.id = 'bench-unlock'; b.textContent = 'unlock'; b.style.cssText = 'position:fixed;top:0;left:0;z-index:99999;width:120px;height:60px';
      b.onclick = () => { for (const a of window.benchAudios) a.play().catch(() => {}); b.remove(); }; document.body.append(b);`);
    const unlock = await app.findElement('#bench-unlock');
    await app.cmd('POST', `/element/${unlock}/click`, {});
    const supported = await app.execute(`return typeof MediaSource !== 'undefined' && MediaSource.isTypeSupported('audio/mpeg');`);
    const times = { stream: { big: [], small: [] }, bridge: { big: [], small: [] }, mediaSource: { big: [], small: [] } };
    const growth = { stream: [], bridge: [] };
    const failures = [];
    const ways = supported ? ['stream', 'bridge', 'mediaSource'] : ['stream', 'bridge'];
    // Way by way, the stream first: its memory is measured before any whole-file read.
    for (const way of ways) {
      for (let k = 0; k < 3; k++) {
        for (const [size, chapterId] of [
          ['small', 4],
          ['big', 3],
        ]) {
          const before = allProcessesMemory(home.dataHome);
          const r = await app.evaluate(
            `async (way, chapterId) => {
            const a = window.benchAudios.pop();
            window.benchAudio = a;
            const t = performance.now();
            window.benchRelease = () => { a.pause(); a.removeAttribute('src'); a.load(); };
            const release = await (${recitationWays})[way](a, chapterId);
            // timeupdate comes every 250 ms at most; the play head is polled instead.
            let poll;
            const sounding = new Promise((ok, no) => {
              a.onerror = () => no(way + ': media error ' + a.error.code + ' ' + a.error.message);
              poll = setInterval(() => { if (a.currentTime > 0) ok(performance.now()); }, 2);
            });
            await a.play();
            const ms = (await sounding) - t;
            clearInterval(poll);
            window.benchRelease = () => { a.pause(); a.removeAttribute('src'); a.load(); release(); };
            return ms;
          }`,
            [way, chapterId],
          );
          if (!r.ok) {
            // The shipped way must never fail; the others' failures are counted and told.
            if (way === 'stream') throw new Error(`${way}: ${r.error}`);
            failures.push(`${way} ${size}: ${r.error}`);
            await app.execute('window.benchRelease?.();');
            continue;
          }
          times[way][size].push(r.value);
          if (size === 'big' && growth[way]) {
            // Memory while it plays: a jump far into the file makes the engine read there too.
            await app.execute('window.benchAudio.currentTime = window.benchAudio.duration / 2;');
            await sleep(1500);
            growth[way].push(allProcessesMemory(home.dataHome) - before);
          }
          await app.execute('window.benchRelease();');
          await sleep(300);
        }
      }
    }
    for (const failure of failures) console.log(`saved recitation: failed start, ${failure}`);
    const stream = median(times.stream.big);
    report({
      name: 'saved recitation start, 100 MB, press to sound',
      value: stream,
      unit: 'ms',
      baseline: { label: 'the same for a 1 MB recitation', value: median(times.stream.small) },
      target: '<= 200 ms',
      met: stream <= 200,
      note: "the element reads the file in ranges from the host's loopback listener",
    });
    report({
      name: 'saved recitation start, 100 MB, through the bridge (before)',
      value: median(times.bridge.big),
      unit: 'ms',
      baseline: { label: 'the same for a 1 MB recitation', value: median(times.bridge.small) },
      note: 'read_offline_audio, a Blob and its object URL: the whole file crosses the bridge first',
    });
    if (supported) {
      report({
        name: 'saved recitation start, 100 MB, MediaSource fed 1 MB',
        value: median(times.mediaSource.big),
        unit: 'ms',
        baseline: { label: 'the same for a 1 MB recitation', value: median(times.mediaSource.small) },
        note: 'ranged fetch from the listener appended to a SourceBuffer (audio/mpeg is supported)',
      });
    } else {
      console.log('saved recitation: MediaSource does not take audio/mpeg here; not timed');
    }
    const streamGrowth = median(growth.stream);
    report({
      name: 'saved recitation, memory growth while the 100 MB file plays',
      value: streamGrowth / MB,
      unit: 'MB',
      baseline: { label: 'the file', value: bigSize / MB },
      target: '<= 1x',
      met: streamGrowth <= bigSize,
      note: `all app processes, after a jump to the middle; through the bridge: ${Math.round(median(growth.bridge) / MB)} MB`,
    });
  } finally {
    await app.close();
    home.remove();
  }
}

async function startUp(display) {
  const emptyPage = join(repoRoot, 'build/host/miraq-bench-empty-page');
  execFileSync('cmake', ['--build', join(repoRoot, 'build'), '--target', 'miraq-bench-empty-page'], { stdio: 'ignore' });
  // A first start (fresh data and caches, as after installing) and a later start on the same
  // folders, as every day after: the engine keeps its compiled GL shaders in the cache folder,
  // and on a machine without a GPU compiling them is most of a first start.
  const verseRow = { first: [], later: [] };
  const painted = { first: [], later: [] };
  const toVerseRow = `async () => {
    const until = (test) => new Promise((done) => { const poll = () => (test() ? done() : requestAnimationFrame(poll)); poll(); });
    const navs = () => document.querySelectorAll('.shell-nav-button');
    await until(() => navs().length > 1);
    navs()[1].click();
    await until(() => document.querySelector('.verse-row'));
    return performance.timeOrigin + performance.now();
  }`;
  for (let k = 0; k < 3; k++) {
    for (const which of ['app', 'empty']) {
      const home = freshHome('miraq-bench-');
      try {
        for (const start of ['first', 'later']) {
          const timing = {};
          const app = await startApp({ display, home, binary: which === 'app' ? appBinary : emptyPage, timing });
          try {
            if (which === 'empty') {
              await app.waitFor(`performance.getEntriesByType('paint').length > 0`);
              const at = await app.execute(`return performance.timeOrigin + performance.getEntriesByType('paint')[0].startTime`);
              painted[start].push(at - timing.startedAt);
              continue;
            }
            const r = await app.evaluate(toVerseRow);
            if (!r.ok) throw new Error(r.error);
            verseRow[start].push(r.value - timing.startedAt);
          } finally {
            await app.close();
          }
        }
      } finally {
        home.remove();
      }
    }
  }
  for (const [start, label] of [
    ['first', 'start-up to the first verse row'],
    ['later', 'later start-up to the first verse row (caches kept)'],
  ]) {
    const row = median(verseRow[start]);
    const base = median(painted[start]);
    report({
      name: label,
      value: row,
      unit: 'ms',
      baseline: { label: `start to first paint, one-line page${start === 'later' ? ', later start' : ''}`, value: base },
      target: '<= 1.5x',
      met: row <= 1.5 * base,
      note: 'counted from the driver launching the app; includes the built-in text load and the reader render',
    });
  }
}

/** Resident memory of every process running on `dataHome`, summed. */
function allProcessesMemory(dataHome) {
  return processesOn(dataHome).reduce((sum, pid) => {
    try {
      return sum + memoryOf(pid).rss;
    } catch {
      return sum; // gone meanwhile
    }
  }, 0);
}

async function chapterTwoMemory(display) {
  const emptyPage = join(repoRoot, 'build/host/miraq-bench-empty-page');
  const figures = { app: [], empty: [] };
  for (let k = 0; k < 2; k++) {
    for (const which of ['app', 'empty']) {
      const home = freshHome('miraq-bench-');
      const app = await startApp({ display, home, binary: which === 'app' ? appBinary : emptyPage });
      try {
        if (which === 'app') {
          const r = await app.evaluate(`async () => {
            const until = (test) => new Promise((done) => { const poll = () => (test() ? done() : requestAnimationFrame(poll)); poll(); });
            const navs = () => document.querySelectorAll('.shell-nav-button');
            await until(() => navs().length > 1);
            navs()[1].click();
            await until(() => document.querySelector('.reader-neighbour:not([disabled]):last-child'));
            await until(() => document.querySelector('.verse-row'));
            document.querySelectorAll('.reader-neighbour')[1].click();
            await until(() => document.getElementById('verse-2:286'));
            return document.querySelectorAll('.verse-row').length;
          }`);
          if (!r.ok || r.value !== 286) throw new Error(`chapter 2 not open: ${JSON.stringify(r)}`);
        } else {
          await app.waitFor(`performance.getEntriesByType('paint').length > 0`);
        }
        await sleep(2000);
        figures[which].push(allProcessesMemory(home.dataHome));
      } finally {
        await app.close();
        home.remove();
      }
    }
  }
  const all = median(figures.app);
  const base = median(figures.empty);
  report({
    name: 'memory of all app processes, chapter 2 open',
    value: all / MB,
    unit: 'MB',
    baseline: { label: 'the one-line page app', value: base / MB },
    target: '<= 2x',
    met: all <= 2 * base,
    note: 'resident sets of the host and the engine helpers summed (shared pages counted in each)',
  });
}

// Figures may be picked by name (`node bench/appFigures.bench.mjs surah startup`); none means all.
const figures = ['memory', 'surah', 'recitation', 'startup', 'chapter2'];
const picked = process.argv.slice(2);
for (const name of picked) {
  if (!figures.includes(name)) throw new Error(`unknown figure ${name}; one of ${figures.join(', ')}`);
}
const wanted = (name) => picked.length === 0 || picked.includes(name);

const display = await acquireDisplay();
if (!display || !existsSync(appBinary)) {
  console.log('app figures: skipped (needs the built app, WebKitWebDriver and a display)');
  process.exit(0);
}
try {
  console.log('app figures (the real window under Xvfb):');
  if (wanted('memory') || wanted('surah')) {
    const home = freshHome('miraq-bench-');
    const size = 50 * MB;
    const chapter2 = chapterTwo();
    plantBundle(home.dataHome, 1, '[]', '{}', Buffer.alloc(size, 0x5a));
    plantBundle(home.dataHome, 2, chapter2.versesJson, chapter2.audioDataJson, Buffer.from('ID3'));
    const app = await startApp({ display: display.display, home });
    try {
      if (wanted('memory')) await memory(app, home, size);
      if (wanted('surah')) {
        // The page's own start-up work (the built-in text) shares the thread; timed after it.
        await app.waitForSteadyFrames();
        await offlineSurah(app);
      }
    } finally {
      await app.close();
      home.remove();
    }
  }
  if (wanted('recitation')) await recitationStart(display.display);
  if (wanted('startup')) await startUp(display.display);
  if (wanted('chapter2')) await chapterTwoMemory(display.display);
} finally {
  await display.stop();
}
