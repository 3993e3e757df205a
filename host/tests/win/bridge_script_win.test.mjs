// The Windows bridge script, run against a stand-in for the engine's web message channel: what it
// posts, how it reads each answer, and where it refuses to install itself.
import { readFileSync } from 'node:fs';
import { resolve } from 'node:path';
import { describe, expect, it } from 'vitest';

// The script and the origin as the host builds them (vitest runs from the repository's root).
const source = readFileSync(resolve('host/src/platform/win/bridge_script_win.cpp'), 'utf8');
const template = source.slice(source.indexOf('R"js(') + 5, source.indexOf(')js"'));
const origin = readFileSync(resolve('host/src/platform/win/app_origin.hpp'), 'utf8').match(
  /app_origin = "([^"]+)"/,
)[1];
const KEY = 'k'.repeat(64);

/** A window with the engine's channel; `answer` delivers a host answer to the page. */
function pageAt(pageOrigin, { top = true } = {}) {
  const posted = [];
  const listeners = [];
  const webview = {
    postMessage: (message) => posted.push(JSON.parse(JSON.stringify(message))),
    addEventListener: (type, listener) => type === 'message' && listeners.push(listener),
  };
  const win = { location: { origin: pageOrigin }, chrome: { webview }, atob: (text) => Buffer.from(text, 'base64').toString('latin1') };
  win.top = top ? win : {};
  const script = template.replace('@KEY@', KEY).replace('@ORIGIN@', origin);
  new Function('window', script)(win);
  const answer = (data) => listeners.forEach((listener) => listener({ data }));
  return { win, posted, answer };
}

describe('the Windows bridge script', () => {
  it('posts the command with the key and the arguments as JSON text, and reads JSON answers', async () => {
    const { win, posted, answer } = pageAt(origin);
    const result = win.miraqNative.invoke('load_app_json', { name: 'settings' });
    expect(posted).toEqual([{ id: 1, key: KEY, command: 'load_app_json', args: '{"name":"settings"}' }]);
    answer({ id: 1, status: 200, type: 'application/json', body: '{"theme":"dark"}' });
    await expect(result).resolves.toEqual({ theme: 'dark' });
  });

  it('gives binary answers as an ArrayBuffer of the decoded bytes', async () => {
    const { win, answer } = pageAt(origin);
    const result = win.miraqNative.invoke('get_offline_audio', {});
    answer({ id: 1, status: 200, type: 'application/octet-stream', body: 'SUQzAP/+' });
    const bytes = new Uint8Array(await result);
    expect([...bytes]).toEqual([0x49, 0x44, 0x33, 0x00, 0xff, 0xfe]);
  });

  it('rejects with the body text of a refusal or a failed command', async () => {
    const { win, answer } = pageAt(origin);
    const refused = win.miraqNative.invoke('load_app_json');
    const failed = win.miraqNative.invoke('save_app_json', { name: 'x' });
    answer({ id: 2, status: 500, type: 'text/plain; charset=utf-8', body: 'Write failed: disk full' });
    answer({ id: 1, status: 403, type: 'text/plain; charset=utf-8', body: 'Forbidden' });
    await expect(refused).rejects.toBe('Forbidden');
    await expect(failed).rejects.toBe('Write failed: disk full');
  });

  it('routes answers by id and ignores ones nobody waits for', async () => {
    const { win, posted, answer } = pageAt(origin);
    const first = win.miraqNative.invoke('a');
    const second = win.miraqNative.invoke('b');
    expect(posted.map((m) => m.id)).toEqual([1, 2]);
    answer({ id: 9, status: 200, type: 'application/json', body: '1' });
    answer('not an answer');
    answer({ id: 2, status: 200, type: 'application/json', body: '"second"' });
    answer({ id: 1, status: 200, type: 'application/json', body: '"first"' });
    answer({ id: 1, status: 200, type: 'application/json', body: '"again"' });
    await expect(first).resolves.toBe('first');
    await expect(second).resolves.toBe('second');
  });

  it('rejects, not throws, when an answer is not the JSON it claims', async () => {
    const { win, answer } = pageAt(origin);
    const result = win.miraqNative.invoke('a');
    answer({ id: 1, status: 200, type: 'application/json', body: '{' });
    await expect(result).rejects.toMatch(/^Bridge request failed: /);
  });

  it('installs itself only in the top document of the app origin, frozen', () => {
    expect(pageAt('https://example.com').win.miraqNative).toBeUndefined();
    expect(pageAt(origin, { top: false }).win.miraqNative).toBeUndefined();
    const { win } = pageAt(origin);
    expect(Object.isFrozen(win.miraqNative)).toBe(true);
    expect(() => {
      'use strict';
      win.miraqNative = {};
    }).toThrow(TypeError);
  });
});
