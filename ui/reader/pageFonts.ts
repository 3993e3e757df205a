// Mushaf page fonts: one font per printed page, every word of the page one glyph. Each font is
// downloaded once per installation (kept in Cache Storage), registered with the document under
// "qcf-p{page}", and concurrent requests for one page share one load.

/** Cache Storage cache holding the page fonts' responses, keyed by URL. */
export const pageFontCacheName = 'miraq-qcf-fonts-v1';

export function pageFontFamily(page: number): string {
  return `qcf-p${page}`;
}

export function pageFontUrl(fontBase: string, page: number): string {
  return `${fontBase.replace(/\/+$/, '')}/fonts/quran/hafs/v2/woff2/p${page}.woff2`;
}

interface LoadableFace {
  load(): Promise<unknown>;
}

export interface PageFontDeps {
  fontBase: string;
  fetch: (url: string, init: RequestInit) => Promise<Response>;
  /** Absent where the page has no Cache Storage (insecure origins, some web views). */
  caches: () => CacheStorage | undefined;
  createFace: (family: string, source: string | ArrayBuffer) => LoadableFace;
  addFace: (face: LoadableFace) => void;
}

export interface PageFontLoader {
  ensurePageFont(page: number): Promise<boolean>;
  isPageFontLoaded(page: number): boolean;
}

export function createPageFontLoader(deps: PageFontDeps): PageFontLoader {
  const loaded = new Set<number>();
  const inFlight = new Map<number, Promise<boolean>>();

  async function fontBytes(url: string): Promise<ArrayBuffer | null> {
    const storage = deps.caches();
    if (!storage) return null;
    try {
      const cache = await storage.open(pageFontCacheName);
      let response = await cache.match(url);
      if (!response) {
        const answer = await deps.fetch(url, { mode: 'cors' });
        // A failed answer is not kept; the font face then tries the URL itself.
        if (!answer.ok) return null;
        await cache.put(url, answer.clone());
        response = answer;
      }
      return await response.arrayBuffer();
    } catch {
      return null;
    }
  }

  async function load(page: number): Promise<boolean> {
    const url = pageFontUrl(deps.fontBase, page);
    const bytes = await fontBytes(url);
    try {
      const face = deps.createFace(pageFontFamily(page), bytes ?? `url("${url}")`);
      await face.load();
      deps.addFace(face);
      loaded.add(page);
      return true;
    } catch {
      return false;
    }
  }

  return {
    isPageFontLoaded: (page) => loaded.has(page),
    ensurePageFont(page) {
      if (loaded.has(page)) return Promise.resolve(true);
      const pending = inFlight.get(page);
      if (pending) return pending;
      // A failure is not remembered: the next call starts a new load.
      const started = load(page).finally(() => inFlight.delete(page));
      inFlight.set(page, started);
      return started;
    },
  };
}

function browserDeps(): PageFontDeps {
  return {
    fontBase: __MIRAQ_ORIGINS__.mushafFontBase,
    fetch: (url, init) => fetch(url, init),
    caches: () => (typeof caches === 'undefined' ? undefined : caches),
    createFace: (family, source) => new FontFace(family, source, { display: 'swap' }),
    addFace: (face) => document.fonts.add(face as FontFace),
  };
}

let pageFonts: PageFontLoader | null = null;
const loader = () => (pageFonts ??= createPageFontLoader(browserDeps()));

/** True once the page's font is registered, false when it could not be loaded. */
export function ensurePageFont(page: number): Promise<boolean> {
  return loader().ensurePageFont(page);
}

/** Whether the page's font face is registered with the document. */
export function isPageFontLoaded(page: number): boolean {
  return loader().isPageFontLoaded(page);
}
