// @vitest-environment node
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { startFakeService, type FakeService } from '../../tests/fake-service/server.mjs';
import { hasBuiltInData } from '../content/testing/clientHarness';
import { MemoryCacheStorage } from '../storage/testing/memoryCaches';
import { createPageFontLoader, pageFontCacheName, pageFontUrl, type PageFontDeps } from './pageFonts';

// The font face stands in for the engine's: bytes load when they look like a font, a URL source
// is fetched the way the engine would fetch it.
function harness(fake: FakeService, options: { withCaches?: boolean } = {}) {
  const storage = new MemoryCacheStorage();
  const sources: (string | ArrayBuffer)[] = [];
  const added: string[] = [];
  let isNetworkUp = true;
  const netFetch = (url: string, init?: RequestInit) => (isNetworkUp ? fetch(url, init) : Promise.reject(new TypeError('Failed to fetch')));
  const deps: PageFontDeps = {
    fontBase: fake.origin,
    fetch: netFetch,
    caches: () => (options.withCaches === false ? undefined : (storage as unknown as CacheStorage)),
    createFace: (family, source) => {
      sources.push(source);
      return {
        family,
        async load() {
          if (typeof source === 'string') {
            const url = /^url\("(.*)"\)$/.exec(source)?.[1] ?? '';
            const answer = await netFetch(url);
            if (!answer.ok) throw new Error('font load failed');
            return;
          }
          if (source.byteLength < 12) throw new Error('not a font');
        },
      };
    },
    addFace: (face) => added.push((face as unknown as { family: string }).family),
  };
  return {
    loader: createPageFontLoader(deps),
    storage,
    sources,
    added,
    setNetwork: (up: boolean) => (isNetworkUp = up),
    fontRequests: () => fake.requests.filter((r) => r.path.startsWith('/fonts/')).map((r) => r.path),
  };
}

describe.skipIf(!hasBuiltInData)('page fonts against the fake font service', () => {
  let fake: FakeService;
  beforeAll(async () => {
    fake = await startFakeService();
  });
  afterAll(() => fake.close());

  it('shares one request between two calls for the same page and registers it once', async () => {
    fake.clearRequests();
    const h = harness(fake);
    expect(h.loader.isPageFontLoaded(50)).toBe(false);
    const [a, b] = await Promise.all([h.loader.ensurePageFont(50), h.loader.ensurePageFont(50)]);
    expect([a, b]).toEqual([true, true]);
    expect(h.fontRequests()).toEqual(['/fonts/quran/hafs/v2/woff2/p50.woff2']);
    expect(h.added).toEqual(['qcf-p50']);
    expect(h.loader.isPageFontLoaded(50)).toBe(true);
    // Loaded for the rest of the run: no new request, no new face.
    expect(await h.loader.ensurePageFont(50)).toBe(true);
    expect(h.fontRequests()).toHaveLength(1);
    expect(h.added).toEqual(['qcf-p50']);
  });

  it('keeps the font in the persistent cache, so a later run loads it with the network off', async () => {
    fake.clearRequests();
    const first = harness(fake);
    expect(await first.loader.ensurePageFont(7)).toBe(true);
    const url = pageFontUrl(fake.origin, 7);
    const cache = await first.storage.open(pageFontCacheName);
    expect(cache.entries.has(url)).toBe(true);

    // A fresh run over the same cache, offline.
    const second = createPageFontLoader({
      ...harnessDepsOver(first, fake),
      fetch: () => Promise.reject(new TypeError('Failed to fetch')),
    });
    expect(await second.ensurePageFont(7)).toBe(true);
    expect(fake.requests.filter((r) => r.path.endsWith('/p7.woff2'))).toHaveLength(1);
  });

  it('answers false offline with nothing cached, and tries again on the next call', async () => {
    const h = harness(fake);
    h.setNetwork(false);
    expect(await h.loader.ensurePageFont(3)).toBe(false);
    expect(h.loader.isPageFontLoaded(3)).toBe(false);
    h.setNetwork(true);
    expect(await h.loader.ensurePageFont(3)).toBe(true);
    expect(h.loader.isPageFontLoaded(3)).toBe(true);
  });

  it('does not cache a failed answer', async () => {
    fake.setFault(/p9\.woff2$/, { status: 503 });
    try {
      const h = harness(fake);
      expect(await h.loader.ensurePageFont(9)).toBe(false);
      const cache = await h.storage.open(pageFontCacheName);
      expect(cache.entries.size).toBe(0);
      // The face was given the URL as its source after the failed answer.
      expect(h.sources).toEqual([`url("${pageFontUrl(fake.origin, 9)}")`]);
    } finally {
      fake.clearFaults();
    }
  });

  it('loads the face straight from its URL where there is no Cache Storage', async () => {
    fake.clearRequests();
    const h = harness(fake, { withCaches: false });
    expect(await h.loader.ensurePageFont(604)).toBe(true);
    expect(h.sources).toEqual([`url("${pageFontUrl(fake.origin, 604)}")`]);
    expect(h.fontRequests()).toEqual(['/fonts/quran/hafs/v2/woff2/p604.woff2']);
  });
});

// The dependencies of a harness without its network switch, for a second "run" over its cache.
function harnessDepsOver(h: ReturnType<typeof harness>, fake: FakeService): PageFontDeps {
  return {
    fontBase: fake.origin,
    fetch: (url, init) => fetch(url, init),
    caches: () => h.storage as unknown as CacheStorage,
    createFace: (family, source) => ({
      async load() {
        if (typeof source === 'string') throw new Error('expected cached bytes');
      },
      family,
    }),
    addFace: () => undefined,
  };
}
