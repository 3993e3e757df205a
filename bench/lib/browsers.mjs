// What the in-browser benchmarks share: a server of fixed files on 127.0.0.1, Debian's Chromium
// launched for a benchmark, and a WebKitGTK session driven through WebKitWebDriver.
import { spawn } from 'node:child_process';
import { existsSync } from 'node:fs';
import { createServer } from 'node:http';
import { chromium } from 'playwright-core';

export const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];

/** Serves `files` ({ [pathname]: { type, body } }, query ignored), never cached. */
export async function serveFiles(files) {
  const server = createServer((req, res) => {
    const file = files[new URL(req.url ?? '/', 'http://x').pathname];
    if (!file) return void res.writeHead(404).end();
    res.writeHead(200, { 'Content-Type': file.type, 'Content-Length': file.body.length, 'Cache-Control': 'no-store' });
    res.end(file.body);
  });
  await new Promise((done) => server.listen(0, '127.0.0.1', done));
  return { origin: `http://127.0.0.1:${server.address().port}`, close: () => server.close() };
}

export function launchChromium() {
  const args = ['--disable-background-networking', '--disable-component-update', '--disable-sync', '--no-first-run'];
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  return chromium.launch({ executablePath: '/usr/bin/chromium', args });
}

/**
 * Runs `use(session)` in a MiniBrowser driven through WebKitWebDriver and resolves to its result,
 * or to null when either is not installed or there is no display. `session.execute(fn, arg)` runs
 * the async `fn(arg)` in the page and resolves to its answer.
 */
export async function inWebKitSession(use) {
  const binary = '/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser';
  if (!existsSync('/usr/bin/WebKitWebDriver') || !existsSync(binary) || !process.env.DISPLAY) return null;
  const port = 4444 + Math.floor(Math.random() * 1000);
  const driver = spawn('/usr/bin/WebKitWebDriver', [`--port=${port}`, '--host=127.0.0.1'], { stdio: 'ignore' });
  const base = `http://127.0.0.1:${port}`;
  const call = async (method, path, body) => {
    const r = await fetch(base + path, { method, headers: { 'Content-Type': 'application/json' }, body: body && JSON.stringify(body) });
    const json = await r.json();
    if (!r.ok) throw new Error(`WebDriver ${path}: ${JSON.stringify(json.value)}`);
    return json.value;
  };
  try {
    for (let i = 0; ; i++) {
      try {
        await fetch(`${base}/status`);
        break;
      } catch (err) {
        if (i > 50) throw err;
        await new Promise((d) => setTimeout(d, 100));
      }
    }
    const caps = { browserName: 'MiniBrowser', 'webkitgtk:browserOptions': { binary, args: ['--automation'] } };
    const { sessionId, capabilities } = await call('POST', '/session', { capabilities: { alwaysMatch: caps } });
    // A long render under load outlasts the driver's default 30 s for a script.
    await call('POST', `/session/${sessionId}/timeouts`, { script: 300_000 });
    const session = {
      version: capabilities.browserVersion,
      call: (method, path, body) => call(method, `/session/${sessionId}${path}`, body),
      goto: (url) => call('POST', `/session/${sessionId}/url`, { url }),
      execute: (fn, arg = null) =>
        call('POST', `/session/${sessionId}/execute/async`, {
          script: `const done = arguments[arguments.length - 1];
            (${fn.toString()})(arguments[0]).then(done, (e) => done({ error: String(e) }));`,
          args: [arg],
        }),
    };
    try {
      return await use(session);
    } finally {
      await call('DELETE', `/session/${sessionId}`);
    }
  } finally {
    driver.kill();
  }
}
