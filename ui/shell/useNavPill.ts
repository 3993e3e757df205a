import { useLayoutEffect, useState } from 'preact/hooks';
import type { RefObject } from 'preact';

export interface NavIndicator {
  left: number;
  width: number;
  ready: boolean;
}

/**
 * Keeps the navigation pill under the current button. The pill moves by transform only, so
 * the buttons never lay out again when the view changes.
 */
export function useNavPill(barRef: RefObject<HTMLElement | null>, deps: unknown[]): NavIndicator {
  const [indicator, setIndicator] = useState<NavIndicator>({ left: 0, width: 0, ready: false });

  useLayoutEffect(() => {
    const bar = barRef.current;
    if (!bar) return;
    const measure = () => {
      const current = bar.querySelector<HTMLElement>('[aria-current="page"]');
      if (!current) {
        setIndicator((old) => (old.ready ? { ...old, ready: false } : old));
        return;
      }
      const left = current.offsetLeft;
      const width = current.offsetWidth;
      setIndicator((old) => (old.left === left && old.width === width && old.ready ? old : { left, width, ready: true }));
      const barBox = bar.getBoundingClientRect();
      const box = current.getBoundingClientRect();
      if (box.left < barBox.left || box.right > barBox.right) {
        current.scrollIntoView?.({ behavior: 'smooth', block: 'nearest', inline: 'nearest' });
      }
    };
    measure();
    // The buttons move without the bar changing size when the page turns right to left (the
    // direction is applied after this effect) or a web font arrives: watch for both as well.
    const observer = typeof ResizeObserver === 'function' ? new ResizeObserver(measure) : null;
    observer?.observe(bar);
    for (const button of bar.querySelectorAll('button')) observer?.observe(button);
    const direction = typeof MutationObserver === 'function' ? new MutationObserver(measure) : null;
    direction?.observe(document.documentElement, { attributes: true, attributeFilter: ['dir'] });
    window.addEventListener('resize', measure);
    return () => {
      observer?.disconnect();
      direction?.disconnect();
      window.removeEventListener('resize', measure);
    };
    // eslint-disable-next-line react-hooks/exhaustive-deps -- the caller names what moves the pill
  }, deps);

  return indicator;
}
