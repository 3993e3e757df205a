// @vitest-environment node
import { describe, expect, it, vi } from 'vitest';
import { gzipSync } from 'node:zlib';
import { BUILT_IN_TEXT_URL, builtInChapterLoader } from './builtIn';
import { readGeneratedText, readGeneratedTextBytes } from './testing/generatedData';

const served = readGeneratedTextBytes();

/** A fetch that answers `body` after a tick, counting its requests. */
function fakeFetch(answer: () => Response | Promise<Response>) {
  return vi.fn(async (_url: string) => {
    await new Promise((resolve) => setTimeout(resolve, 1));
    return answer();
  });
}

describe('loadBuiltInChapter', () => {
  it('makes one request for calls made at the same moment and serves later calls from memory', async () => {
    const fetcher = fakeFetch(() => new Response(new Uint8Array(served), { status: 200 }));
    const load = builtInChapterLoader(fetcher);
    const [first, second] = await Promise.all([load(9), load(9)]);
    expect(fetcher).toHaveBeenCalledTimes(1);
    expect(fetcher).toHaveBeenCalledWith(BUILT_IN_TEXT_URL);
    expect(first).toHaveLength(129);
    expect(second).toBe(first);

    expect((await load(2))?.[254].verse_key).toBe('2:255');
    expect(await load(0)).toBeNull();
    expect(await load(115)).toBeNull();
    expect(await load(1.5)).toBeNull();
    expect(fetcher).toHaveBeenCalledTimes(1);
  });

  it.each([
    { failure: 'a status outside 200..299', answer: () => new Response('missing', { status: 404 }) },
    { failure: 'a network error', answer: () => Promise.reject(new TypeError('Failed to fetch')) },
    { failure: 'a response without a body', answer: () => new Response(null, { status: 200 }) },
    { failure: 'a body that is not gzip', answer: () => new Response('{"1":[]}', { status: 200 }) },
    { failure: 'gzip that is not JSON', answer: () => new Response(new Uint8Array(gzipSync('{"1":')), { status: 200 }) },
    {
      failure: 'a gzip stream cut inside its first chapter',
      answer: () => new Response(new Uint8Array(served.subarray(0, 512)), { status: 200 }),
    },
  ])('answers null after $failure, and keeps answering null without asking again', async ({ answer }) => {
    const fetcher = fakeFetch(answer);
    const load = builtInChapterLoader(fetcher);
    expect(await load(1)).toBeNull();
    expect(await load(2)).toBeNull();
    expect(fetcher).toHaveBeenCalledTimes(1);
  });
});

describe('loadBuiltInChapter on other layouts of the text', () => {
  const text = readGeneratedText();
  const lines = Object.entries(text).map(([id, verses]) => `${JSON.stringify(id)}:${JSON.stringify(verses)}`);
  const serve = (body: string) => fakeFetch(() => new Response(new Uint8Array(gzipSync(body)), { status: 200 }));

  it('reads an older file that holds the whole table on one line', async () => {
    const load = builtInChapterLoader(serve(JSON.stringify(text)));
    expect((await load(2))?.[254].verse_key).toBe('2:255');
    expect(await load(114)).toHaveLength(6);
    expect(await load(115)).toBeNull();
  });

  it('answers null for a chapter whose line is not sound and keeps the others readable', async () => {
    const broken = lines.map((line, at) => (at === 1 ? line.slice(0, -40) : line));
    const load = builtInChapterLoader(serve(`{${broken.join(',\n')}}`));
    expect(await load(2)).toBeNull();
    expect(await load(1)).toHaveLength(7);
    expect((await load(114))?.[5].verse_key).toBe('114:6');
  });
});

describe('loadBuiltInChapter while the text arrives', () => {
  /** A body that sends the first `bytes` of the text and then holds, or fails, until told. */
  function heldBody(bytes: number) {
    let release!: (how: 'rest' | 'fail') => void;
    const body = new ReadableStream<Uint8Array>({
      start(controller) {
        controller.enqueue(new Uint8Array(served.subarray(0, bytes)));
        release = (how) => {
          if (how === 'fail') controller.error(new TypeError('connection reset'));
          else {
            controller.enqueue(new Uint8Array(served.subarray(bytes)));
            controller.close();
          }
        };
      },
    });
    return { response: new Response(body, { status: 200 }), release: (how: 'rest' | 'fail') => release(how) };
  }

  it.each(['rest', 'fail'] as const)('answers the early chapters before the rest has come, then the rest or null (%s)', async (how) => {
    // A third of the compressed text holds the first chapters whole.
    const held = heldBody(Math.floor(served.length / 3));
    const fetcher = fakeFetch(() => held.response);
    const load = builtInChapterLoader(fetcher);
    const last = load(114);
    let lastSettled = false;
    void last.then(() => (lastSettled = true));
    expect((await load(2))?.[254].verse_key).toBe('2:255');
    expect(await load(1)).toHaveLength(7);
    expect(lastSettled).toBe(false);
    held.release(how);
    const lastChapter = await last;
    if (how === 'rest') expect(lastChapter?.map((v) => v.verse_key)).toEqual(['114:1', '114:2', '114:3', '114:4', '114:5', '114:6']);
    else expect(lastChapter).toBeNull();
    // What was read stays readable; nothing is asked for again.
    expect(await load(2)).toHaveLength(286);
    expect(fetcher).toHaveBeenCalledTimes(1);
  });
});
