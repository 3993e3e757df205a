import { describe, expect, it, vi } from 'vitest';
import { registerServiceWorker } from './registerServiceWorker';

function fakeWindow({ bridge = false, sw = true, readyState = 'loading', fails = false } = {}) {
  const listeners: Record<string, () => void> = {};
  const register = vi.fn(() => (fails ? Promise.reject(new Error('no')) : Promise.resolve({})));
  const win = {
    miraqNative: bridge ? { invoke: () => Promise.resolve(null) } : undefined,
    navigator: sw ? { serviceWorker: { register } } : {},
    document: { readyState },
    addEventListener: (type: string, fn: () => void) => {
      listeners[type] = fn;
    },
  } as unknown as Window;
  return { win, register, load: () => listeners.load?.() };
}

describe('registerServiceWorker', () => {
  it('registers /sw.js in the web runtime only after the load event', () => {
    const { win, register, load } = fakeWindow();
    registerServiceWorker(win);
    expect(register).not.toHaveBeenCalled();
    load();
    expect(register).toHaveBeenCalledWith('/sw.js');
  });

  it('registers at once when the page has already loaded, and ignores a failure', async () => {
    const { win, register } = fakeWindow({ readyState: 'complete', fails: true });
    registerServiceWorker(win);
    expect(register).toHaveBeenCalledTimes(1);
    await Promise.resolve();
  });

  it.each([
    ['the command bridge is present', { bridge: true }],
    ['the platform has no service workers', { sw: false }],
  ])('registers nothing when %s', (_why, opts) => {
    const { win, register, load } = fakeWindow(opts);
    registerServiceWorker(win);
    load();
    expect(register).not.toHaveBeenCalled();
  });
});
