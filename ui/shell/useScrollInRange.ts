import { useLayoutEffect } from 'preact/hooks';

/**
 * After a view change, stops a smooth scroll the last view began and brings the page's offset
 * within the new view's height. The reader's follow of the recitation scrolls smoothly; in the
 * window's engine that scroll ran on past the end of a shorter view that replaced it, and
 * clicks on fixed parts, such as the player bar, were then aimed at the wrong place.
 */
export function useScrollInRange(view: string): void {
  useLayoutEffect(() => {
    const root = document.scrollingElement ?? document.documentElement;
    const furthest = Math.max(0, root.scrollHeight - root.clientHeight);
    // An instant scroll ends any smooth one under way, even to where the page already is.
    window.scrollTo({ top: Math.min(root.scrollTop, furthest), behavior: 'instant' });
  }, [view]);
}
