// The Debian package as a desktop installs it: the launcher and metadata pass the desktop's own
// validators, lintian finds no error, and the binary unpacked into a temporary root starts to the
// home view with a window the shell groups under the launcher.
import { after, before, describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { existsSync, mkdtempSync, readFileSync, readdirSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { ensureE2eApp, journeySkipReason, repo } from '../lib/journeys.mjs';
import { e2eSite } from '../../../tools/build-e2e-app.mjs';
import { noDisplayReason } from '../lib/webdriver.mjs';
import { startNativeJourney } from './journeys/nativeApp.mjs';

const appId = 'com.miraq.quran';
const tools = ['dpkg-deb', 'dpkg-shlibdeps', 'lintian', 'desktop-file-validate', 'appstreamcli', 'xprop', 'xwininfo'];
const missing = tools.filter((t) => spawnSync('sh', ['-c', `command -v ${t}`]).status !== 0);
const j = journeySkipReason() || missing.length ? null : await startNativeJourney();
const skip =
  journeySkipReason() ||
  (missing.length ? `missing ${missing.join(', ')} (./miraq installs them)` : false) ||
  (j ? false : noDisplayReason);

function run(cmd, args, options = {}) {
  const r = spawnSync(cmd, args, { encoding: 'utf8', ...options });
  if (r.error) throw r.error;
  return r;
}

describe('Debian package', { skip }, () => {
  let work;
  let deb;
  let root;

  before(() => {
    work = mkdtempSync(join(tmpdir(), 'miraq-deb-'));
    const built = run(join(repo, 'tools/linux-desktop/package.sh'), ['--binary', ensureE2eApp(), '--site', e2eSite, '--out', work]);
    assert.equal(built.status, 0, built.stderr);
    deb = built.stdout.trim();
    root = join(work, 'root');
    assert.equal(run('dpkg-deb', ['-x', deb, root]).status, 0);
  });
  after(async () => {
    await j?.close();
    if (work) rmSync(work, { recursive: true, force: true });
  });

  it('holds the one executable, the launcher, every icon size and the metadata', () => {
    const icons = join(root, 'usr/share/icons/hicolor');
    const sizes = readdirSync(icons)
      .filter((d) => d !== 'scalable')
      .map((d) => Number(d.split('x')[0]))
      .sort((a, b) => a - b);
    assert.deepEqual(sizes, [16, 22, 24, 32, 48, 64, 128, 256, 512]);
    for (const n of sizes) {
      const png = readFileSync(join(icons, `${n}x${n}/apps/${appId}.png`));
      // The PNG header's own width and height: each file is drawn at its folder's size.
      assert.deepEqual([png.readUInt32BE(16), png.readUInt32BE(20)], [n, n], `${n}px icon`);
    }
    assert.match(readFileSync(join(icons, `scalable/apps/${appId}.svg`), 'utf8'), /^<svg /);
    for (const f of [
      'usr/bin/miraq',
      `usr/share/applications/${appId}.desktop`,
      `usr/share/metainfo/${appId}.metainfo.xml`,
      'usr/share/doc/miraq/copyright',
    ]) {
      assert.ok(existsSync(join(root, f)), f);
    }
    const files = run('dpkg-deb', ['-c', deb])
      .stdout.split('\n')
      .filter((l) => l && !l.startsWith('d'));
    assert.ok(
      files.every((l) => / \.\/usr\/(bin|share)\//.test(l)),
      'nothing outside /usr/bin and /usr/share',
    );
  });

  it('depends on the libraries the binary links and on the drivers and plugins it needs at run time', () => {
    const fields = run('dpkg-deb', ['-f', deb, 'Depends', 'Package', 'Version']).stdout;
    assert.match(fields, /^Package: miraq$/m);
    assert.match(fields, /^Version: 1\.0\.0$/m);
    const depends = fields
      .match(/^Depends: (.*)$/m)[1]
      .split(', ')
      .map((d) => d.split(' ')[0]);
    for (const p of [
      'libwebkit2gtk-4.1-0',
      'libgtk-3-0',
      'libcurl4',
      'libc6',
      'libgl1-mesa-dri',
      'libegl-mesa0',
      'gstreamer1.0-plugins-good',
      'gstreamer1.0-plugins-bad',
    ]) {
      assert.ok(depends.includes(p), `Depends names ${p}: ${depends.join(', ')}`);
    }
  });

  it('passes desktop-file-validate, appstreamcli validate and lintian', () => {
    const desktop = run('desktop-file-validate', [join(root, `usr/share/applications/${appId}.desktop`)]);
    assert.equal(desktop.status, 0, desktop.stdout + desktop.stderr);
    assert.doesNotMatch(desktop.stdout, /error/);
    const meta = run('appstreamcli', ['validate', '--no-net', '--no-color', join(root, `usr/share/metainfo/${appId}.metainfo.xml`)]);
    assert.equal(meta.status, 0, meta.stdout + meta.stderr);
    const lint = run('lintian', ['--no-cfg', '--fail-on', 'error', deb]);
    assert.equal(lint.status, 0, lint.stdout + lint.stderr);
    assert.doesNotMatch(lint.stdout, /^E: /m);
  });

  it('launcher, metadata and window name the same application', () => {
    const entry = readFileSync(join(root, `usr/share/applications/${appId}.desktop`), 'utf8');
    assert.match(entry, /^Exec=miraq$/m);
    assert.match(entry, new RegExp(`^Icon=${appId}$`, 'm'));
    assert.match(entry, new RegExp(`^StartupWMClass=${appId}$`, 'm'));
    assert.match(entry, /^Categories=Education;AudioVideo;Audio;$/m);
    // Arabic texts come from the interface's string table, never empty.
    assert.match(entry, /^Name\[ar\]=\p{Script=Arabic}+$/mu);
    assert.match(entry, /^Keywords\[ar\]=(\p{Script=Arabic}[\p{Script=Arabic} ]*;)+$/mu);
    const meta = readFileSync(join(root, `usr/share/metainfo/${appId}.metainfo.xml`), 'utf8');
    assert.match(meta, new RegExp(`<launchable type="desktop-id">${appId}.desktop</launchable>`));
    const readmeShots = [...readFileSync(join(repo, 'README.md'), 'utf8').matchAll(/\]\((docs\/screenshots\/[\w.-]+\.png)\)/g)].map(
      (m) => m[1],
    );
    const metaShots = [...meta.matchAll(/<image>[^<]*\/(docs\/screenshots\/[\w.-]+\.png)<\/image>/g)].map((m) => m[1]);
    assert.deepEqual(metaShots, readmeShots);
    assert.match(meta, /<project_license>[^<]*CC-BY-SA-4\.0[^<]*MIT[^<]*<\/project_license>/);
  });

  it("the installed binary starts to the home view in a window of the launcher's class", async () => {
    const home = j.newHome();
    const ui = await j.startBinary(join(root, 'usr/bin/miraq'), home);
    try {
      await ui.find('nav button', 'Home');
      const windows =
        run('xwininfo', ['-root', '-children'], { env: { ...process.env, DISPLAY: j.display } }).stdout.match(/0x[0-9a-f]+/g) ?? [];
      const classes = windows
        .map((id) => run('xprop', ['-id', id, 'WM_CLASS', '_NET_WM_NAME'], { env: { ...process.env, DISPLAY: j.display } }).stdout)
        .filter((p) => p.includes('Quran, Audio & Adhkar'));
      assert.equal(classes.length, 1, 'one main window');
      assert.match(classes[0], new RegExp(`WM_CLASS\\(STRING\\) = "${appId}", "${appId}"`));
    } finally {
      await ui.close();
    }
  });
});
