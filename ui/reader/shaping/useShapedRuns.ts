import type { RefObject } from 'preact';
import { useEffect, useLayoutEffect, useRef, useState } from 'preact/hooks';
import { drawsShapedText, onShapingFontChange, shapesEveryRow, shapingFont } from './drawRule';
import type { ArabicFont, ArabicScript } from '../../appearance/settings';
import { isShaperLoaded, wordShaper, type ShapedRun } from './glyphShaper';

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
  for (const entry of entries) if (entry.isIntersecting) release(entry.target);
}

function release(watched: Element) {
  const callbacks = waiting.get(watched);
  if (!callbacks) return;
  waiting.delete(watched);
  observer?.unobserve(watched);
  callbacks.forEach((ready) => ready());
}

/**
 * Shapes at once the rows a jump to `element` is about to show, and those about a window above
 * and below it. The observer would report them only after the first frame there, which would
 * show them in the engine's own drawing; shaped now, they are drawn right in that frame.
 */
export function shapeRowsAround(element: Element): void {
  if (waiting.size === 0) return;
  // A followed word stands for its verse row or Mushaf folio.
  const row = element.closest(`${SKIPPING_BOX}, .verse-row, .mushaf-folio`) ?? element;
  const rows = [row];
  const reach = window.innerHeight + MARGIN;
  for (const next of ['previousElementSibling', 'nextElementSibling'] as const) {
    let height = 0;
    for (let r = row[next]; r && height < reach; r = r[next]) {
      rows.push(r);
      height += r.getBoundingClientRect().height;
    }
  }
  // A row laid out in full is watched by its own line, inside it.
  for (const watched of [...waiting.keys()]) if (rows.some((r) => r.contains(watched))) release(watched);
}

function whenInView(element: Element | null, callback: () => void, measure: boolean): () => void {
  const watched = element?.closest(SKIPPING_BOX) ?? element;
  // A row mounted in view is shaped at once, without waiting for the observer's first report.
  if (!watched || shapesEveryRow() || typeof IntersectionObserver === 'undefined' || (measure && nearView(watched))) {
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

const isDeferred = (element: Element | null) => element?.closest(SKIPPING_BOX) != null;

// The key holds the words after the font and the script: a new array of the same texts is no change.
const wordsOf = (key: string) => key.split('\u0000')[2].split('\u0001');

interface ShapingJob {
  font: ArabicFont;
  script: ArabicScript;
  words: string[];
  /** Look at once whether the element is near the view, instead of waiting for the observer. */
  measure: boolean;
}

/** Shapes the words once the element is near the view. */
function shapeWhenInView(element: Element | null, job: ShapingJob, done: (runs: ShapedRun[]) => void): () => void {
  const { font, script, words, measure } = job;
  let live = true;
  const stop = whenInView(
    element,
    () => {
      wordShaper(font, script)
        .then((shaper) => {
          if (live) done(words.map((word) => shaper.shape(word)));
        })
        // The engine's own drawing stays: wrong marks beat no text.
        .catch(() => undefined);
    },
    measure,
  );
  return () => {
    live = false;
    stop();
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

  // With the shaper loaded, a row is shaped before the frame that would show it: its promise is
  // settled and the new state renders in a microtask, so a row mounted in view never shows for a
  // frame in the engine's own drawing, with its misplaced marks and other line breaks. Rows that
  // skip layout off screen come in pieces below the first screen: they wait for the observer (or
  // a jump, which shapes the rows it is about to show), since measuring each piece's rows here
  // would force a layout of the page per piece. While the shaper loads, rows are looked at after
  // the frame: the engine draws them meanwhile whatever the timing.
  const beforePaint = useRef(false);
  useLayoutEffect(() => {
    beforePaint.current = enabled && isShaperLoaded(font, script);
    if (!beforePaint.current) return undefined;
    const job = { font, script, words: wordsOf(key), measure: !isDeferred(target.current) };
    return shapeWhenInView(target.current, job, (runs) => setShaped({ key, runs }));
  }, [enabled, key, font, script, target]);
  useEffect(() => {
    if (!enabled || beforePaint.current) return undefined;
    const job = { font, script, words: wordsOf(key), measure: true };
    return shapeWhenInView(target.current, job, (runs) => setShaped({ key, runs }));
  }, [enabled, key, font, script, target]);

  return enabled && shaped?.key === key ? shaped.runs : null;
}
