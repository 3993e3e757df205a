import type { RefObject } from 'preact';
import { useEffect, useState } from 'preact/hooks';
import { drawsShapedText, onShapingFontChange, shapesEveryRow, shapingFont } from './drawRule';
import { wordShaper, type ShapedRun } from './glyphShaper';

// Rows are shaped when they come into view: a long chapter shapes only what is read.
const waiting = new Map<Element, () => void>();
let observer: IntersectionObserver | null = null;

const MARGIN = 600;

function nearView(element: Element): boolean {
  const box = element.getBoundingClientRect();
  return box.height > 0 && box.bottom > -MARGIN && box.top < window.innerHeight + MARGIN;
}

function whenInView(element: Element | null, callback: () => void): () => void {
  // A row mounted in view is shaped at once, without waiting for the observer's first report.
  if (!element || shapesEveryRow() || typeof IntersectionObserver === 'undefined' || nearView(element)) {
    callback();
    return () => {};
  }
  observer ??= new IntersectionObserver(
    (entries) => {
      for (const entry of entries) {
        if (!entry.isIntersecting) continue;
        const ready = waiting.get(entry.target);
        waiting.delete(entry.target);
        observer?.unobserve(entry.target);
        ready?.();
      }
    },
    { rootMargin: `${MARGIN}px 0px` },
  );
  waiting.set(element, callback);
  observer.observe(element);
  return () => {
    if (waiting.delete(element)) observer?.unobserve(element);
  };
}

/**
 * The shaped form of each text, once the element is in view and the font is loaded; null while
 * the engine draws the text itself (other engines, loading, or a font that failed to load).
 */
export function useShapedRuns(texts: string[], target: RefObject<Element | null>): ShapedRun[] | null {
  const enabled = drawsShapedText();
  const [font, setFont] = useState(shapingFont);
  const [shaped, setShaped] = useState<{ key: string; runs: ShapedRun[] } | null>(null);
  const key = `${font}\u0000${texts.join('\u0001')}`;

  useEffect(() => (enabled ? onShapingFontChange(() => setFont(shapingFont())) : undefined), [enabled]);

  useEffect(() => {
    if (!enabled) return undefined;
    let live = true;
    const words = key.slice(font.length + 1).split('\u0001');
    const stop = whenInView(target.current, () => {
      wordShaper(font)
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
  }, [enabled, key, font, target]);

  return enabled && shaped?.key === key ? shaped.runs : null;
}
