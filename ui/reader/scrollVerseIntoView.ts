import { shapeRowsAround } from './shaping/useShapedRuns';

// Rows far from the screen skip layout and stand in at an estimated height until they are first
// shown. A smooth scroll aims at the target's offset when it starts, so every row that takes its
// real height on the way moves the target, and a long jump ends thousands of pixels short. The
// scroll is therefore aimed again each time it settles, until the row sits in the centre.

const MAX_AIMS = 6;
const SETTLED_FRAMES = 5;
const CENTRE_TOLERANCE_PX = 8;

let current: { stop: () => void } | null = null;

/** Scrolls a verse row smoothly to the vertical centre of the window, correcting as rows settle. */
export function scrollVerseIntoView(element: Element, win: Window = window): void {
  current?.stop();
  let isStopped = false;
  let aims = 0;
  let lastY = Number.NaN;
  let settledFrames = 0;
  let yAtAim = 0;
  let lastBehavior: ScrollBehavior = 'smooth';

  const userEvents = ['wheel', 'touchstart', 'keydown', 'pointerdown'] as const;
  const stop = () => {
    isStopped = true;
    for (const type of userEvents) win.removeEventListener(type, stop);
    if (current === handle) current = null;
  };
  const handle = { stop };
  current = handle;
  // The reader's own scrolling gives way as soon as the user scrolls.
  for (const type of userEvents) win.addEventListener(type, stop, { passive: true });

  const offCentre = () => {
    const r = element.getBoundingClientRect();
    return Math.abs(r.top + r.height / 2 - win.innerHeight / 2);
  };
  const aim = (behavior: ScrollBehavior) => {
    aims += 1;
    yAtAim = win.scrollY;
    lastBehavior = behavior;
    settledFrames = 0;
    shapeRowsAround(element);
    element.scrollIntoView({ behavior, block: 'center' });
  };
  const watch = () => {
    if (isStopped || !element.isConnected) return stop();
    const y = win.scrollY;
    settledFrames = y === lastY ? settledFrames + 1 : 0;
    lastY = y;
    if (settledFrames < SETTLED_FRAMES) {
      win.requestAnimationFrame(watch);
      return;
    }
    // Settled: done when centred, or when a jump did not move the page, which cannot scroll
    // further then (rows near its ends). A smooth scroll on a busy machine may not have started
    // within the settling frames, so it does not count as such a sign.
    if (offCentre() <= CENTRE_TOLERANCE_PX) return stop();
    if (y === yAtAim && lastBehavior === 'auto') return stop();
    if (aims >= MAX_AIMS) {
      element.scrollIntoView({ behavior: 'auto', block: 'center' });
      return stop();
    }
    // Later aims jump: the rows passed so far hold their real heights, and the page keeps the
    // target anchored while the rows around it settle.
    aim('auto');
    win.requestAnimationFrame(watch);
  };

  aim('smooth');
  win.requestAnimationFrame(watch);
}

/** Share of the window above and below that a followed word may reach before the view moves. */
const FOLLOW_MARGIN = 0.2;

/**
 * Follows the recitation: a verse row is centred as it becomes active; a word (the page layouts
 * have no verse rows) moves the view only once its line nears an edge, so the page does not
 * scroll at every word.
 */
export function followRecitation(element: Element, win: Window = window): void {
  if (element.classList.contains('verse-row')) {
    scrollVerseIntoView(element, win);
    return;
  }
  const r = element.getBoundingClientRect();
  const margin = win.innerHeight * FOLLOW_MARGIN;
  if (r.top < margin || r.bottom > win.innerHeight - margin) scrollVerseIntoView(element, win);
}
