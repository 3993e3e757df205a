// Page notifications reach the desktop's notification service with the app's name and icon: the
// real notification daemon on a private session bus, its calls read with dbus-monitor.
import { after, before, describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { spawn, spawnSync } from 'node:child_process';
import { existsSync, mkdirSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { journeySkipReason } from '../lib/journeys.mjs';
import { noDisplayReason } from '../lib/webdriver.mjs';
import { startNativeJourney, until } from './journeys/nativeApp.mjs';

const daemonPath = '/usr/lib/notification-daemon/notification-daemon';
const haveTools =
  ['dbus-daemon', 'dbus-monitor'].every((t) => spawnSync('sh', ['-c', `command -v ${t}`]).status === 0) && existsSync(daemonPath);
const j = journeySkipReason() || !haveTools ? null : await startNativeJourney();
const skip =
  journeySkipReason() ||
  (haveTools ? false : 'dbus or notification-daemon missing (./miraq installs them)') ||
  (j ? false : noDisplayReason);

/** A private session bus with the notification daemon on it, and a log of what is said to it. */
async function startSession(display) {
  const bus = spawn('dbus-daemon', ['--session', '--nofork', '--print-address=1'], { stdio: ['ignore', 'pipe', 'ignore'] });
  const address = await new Promise((res, rej) => {
    bus.stdout.once('data', (d) => res(String(d).trim()));
    bus.once('exit', () => rej(new Error('dbus-daemon did not start')));
  });
  const env = { ...process.env, DBUS_SESSION_BUS_ADDRESS: address, DISPLAY: display };
  const monitor = spawn('dbus-monitor', ['--address', address, "interface='org.freedesktop.Notifications'"], {
    stdio: ['ignore', 'pipe', 'ignore'],
  });
  let log = '';
  monitor.stdout.on('data', (d) => (log += d));
  const daemon = spawn(daemonPath, [], { env, stdio: 'ignore' });
  return {
    address,
    log: () => log,
    stop() {
      for (const p of [monitor, daemon, bus]) p.kill();
    },
  };
}

/** The grant the host keeps in the engine's profile folder. */
const grantFile = (home) => join(home.dataHome, 'com.miraq.quran/webview/notifications-allowed');

describe('desktop notifications', { skip }, () => {
  let session;
  before(async () => (session = await startSession(j.display)));
  after(async () => {
    session?.stop();
    await j?.close();
  });

  it('a granted page notification goes to the desktop with the app name, desktop entry and icon', async () => {
    const home = j.newHome();
    mkdirSync(join(home.dataHome, 'com.miraq.quran/webview'), { recursive: true });
    writeFileSync(grantFile(home), 'granted\n');
    const ui = await j.start(home, { DBUS_SESSION_BUS_ADDRESS: session.address });
    try {
      await ui.find('nav button', 'Home');
      // Kept from an earlier run: the page need not ask again.
      assert.equal(await ui.js('return Notification.permission'), 'granted');
      await ui.js(`window.__shown = new Notification('Mirāq', { body: 'reminder body' }); return true`);
      const call = await until(() => session.log().match(/member=Notify\n([\s\S]*?)\n {3}int32 -?\d+\n/)?.[1], 'the Notify call', 30_000);
      const strings = [...call.matchAll(/^ {3}string "(.*)"$/gm)].map((m) => m[1]);
      assert.deepEqual(strings, ['Miraq', 'com.miraq.quran', 'Mirāq', 'reminder body']);
      assert.match(call, /string "desktop-entry"\n\s+variant\s+string "com.miraq.quran"/);
      // The icon as raw pixels: 256 × 256 RGBA, shown even where no icon theme knows the name.
      assert.match(
        call,
        /string "image-data"\n\s+variant\s+struct \{\n\s+int32 256\n\s+int32 256\n\s+int32 1024\n\s+boolean true\n\s+int32 8\n\s+int32 4\n/,
      );
      // The page closing its notification takes it off the desktop too.
      await ui.js('window.__shown.close(); return true');
      await until(() => /member=CloseNotification\n\s+uint32 \d+/.test(session.log()), 'CloseNotification', 30_000);
      await until(() => /member=NotificationClosed/.test(session.log()), 'the daemon closing it', 30_000);
    } finally {
      await ui.close();
    }
  });

  it('without a kept grant the page starts unasked, and an allowed request is kept for the next start', async () => {
    const home = j.newHome();
    let ui = await j.start(home, { DBUS_SESSION_BUS_ADDRESS: session.address });
    try {
      await ui.find('nav button', 'Home');
      assert.equal(await ui.js('return Notification.permission'), 'default');
      assert.equal(existsSync(grantFile(home)), false);
      // The reminders panel's own button, clicked like a user does (the engine wants a gesture).
      await ui.nav('Prayer & Azan');
      await ui.click('button', 'Enable system alerts');
      await ui.find('[role="status"], [role="alert"], *', 'System alerts enabled', { timeoutMs: 30_000 });
      assert.equal(await ui.js('return Notification.permission'), 'granted');
      assert.equal(existsSync(grantFile(home)), true);
    } finally {
      await ui.close();
    }
    ui = await j.start(home, { DBUS_SESSION_BUS_ADDRESS: session.address });
    try {
      await ui.find('nav button', 'Home');
      assert.equal(await ui.js('return Notification.permission'), 'granted');
    } finally {
      await ui.close();
    }
  });
});
