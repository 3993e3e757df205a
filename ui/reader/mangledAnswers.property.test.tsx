// Mangled answers of the content service for a chapter's verses: whatever the service sends,
// the client answers verses the reader draws in every mode without throwing, and a malformed
// answer is neither shown nor kept in the memory cache.
import { cleanup, render } from '@testing-library/preact';
import fc from 'fast-check';
import { afterEach, beforeAll, describe, expect, it } from 'vitest';
import { isVerseList } from '../content/answers';
import { hasBuiltInData, newClient, withContentService } from '../content/testing/clientHarness';
import { ReaderView } from './ReaderView';
import { builtInVerses, readerProps } from './testing/readerProps';

afterEach(cleanup);

type Json = null | boolean | number | string | Json[] | { [k: string]: Json };

/** The value with the member at `path` (indices picked modulo each level's size) replaced or removed. */
function mangle(value: Json, path: number[], replacement: Json | undefined): Json {
  if (path.length === 0 || value === null || typeof value !== 'object') return replacement === undefined ? null : replacement;
  const keys = Array.isArray(value) ? value.map((_, i) => i) : Object.keys(value);
  if (keys.length === 0) return value;
  const key = keys[path[0] % keys.length];
  const copy: Json = Array.isArray(value) ? [...value] : { ...value };
  const inner = mangle((copy as Record<string | number, Json>)[key], path.slice(1), replacement);
  if (path.length === 1 && replacement === undefined) {
    if (Array.isArray(copy)) copy.splice(key as number, 1);
    else delete (copy as Record<string, Json>)[key];
  } else {
    (copy as Record<string | number, Json>)[key] = inner;
  }
  return copy;
}

describe.skipIf(!hasBuiltInData)('the reader over mangled verse answers', () => {
  const service = withContentService();
  let original: Json;

  beforeAll(async () => {
    const response = await fetch(`${service.fake.url}/verses/by_chapter/1?words=true&translations=85&per_page=300`);
    original = (await response.json()) as Json;
    builtInVerses(1);
  }, 60_000);

  it('never throws, and shows only whole verse lists', async () => {
    const edit = fc.record({
      path: fc.array(fc.nat(40), { minLength: 1, maxLength: 6 }),
      replacement: fc.option(fc.jsonValue({ maxDepth: 2 }), { nil: undefined }),
    });
    await fc.assert(
      fc.asyncProperty(fc.array(edit, { minLength: 1, maxLength: 3 }), async (edits) => {
        const answer = edits.reduce((v, e) => mangle(v, e.path, e.replacement as Json | undefined), original);
        service.fake.setFault('/api/v4/verses/by_chapter/1', { json: answer });
        // The built-in text as the last fallback, read here without the page's own origin.
        const { client } = newClient(service.fake, service.app, { loadBuiltInChapter: async (id) => builtInVerses(id) });
        const { verses, fromOffline } = await client.loadChapterVerses(1, [85], 'en');
        expect(isVerseList(verses)).toBe(true);
        const body = (answer as { verses?: unknown } | null)?.verses;
        if (!isVerseList(body)) {
          expect(fromOffline).toBe(true);
          // Not cached: the next call asks the service again.
          service.fake.clearRequests();
          await client.loadChapterVerses(1, [85], 'en');
          expect(service.fake.requests.some((r) => r.path === '/api/v4/verses/by_chapter/1')).toBe(true);
        }
        for (const readerMode of ['study', 'mushaf'] as const) {
          const { unmount, container } = render(<ReaderView {...readerProps(1, { verses }, { readerMode })} />);
          expect(container.textContent).not.toBe('');
          unmount();
        }
      }),
      { numRuns: 60 },
    );
  }, 240_000);
});
