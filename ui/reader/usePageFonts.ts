import { useEffect, useState } from 'preact/hooks';

export interface PageFontSource {
  ensurePageFont(page: number): Promise<boolean>;
  isPageFontLoaded(page: number): boolean;
}

/**
 * Loads the fonts of the shown pages and answers a version that grows as they arrive: the first
 * three pages together (one redraw), then the rest one by one (one redraw per loaded font). Any
 * change of the pages, or leaving, stops the schedule; late answers change nothing.
 */
export function usePageFonts(isActive: boolean, pageNumbers: readonly number[], fonts: PageFontSource): number {
  const [version, setVersion] = useState(0);
  const pagesKey = pageNumbers.join(',');
  useEffect(() => {
    if (!isActive || pageNumbers.length === 0) return;
    let isStopped = false;
    const bump = () => {
      if (!isStopped) setVersion((v) => v + 1);
    };
    const run = async () => {
      const first = pageNumbers.slice(0, 3);
      await Promise.all(first.map((page) => fonts.ensurePageFont(page)));
      if (isStopped) return;
      bump();
      for (const page of pageNumbers.slice(3)) {
        const isLoaded = await fonts.ensurePageFont(page);
        if (isStopped) return;
        if (isLoaded) bump();
      }
    };
    void run();
    return () => {
      isStopped = true;
    };
    // The page list is compared by its numbers, not its identity.
    // eslint-disable-next-line react-hooks/exhaustive-deps -- pagesKey stands for pageNumbers
  }, [isActive, pagesKey, fonts]);
  return version;
}
