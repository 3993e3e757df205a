import { describe, expect, it, vi } from 'vitest';
import { handleWordKeys } from './wordKeys';

function line(direction: 'rtl' | 'ltr') {
  document.body.innerHTML = `<p tabindex="0" style="direction: ${direction}"><span data-w="1">a</span><span data-w="2">b</span><span data-w="3">c</span></p>`;
  const p = document.querySelector('p')!;
  const act = vi.fn();
  p.addEventListener('keydown', (event) => handleWordKeys(event, '[data-w]', (w) => act(w.dataset.w)));
  const press = (key: string) => {
    const event = new KeyboardEvent('keydown', { key, bubbles: true, cancelable: true });
    (document.activeElement ?? p).dispatchEvent(event);
    return event.defaultPrevented;
  };
  p.focus();
  return { act, press, focused: () => (document.activeElement as HTMLElement).dataset.w };
}

describe('word keys', () => {
  it('walks a right-to-left line with ← as forward, stops at its ends, and plays the focused word', () => {
    const { act, press, focused } = line('rtl');
    expect(press('Enter')).toBe(false);
    press('ArrowLeft');
    expect(focused()).toBe('1');
    press('ArrowLeft');
    press('ArrowLeft');
    press('ArrowLeft');
    expect(focused()).toBe('3');
    press('ArrowRight');
    expect(focused()).toBe('2');
    expect(press(' ')).toBe(true);
    expect(act.mock.calls).toEqual([['2']]);
    press('Home');
    expect(focused()).toBe('1');
  });

  it('walks a left-to-right line with → as forward, leaving other keys alone', () => {
    const { press, focused } = line('ltr');
    press('ArrowRight');
    press('ArrowRight');
    expect(focused()).toBe('2');
    expect(press('ArrowDown')).toBe(false);
  });
});
