// A small WebDriver client for the real application window: starts Xvfb, starts the app
// through WebKitWebDriver with a fresh data folder, and speaks plain HTTP to the driver.
import { spawn, spawnSync } from 'node:child_process';
import { existsSync, mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { connect, createServer } from 'node:net';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';

export const repoRoot = resolve(dirname(fileURLToPath(import.meta.url)), '../../..');
export const appBinary = process.env.MIRAQ_APP_BINARY ?? join(repoRoot, 'build/host/miraq-app');
export const artifactsDir = join(repoRoot, 'test-artifacts');
/** The application name WebKitWebDriver matches against the app's automation info. */
export const browserName = 'Miraq';

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
// Pictures taken when a wait runs out, numbered within this process.
let timeoutShots = 0;

/** A free TCP port on 127.0.0.1. */
export function freePort() {
  return new Promise((res, rej) => {
    const srv = createServer();
    srv.once('error', rej);
    srv.listen(0, '127.0.0.1', () => {
      const { port } = srv.address();
      srv.close(() => res(port));
    });
  });
}

function which(cmd) {
  return spawnSync('sh', ['-c', `command -v ${cmd}`], { encoding: 'utf8' }).status === 0;
}

/** Fails loudly when something the native suites need is missing (./miraq sets both up). */
export function assertRunnable() {
  if (!existsSync(appBinary)) throw new Error(`the app is not built: ${appBinary} (run ./miraq build)`);
  if (!which('WebKitWebDriver')) throw new Error('WebKitWebDriver is missing (Debian package webkit2gtk-driver)');
}

/**
 * A display for the app: a private Xvfb, else the caller's DISPLAY; null when neither exists,
 * the one reason a native suite may skip.
 */
export async function acquireDisplay() {
  // A loaded machine sometimes misses one start; a skipped suite would hide real faults.
  for (let attempt = 0; attempt < 3; attempt++) {
    const own = await startDisplay();
    if (own) return own;
  }
  if (process.env.DISPLAY) return { display: process.env.DISPLAY, stop: async () => {} };
  return null;
}

/** The skip reason of a native suite when no display is available. */
export const noDisplayReason = 'no display server could be started (install xvfb)';

/** Starts a private Xvfb; resolves to { display, stop() }, or null when this start failed. */
export async function startDisplay() {
  if (!which('Xvfb')) return null;
  const xvfb = spawn('Xvfb', ['-displayfd', '1', '-screen', '0', '1600x1000x24', '-nolisten', 'tcp'], {
    stdio: ['ignore', 'pipe', 'ignore'],
  });
  const display = await new Promise((res) => {
    let out = '';
    const timer = setTimeout(() => res(null), 10_000);
    xvfb.stdout.on('data', (d) => {
      out += d;
      if (out.includes('\n')) {
        clearTimeout(timer);
        res(`:${out.trim()}`);
      }
    });
    xvfb.once('exit', () => {
      clearTimeout(timer);
      res(null);
    });
  });
  if (!display) {
    xvfb.kill();
    return null;
  }
  // A suite whose clean-up failed must still end: the server neither holds node's event loop
  // nor outlives the test process.
  xvfb.stdout.destroy();
  xvfb.unref();
  const killOnExit = () => xvfb.kill();
  process.once('exit', killOnExit);
  return {
    display,
    stop: () =>
      new Promise((res) => {
        process.removeListener('exit', killOnExit);
        if (xvfb.exitCode !== null) return res();
        // Held again while waiting, or node could end with this promise still pending.
        xvfb.ref();
        xvfb.once('exit', res);
        xvfb.kill();
      }),
  };
}

/** A fresh home for one app run: data, cache and config folders nobody else uses. */
export function freshHome(prefix = 'miraq-e2e-') {
  const root = mkdtempSync(join(tmpdir(), prefix));
  for (const d of ['data', 'cache', 'config']) mkdirSync(join(root, d));
  // Retries for up to 10 s: an engine helper process may still be writing its caches for a moment
  // after the app is gone (more so after a kill).
  const remove = () => {
    for (let attempt = 0; ; attempt++) {
      try {
        rmSync(root, { recursive: true, force: true });
        return;
      } catch (e) {
        if (attempt >= 100 || (e.code !== 'ENOTEMPTY' && e.code !== 'EBUSY')) throw e;
        Atomics.wait(new Int32Array(new SharedArrayBuffer(4)), 0, 0, 100);
      }
    }
  };
  return { root, dataHome: join(root, 'data'), remove };
}

async function http(method, url, body) {
  const res = await fetch(url, {
    method,
    headers: body === undefined ? {} : { 'Content-Type': 'application/json; charset=utf-8' },
    body: body === undefined ? undefined : JSON.stringify(body),
  });
  const json = await res.json().catch(() => ({}));
  if (!res.ok) {
    const v = json.value ?? {};
    const err = new Error(`WebDriver ${method} ${new URL(url).pathname}: ${v.error ?? res.status}: ${v.message ?? ''}`);
    err.webdriver = v.error;
    throw err;
  }
  return json.value;
}

/** The W3C key of an element reference. */
const ELEMENT = 'element-6066-11e4-a52e-4f735466cecf';

export class AppSession {
  constructor(driver, base, id, home) {
    this.driver = driver;
    this.base = base;
    this.id = id;
    this.home = home;
  }

  cmd(method, path, body) {
    return http(method, `${this.base}/session/${this.id}${path}`, body);
  }

  /** Runs a function body in the page and returns its value. */
  execute(script, args = []) {
    return this.cmd('POST', '/execute/sync', { script, args });
  }

  /** Runs a function body whose last argument is the callback that ends it. */
  executeAsync(script, args = []) {
    return this.cmd('POST', '/execute/async', { script, args });
  }

  /**
   * Awaits an async function in the page; resolves with { ok, value } or { ok: false, error },
   * where a rejection value that is a string stays that exact string.
   */
  evaluate(asyncFnSource, args = []) {
    return this.executeAsync(
      `const done = arguments[arguments.length - 1];
       const args = Array.prototype.slice.call(arguments, 0, -1);
       Promise.resolve().then(() => (${asyncFnSource})(...args)).then(
         (value) => done({ ok: true, value }),
         (error) => done({ ok: false, error: typeof error === 'string' ? error : 'non-string: ' + String(error) }));`,
      args,
    );
  }

  async findElement(css) {
    const v = await this.cmd('POST', '/element', { using: 'css selector', value: css });
    return v[ELEMENT];
  }

  async waitFor(predicateSource, { timeoutMs = 10_000 } = {}) {
    const end = Date.now() + timeoutMs;
    for (;;) {
      let gone = null;
      const ok = await this.execute(`return !!(${predicateSource});`).catch((error) => {
        // A crashed page (or app) ends the session: no later poll can succeed.
        if (/invalid session id/.test(error.message)) gone = error;
        return false;
      });
      if (ok) return;
      if (gone) throw new Error(`${gone.message}\nwhile waiting for ${predicateSource}\n${this.printed()}`);
      if (Date.now() > end) throw new Error(`timed out waiting for ${predicateSource}\n${await this.describeTimeout()}`);
      await sleep(50);
    }
  }

  /** The tail of what the driver and the app wrote to standard error. */
  printed() {
    return `what the driver and the app printed: ${this.driver.log() || '(nothing)'}`;
  }

  /** What the page showed when a wait ran out, with a picture, so a failure under load can be read later. */
  async describeTimeout() {
    const state = await this.execute(
      `const status = document.querySelector('[role="status"]')?.textContent ?? '';
       const active = document.activeElement;
       // Elements in the page, and the detached one a test has kept (the recitation's is never in it).
       const kept = [window.__media?.element, window.__recitation].filter((m) => m instanceof HTMLMediaElement);
       const media = [...new Set([...document.querySelectorAll('audio, video'), ...kept])].map((m) => ({ src: m.currentSrc.slice(0, 80), paused: m.paused, time: m.currentTime, duration: m.duration, ready: m.readyState, network: m.networkState, error: m.error?.code ?? null }));
       const counts = window.__media ? { loads: window.__media.loads, plays: window.__media.plays } : null;
       return JSON.stringify({ url: location.href, h1: document.querySelector('h1')?.textContent ?? null, status,
         focus: active ? active.tagName + (active.getAttribute('aria-label') ? ' ' + active.getAttribute('aria-label') : '') : null,
         scrollY: Math.round(scrollY), media, counts, text: (document.body?.innerText ?? '').replace(/\\s+/g, ' ').slice(0, 400) });`,
    ).catch((error) => `page state unavailable: ${error.message}\n${this.printed()}`);
    timeoutShots += 1;
    const shot = await this.screenshot(`timeout-${process.pid}-${timeoutShots}`).catch(() => null);
    return `page: ${state}${shot ? `\npicture: ${shot}` : ''}`;
  }

  /**
   * Waits until the page draws frames steadily (at least `frames` within 250 ms): right after
   * start-up the front end is still busy and a loaded machine draws nothing for a while.
   */
  async waitForSteadyFrames({ frames = 5, timeoutMs = 20_000 } = {}) {
    const end = Date.now() + timeoutMs;
    for (;;) {
      const r = await this.evaluate(`async () => {
        let n = 0;
        let running = true;
        const tick = () => { n += 1; if (running) requestAnimationFrame(tick); };
        requestAnimationFrame(tick);
        await new Promise((r) => setTimeout(r, 250));
        running = false;
        return n;
      }`);
      if (r.ok && r.value >= frames) return;
      if (Date.now() > end) throw new Error(`the page drew only ${r.value} frames in 250 ms`);
    }
  }

  /** Sets WebDriver timeouts in ms ({ pageLoad, script, implicit }). */
  setTimeouts(timeouts) {
    return this.cmd('POST', '/timeouts', timeouts);
  }

  navigate(url) {
    return this.cmd('POST', '/url', { url });
  }

  url() {
    return this.cmd('GET', '/url');
  }

  switchToFrame(elementId) {
    return this.cmd('POST', '/frame', { id: elementId === null ? null : { [ELEMENT]: elementId } });
  }

  windowRect() {
    return this.cmd('GET', '/window/rect');
  }

  setWindowRect(rect) {
    return this.cmd('POST', '/window/rect', rect);
  }

  /** Saves a PNG of the window's page to test-artifacts/<name>.png and returns its path. */
  async screenshot(name) {
    const b64 = await this.cmd('GET', '/screenshot');
    mkdirSync(artifactsDir, { recursive: true });
    const file = join(artifactsDir, `${name}.png`);
    writeFileSync(file, Buffer.from(b64, 'base64'));
    return file;
  }

  /** The app's process and the engine's helper processes, as they are now. */
  processTree() {
    return this.driver.descendants();
  }

  /** Closes the window, waits until the app has ended, and stops the driver; the data stays. */
  async close() {
    // The engine's helper processes outlive the app briefly; wait for the whole tree.
    const pids = this.processTree();
    await this.cmd('DELETE', '').catch(() => {});
    await waitForProcesses(pids);
    await this.driver.stop();
  }
}

/** Waits up to 10 s for the processes to end, then ends the rest. */
export async function waitForProcesses(pids) {
  const end = Date.now() + 10_000;
  while (pids.some(isAlive) && Date.now() < end) await sleep(50);
  for (const pid of pids.filter(isAlive)) process.kill(pid, 'SIGTERM');
}

function isAlive(pid) {
  try {
    // A zombie has ended: it only waits to be reaped.
    return !readFileSync(`/proc/${pid}/stat`, 'utf8').split(') ')[1].startsWith('Z');
  } catch {
    return false;
  }
}

/** Every process below `pid`: for the driver, the app and the engine's helpers. */
function descendantsOf(pid) {
  let direct;
  try {
    direct = readFileSync(`/proc/${pid}/task/${pid}/children`, 'utf8').trim().split(/\s+/).filter(Boolean).map(Number);
  } catch {
    return [];
  }
  return direct.flatMap((child) => [child, ...descendantsOf(child)]);
}

async function startDriver(env, extraArgs = []) {
  const port = await freePort();
  const proc = spawn('WebKitWebDriver', [`--port=${port}`, ...extraArgs], { env, stdio: ['ignore', 'ignore', 'pipe'] });
  let log = '';
  proc.stderr.on('data', (d) => {
    log = (log + d).slice(-4000);
  });
  const base = `http://127.0.0.1:${port}`;
  const end = Date.now() + 10_000;
  for (;;) {
    const ready = await fetch(`${base}/status`)
      .then((r) => r.json())
      .then(
        (j) => j.value?.ready,
        () => false,
      );
    if (ready) break;
    if (proc.exitCode !== null || Date.now() > end) {
      proc.kill();
      throw new Error(`WebKitWebDriver did not start: ${log}`);
    }
    await sleep(50);
  }
  return {
    base,
    log: () => log,
    descendants: () => descendantsOf(proc.pid),
    stop: () =>
      new Promise((res) => {
        if (proc.exitCode !== null) return res();
        proc.once('exit', res);
        proc.kill();
      }),
  };
}

function appEnv(display, home, extraEnv) {
  const env = {
    ...process.env,
    DISPLAY: display,
    GDK_BACKEND: 'x11',
    NO_AT_BRIDGE: '1',
    XDG_DATA_HOME: home.dataHome,
    XDG_CACHE_HOME: join(home.root, 'cache'),
    XDG_CONFIG_HOME: join(home.root, 'config'),
    ...extraEnv,
  };
  delete env.WAYLAND_DISPLAY;
  return env;
}

async function openSession(driver, browserOptions, home) {
  let value;
  try {
    value = await http('POST', `${driver.base}/session`, {
      capabilities: { alwaysMatch: { browserName, ...browserOptions } },
    });
  } catch (e) {
    await driver.stop();
    throw new Error(`${e.message}\n${driver.log()}`, { cause: e });
  }
  const session = new AppSession(driver, driver.base, value.sessionId, home);
  await session.waitFor(`document.readyState === 'complete' && location.protocol === 'miraq:'`);
  return session;
}

/**
 * Starts the real app (with --automation, the only switch it has) under `display` and opens a
 * WebDriver session on its main window once the page has loaded. `home` comes from freshHome()
 * and may be reused to start the app again on the same data. `binary` defaults to the built app;
 * `timing.startedAt` receives the wall-clock time at which the driver was asked to launch it.
 */
export async function startApp({ display, home, extraEnv = {}, binary = appBinary, timing = {} }) {
  const driver = await startDriver(appEnv(display, home, extraEnv));
  timing.startedAt = Date.now();
  return openSession(driver, { 'webkitgtk:browserOptions': { binary, args: ['--automation'] } }, home);
}

/**
 * Like startApp, but the test starts the app itself and the driver attaches to it, so the test
 * sees how the process ends: the session's `exited` resolves to { code, signal }.
 */
export async function launchApp({ display, home, extraEnv = {} }) {
  const inspectorPort = await freePort();
  const env = appEnv(display, home, { ...extraEnv, WEBKIT_INSPECTOR_SERVER: `127.0.0.1:${inspectorPort}` });
  const proc = spawn(appBinary, ['--automation'], { env, stdio: ['ignore', 'ignore', 'pipe'] });
  let stderr = '';
  proc.stderr.on('data', (d) => {
    stderr += d;
  });
  const exited = new Promise((res) => proc.once('exit', (code, signal) => res({ code, signal, stderr })));
  // The app opens its inspector port while it starts; attach once it listens.
  const end = Date.now() + 15_000;
  while (!(await canConnect(inspectorPort))) {
    if (proc.exitCode !== null || Date.now() > end) throw new Error(`the app did not start: ${stderr}`);
    await sleep(50);
  }
  const driver = await startDriver(env, [`--target=127.0.0.1:${inspectorPort}`]);
  const session = await openSession(driver, {}, home);
  session.exited = exited;
  session.processTree = () => [proc.pid, ...descendantsOf(proc.pid)];
  session.stderr = () => stderr;
  // A new session on the same app, for when the page's crash has ended this one.
  session.reopen = async () => {
    await session.cmd('DELETE', '').catch(() => {});
    return openSession(driver, {}, home);
  };
  return session;
}

function canConnect(port) {
  return new Promise((res) => {
    const socket = connect(port, '127.0.0.1');
    socket.once('connect', () => {
      socket.destroy();
      res(true);
    });
    socket.once('error', () => res(false));
  });
}
