// How the real executable ends when it cannot start: these need no display.
import { describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { appBinary, assertRunnable, freshHome } from '../lib/webdriver.mjs';

function run(env) {
  assertRunnable();
  const base = { PATH: process.env.PATH, GDK_BACKEND: 'x11', NO_AT_BRIDGE: '1' };
  return spawnSync(appBinary, [], { env: { ...base, ...env }, encoding: 'utf8', timeout: 20_000 });
}

describe('start-up failures', () => {
  it('exits with 101 and one line when the context cannot be built', () => {
    const r = run({ HOME: 'relative/home' });
    assert.equal(r.status, 101);
    assert.equal(r.stderr, 'Miraq: building the context failed: app data dir: neither XDG_DATA_HOME nor HOME is set to an absolute path\n');
  });

  it('aborts with the fatal message when the window cannot be opened', () => {
    const home = freshHome();
    try {
      const r = run({ XDG_DATA_HOME: home.dataHome });
      assert.equal(r.signal, 'SIGABRT');
      assert.match(r.stderr, /^error while running Miraq: cannot open the display\n/);
    } finally {
      home.remove();
    }
  });
});
