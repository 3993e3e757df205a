import type { RefObject } from 'preact';
import { useEffect, useState } from 'preact/hooks';
import { drawsShapedText, onShapingFontChange, shapesEveryRow, shapingFont } from './drawRule';
import type { ArabicScript } from '../../appearance/settings';
import { wordShaper, type ShapedRun } from './glyphShaper';

// Rows are shaped when they come into view: a long chapter shapes only what is read.
const waiting = new Map<Element, Set<() => void>>();
let observer: IntersectionObserver | null = null;

const MARGIN = 600;

// Boxes whose content the engine may skip while off screen (content-visibility: auto). WebKit
// reports an element inside skipped content as out of view even within the margin, so such a row
// would wait until the reader reaches it (or for ever, if the page stops moving just short of
// it): the box itself is always laid out, so it is the one watched.
const SKIPPING_BOX = '.reader-deferred';

function nearView(element: Element): boolean {
  const box = element.getBoundingClientRect();
  return box.height > 0 && box.bottom > -MARGIN && box.top < window.innerHeight + MARGIN;
}

function reportInView(entries: IntersectionObserverEntry[]) {
  for (const entry of entries) {
    if (!entry.isIntersecting) continue;
    const callbacks = waiting.get(entry.target);
    waiting.delete(entry.target);
    observer?.unobserve(entry.target);
    callbacks?.forEach((ready) => ready());
  }
}

function whenInView(element: Element | null, callback: () => void): () => void {
  const watched = element?.closest(SKIPPING_BOX) ?? element;
  // A row mounted in view is shaped at once, without waiting for the observer's first report.
  if (!watched || shapesEveryRow() || typeof IntersectionObserver === 'undefined' || nearView(watched)) {
    callback();
    return () => {};
  }
  observer ??= new IntersectionObserver(reportInView, { rootMargin: `${MARGIN}px 0px` });
  const callbacks = waiting.get(watched) ?? new Set();
  if (callbacks.size === 0) observer.observe(watched);
  callbacks.add(callback);
  waiting.set(watched, callbacks);
  return () => {
    if (!callbacks.delete(callback) || callbacks.size > 0 || waiting.get(watched) !== callbacks) return;
    waiting.delete(watched);
    observer?.unobserve(watched);
  };
}

/**
 * The shaped form of each text, once the element is in view and the font is loaded; null while
 * the engine draws the text itself (other engines, loading, or a font that failed to load).
 * IndoPak text (`script`, as `drawnScript` tells) is shaped in Nastaliq first.
 */
export function useShapedRuns(texts: string[], target: RefObject<Element | null>, script: ArabicScript = 'uthmani'): ShapedRun[] | null {
  const enabled = drawsShapedText();
  const [font, setFont] = useState(shapingFont);
  const [shaped, setShaped] = useState<{ key: string; runs: ShapedRun[] } | null>(null);
  const key = `${font}\u0000${script}\u0000${texts.join('\u0001')}`;

  useEffect(() => (enabled ? onShapingFontChange(() => setFont(shapingFont())) : undefined), [enabled]);

  useEffect(() => {
    if (!enabled) return undefined;
    let live = true;
    const words = key.split('\u0000')[2].split('\u0001');
    const stop = whenInView(target.current, () => {
      wordShaper(font, script)
        .then((shaper) => {
          if (live) setShaped({ key, runs: words.map((word) => shaper.shape(word)) });
        })
        // The engine's own drawing stays: wrong marks beat no text.
        .catch(() => undefined);
    });
    return () => {
      live = false;
      stop();
    };
  }, [enabled, key, font, script, target]);

  return enabled && shaped?.key === key ? shaped.runs : null;
}
