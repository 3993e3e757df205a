// The desktop's media controls: the window's player as the host exports it on a private session
// bus, driven from outside the window with gdbus like a shell's media keys would.
import { after, before, describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { spawn, spawnSync } from 'node:child_process';
import { existsSync, readFileSync } from 'node:fs';
import { fileURLToPath } from 'node:url';
import { journeySkipReason } from '../lib/journeys.mjs';
import { noDisplayReason } from '../lib/webdriver.mjs';
import { startNativeJourney, until } from './journeys/nativeApp.mjs';

const haveTools = ['dbus-daemon', 'gdbus'].every((t) => spawnSync('sh', ['-c', `command -v ${t}`]).status === 0);
const j = journeySkipReason() || !haveTools ? null : await startNativeJourney();
const skip = journeySkipReason() || (haveTools ? false : 'dbus or gdbus missing (./miraq installs them)') || (j ? false : noDisplayReason);
const MPRIS = '/org/mpris/MediaPlayer2';
// The host's player; the engine's own is `<this>.Sandboxed.instance-<n>` and names no launcher.
const PLAYER = 'org.mpris.MediaPlayer2.com.miraq.quran';
const repo = fileURLToPath(new URL('../../../', import.meta.url));

/** Polls an async check until it holds. */
async function eventually(check, what, timeoutMs = 30_000) {
  const end = Date.now() + timeoutMs;
  for (;;) {
    const value = await check();
    if (value) return value;
    if (Date.now() > end) throw new Error(`timed out waiting for ${what}`);
    await new Promise((r) => setTimeout(r, 100));
  }
}

describe('media controls on the session bus', { skip }, () => {
  let bus;
  let address;
  let ui;
  let player;

  const gdbus = (...args) => {
    const r = spawnSync('gdbus', ['call', '--address', address, ...args], { encoding: 'utf8' });
    if (r.status !== 0) throw new Error(`gdbus ${args.join(' ')}: ${r.stderr}`);
    return r.stdout;
  };
  const property = (iface, name) =>
    gdbus('--dest', player, '--object-path', MPRIS, '--method', 'org.freedesktop.DBus.Properties.Get', iface, name);
  const status = () => property('org.mpris.MediaPlayer2.Player', 'PlaybackStatus').match(/'(\w+)'/)[1];
  const act = (method) => gdbus('--dest', player, '--object-path', MPRIS, '--method', `org.mpris.MediaPlayer2.Player.${method}`);
  const activeVerse = () => ui.js(`return document.querySelector('[data-active-verse="true"]')?.id ?? null`);

  before(async () => {
    bus = spawn('dbus-daemon', ['--session', '--nofork', '--print-address=1'], { stdio: ['ignore', 'pipe', 'ignore'] });
    address = await new Promise((res) => bus.stdout.once('data', (d) => res(String(d).trim())));
    ({ ui } = await j.open({ extraEnv: { DBUS_SESSION_BUS_ADDRESS: address } }));
    await ui.nav('Quran');
    await ui.waitFor(`document.querySelector('h1')?.textContent === '1. Al-Fatihah'`);
    await ui.click('button', 'Play surah');
    await ui.waitFor(`document.querySelector('[data-active-verse="true"]')`, { timeoutMs: 30_000 });
    player = await until(
      () => {
        const names = gdbus(
          '--dest',
          'org.freedesktop.DBus',
          '--object-path',
          '/org/freedesktop/DBus',
          '--method',
          'org.freedesktop.DBus.ListNames',
        );
        return names.includes(`'${PLAYER}'`) && PLAYER;
      },
      'the media player on the bus',
      30_000,
    );
  });
  after(async () => {
    await j?.close(ui);
    bus?.kill();
  });

  it('names the app and its launcher, and shows the chapter, verse, reciter and icon of what plays', async () => {
    assert.match(property('org.mpris.MediaPlayer2', 'Identity'), /'Miraq'/);
    assert.match(property('org.mpris.MediaPlayer2', 'DesktopEntry'), /'com\.miraq\.quran'/);
    assert.ok(existsSync(`${repo}tools/linux-desktop/com.miraq.quran.desktop.in`), 'the launcher the entry names');
    assert.match(property('org.mpris.MediaPlayer2', 'CanRaise'), /true/);
    await until(() => status() === 'Playing', 'Playing', 30_000);
    // The verse moves on while this reads, so both are read again until they agree.
    const { metadata, verse } = await eventually(async () => {
      const m = property('org.mpris.MediaPlayer2.Player', 'Metadata');
      const key = (await activeVerse())?.replace('verse-', '');
      return m.includes(`'xesam:title': <'Al-Fatihah ${key}'>`) && { metadata: m, verse: Number(key.split(':')[1]) };
    }, 'the title naming the verse that plays');
    assert.match(metadata, new RegExp(`'xesam:trackNumber': <${verse}>`));
    assert.match(metadata, new RegExp(`'mpris:trackid': <objectpath '/com/miraq/quran/verse/1_${verse}'>`));
    assert.match(metadata, /'xesam:album': <'Mirāq Quran'>/);
    // The reciter, as the fake service names reciter 7.
    assert.match(metadata, /'xesam:artist': <\['Amir Salem'\]>/);
    // The artwork is a file any program can open: the app's own icon.
    const art = metadata.match(/'mpris:artUrl': <'file:\/\/([^']+)'>/)?.[1];
    assert.ok(art, `a file artwork in ${metadata}`);
    const icon = readFileSync(decodeURIComponent(art));
    assert.deepEqual(icon.subarray(0, 8), Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]));
    assert.deepEqual(icon, readFileSync(`${repo}build/e2e/site/apple-touch-icon.png`));
  });

  it("pauses and plays the window's player from outside", async () => {
    act('Pause');
    await ui.find('button', 'Play surah');
    await until(() => status() === 'Paused', 'Paused', 30_000);
    act('Play');
    await ui.find('button', 'Pause');
    await until(() => status() === 'Playing', 'Playing again', 30_000);
    // The play/pause key toggles.
    act('PlayPause');
    await ui.find('button', 'Play surah');
    await until(() => status() === 'Paused', 'Paused by the toggle', 30_000);
    act('PlayPause');
    await ui.find('button', 'Pause');
    await until(() => status() === 'Playing', 'Playing by the toggle', 30_000);
  });

  it('steps one verse forward and back', async () => {
    act('Pause');
    await ui.find('button', 'Play surah');
    const from = await activeVerse();
    const n = Number(from.split(':')[1]);
    act('Next');
    await eventually(async () => (await activeVerse()) === `verse-1:${n + 1}`, `verse 1:${n + 1}`);
    await eventually(
      () => property('org.mpris.MediaPlayer2.Player', 'Metadata').includes(`'Al-Fatihah 1:${n + 1}'`),
      'the title following the step',
    );
    assert.match(property('org.mpris.MediaPlayer2.Player', 'Metadata'), new RegExp(`'xesam:trackNumber': <${n + 1}>`));
    assert.equal(status(), 'Paused', 'a step keeps the player paused');
    act('Previous');
    await eventually(async () => (await activeVerse()) === `verse-1:${n}`, `verse 1:${n}`);
  });

  it('refuses a broken report with its reason and keeps what it shows', async () => {
    const before = property('org.mpris.MediaPlayer2.Player', 'Metadata');
    const answer =
      await ui.js(`return window.miraqNative.invoke('media_controls', { title: 'x', artist: 'y', album: 'z', chapter: 1, verseKey: '2:1', playing: true })
      .then(() => 'taken', (e) => String(e))`);
    assert.equal(answer, 'media_controls: verseKey 2:1 is not a verse of chapter 1');
    assert.equal(property('org.mpris.MediaPlayer2.Player', 'Metadata'), before);
  });
});
