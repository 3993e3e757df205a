import { act, cleanup, render } from '@testing-library/preact';
import { afterEach, describe, expect, it } from 'vitest';
import { tableFor } from '../i18n/t';
import { TopBar } from './TopBar';

// The test DOM lays nothing out: each button reports the left offset the test gives it.
const lefts = new WeakMap<Element, number>();
Object.defineProperty(HTMLElement.prototype, 'offsetLeft', {
  configurable: true,
  get(this: HTMLElement) {
    return lefts.get(this) ?? 0;
  },
});

afterEach(() => {
  cleanup();
  document.documentElement.removeAttribute('dir');
});

describe('navigation pill', () => {
  it('moves under the current button when the page turns right to left without the bar resizing', async () => {
    const strings = tableFor('ar');
    render(
      <TopBar
        strings={strings}
        view="quran"
        layoutKey="ar:p1"
        onNavigate={() => undefined}
        onOpenSearch={() => undefined}
        onOpenSettings={() => undefined}
      />,
    );
    const pill = document.querySelector('.shell-nav-pill') as HTMLElement;
    const current = document.querySelector('[aria-current="page"]') as HTMLElement;
    expect(pill.dataset.ready).toBe('true');
    expect(pill.style.transform).toBe('translateX(0px)');

    // The language switch applies the direction after the bar's layout effect has measured.
    lefts.set(current, 634);
    await act(async () => {
      document.documentElement.setAttribute('dir', 'rtl');
      await Promise.resolve();
    });
    expect(pill.style.transform).toBe('translateX(634px)');
  });
});
