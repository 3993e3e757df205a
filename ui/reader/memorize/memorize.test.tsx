import { existsSync, readFileSync } from 'node:fs';
import { act, cleanup, fireEvent, render, waitFor } from '@testing-library/preact';
import { afterEach, beforeAll, describe, expect, it, vi } from 'vitest';
import { ReaderView } from '../ReaderView';
import { forceShapedText, shapeEveryRow } from '../shaping/drawRule';
import { builtInVerses, readerProps } from '../testing/readerProps';
import { applyRevealStep, firstLetterHint, revealStepForKey } from './reveal';
import { createRevealStore } from './revealStore';

afterEach(() => {
  cleanup();
  forceShapedText(null);
  shapeEveryRow(false);
});
beforeAll(() => void builtInVerses(1), 60_000);

describe('reveal steps', () => {
  it.each([
    [0, 5, 'next', 1],
    [4, 5, 'next', 5],
    [5, 5, 'next', 5],
    [3, 5, 'back', 2],
    [0, 5, 'back', 0],
    [2, 5, 'all', 5],
    [4, 5, 'none', 0],
    // A stored count from a longer text of the verse is brought back inside it.
    [9, 5, 'back', 4],
    [Number.NaN, 5, 'next', 1],
  ] as const)('%d of %d shown, %s gives %d', (shown, total, step, expected) => {
    expect(applyRevealStep(shown, total, step)).toBe(expected);
  });

  it.each([
    ['Enter', true, 'next'],
    ['ArrowLeft', true, 'next'],
    ['ArrowRight', true, 'back'],
    ['ArrowRight', false, 'next'],
    ['ArrowLeft', false, 'back'],
    ['End', true, 'all'],
    ['Home', true, 'none'],
    [' ', true, null],
    ['a', true, null],
  ] as const)('%s in text that runs right to left: %s → %s', (key, rtl, expected) => {
    expect(revealStepForKey(key, rtl)).toBe(expected);
  });

  it.each([
    ['a vowel sign before the letter', '\u064E\u0628\u0650', '\u0628'],
    ['a tatweel and a dagger alef first', '\u0640\u0670\u0644', '\u0644'],
    ['an annotation mark first', '\u06DF\u0645', '\u0645'],
    ['nothing but marks', '\u064E\u0650', ''],
    ['an empty word', '', ''],
  ])('hints %s with its first letter', (_name, word, hint) => {
    expect(firstLetterHint(word)).toBe(hint);
  });

  it('hints every word of the built-in text with a base letter', () => {
    for (const verse of builtInVerses(1)) {
      for (const word of verse.words.filter((w) => w.char_type_name !== 'end')) {
        const hint = firstLetterHint(word.text_uthmani ?? '');
        expect(hint, word.text_uthmani).toMatch(/^\p{Lo}$/u);
        expect(word.text_uthmani?.includes(hint)).toBe(true);
      }
    }
  });
});

describe('the shared reveal store', () => {
  it('counts shown words per verse and ends "listen, then reveal" once the verse is whole', () => {
    const store = createRevealStore();
    const seen = vi.fn();
    store.subscribe(seen);
    store.step('1:2', 4, 'all');
    store.listen('1:2');
    expect(store.get()).toEqual({ revealed: { '1:2': 0 }, listening: '1:2', current: '1:2' });
    store.step('1:2', 4, 'next');
    expect(store.get().listening).toBe('1:2');
    store.step('1:3', 3, 'all');
    expect(store.get().listening).toBe('1:2');
    store.step('1:2', 4, 'all');
    expect(store.get()).toMatchObject({ revealed: { '1:2': 4, '1:3': 3 }, listening: null });
    store.reset();
    expect(store.get()).toEqual({ revealed: {}, listening: null, current: null });
    expect(seen).toHaveBeenCalledTimes(6);
  });
});

const lineOf = (container: Element, key: string) => {
  const line = container.querySelector<HTMLElement>(`#verse-${key.replace(':', '\\:')} .verse-arabic`);
  if (!line) throw new Error(`no line of ${key}`);
  return line;
};
const wordsOf = (line: Element) => [...line.querySelectorAll<HTMLElement>('.reader-word')];
const hiddenCount = (line: Element) => wordsOf(line).filter((w) => w.querySelector('.hifz-veil')).length;

function memorizingReader(overrides = {}, settings = {}) {
  const revealStore = createRevealStore();
  // Meanings for the tooltips, which must not give a hidden word away.
  const verses = builtInVerses(1).map((v) => ({
    ...v,
    words: v.words.map((w, i) => ({ ...w, translation: { text: `meaning ${i + 1}`, language_name: 'english' } })),
  }));
  const props = readerProps(
    1,
    {
      verses,
      revealStore,
      memorizedAyahs: ['1:3'],
      onChangeMemorize: vi.fn(),
      onListenThenReveal: vi.fn(),
      onRecited: vi.fn(),
      onToggleMemorizedAyah: vi.fn(),
      ...overrides,
    },
    { memorize: true, ...settings },
  );
  return { props, revealStore, ...render(<ReaderView {...props} />) };
}

describe('memorization mode in Study', () => {
  it('changes nothing in the verse rows while it is off', () => {
    const plain = render(<ReaderView {...readerProps(1)} />);
    const before = plain.container.querySelector('.verse-stream')?.innerHTML;
    cleanup();
    const offered = render(
      <ReaderView {...readerProps(1, { onChangeMemorize: vi.fn(), memorizedAyahs: ['1:1'], revealStore: createRevealStore() })} />,
    );
    expect(offered.container.querySelector('.verse-stream')?.innerHTML).toBe(before);
    expect(offered.container.querySelector('[data-toggle="memorize"]')?.getAttribute('aria-pressed')).toBe('false');
  });

  it('hides every word from sight, tooltips and assistive technology, keeping its drawing in the line', () => {
    const { container } = memorizingReader();
    const line = lineOf(container, '1:2');
    const words = wordsOf(line);
    expect(hiddenCount(line)).toBe(words.length);
    for (const word of words) {
      expect(word.title).toBe('');
      expect(word.querySelector('.hifz-veil')?.getAttribute('aria-hidden')).toBe('true');
      // The text stays inside, unseen, so the word keeps its width.
      expect(word.querySelector('.hifz-ink')?.textContent).not.toBe('');
    }
    // The verse number is no part of what is recited.
    expect(line.querySelector('.verse-end .hifz-veil')).toBeNull();
  });

  it('reveals word by word with the keys in both directions, and the verse at once', () => {
    const { container } = memorizingReader();
    const line = lineOf(container, '1:2');
    const total = wordsOf(line).length;
    const press = (key: string) => fireEvent.keyDown(line, { key });
    press('ArrowLeft');
    expect(hiddenCount(line)).toBe(total - 1);
    expect(wordsOf(line)[0].querySelector('.hifz-veil')).toBeNull();
    expect(wordsOf(line)[0].title).toBe('meaning 1');
    expect(wordsOf(line)[1].title).toBe('');
    press('Enter');
    expect(hiddenCount(line)).toBe(total - 2);
    press('ArrowRight');
    expect(hiddenCount(line)).toBe(total - 1);
    expect(wordsOf(line)[1].querySelector('.hifz-veil')).not.toBeNull();
    press('End');
    expect(hiddenCount(line)).toBe(0);
    press('Home');
    expect(hiddenCount(line)).toBe(total);
    // Other verses keep their own state.
    expect(hiddenCount(lineOf(container, '1:3'))).toBe(wordsOf(lineOf(container, '1:3')).length);
    fireEvent.click(container.querySelector('#verse-1\\:3 [data-action="reveal-verse"]')!);
    expect(hiddenCount(lineOf(container, '1:3'))).toBe(0);
  });

  it('shows the next word in order for a click on any hidden word, and plays a shown word', () => {
    const { container, props } = memorizingReader();
    const line = lineOf(container, '1:2');
    const words = wordsOf(line);
    words[0].setAttribute('data-clip', 'clip-1.mp3');
    fireEvent.click(words[2].querySelector('.hifz-ink')!);
    expect(words[0].querySelector('.hifz-veil')).toBeNull();
    expect(words[2].querySelector('.hifz-veil')).not.toBeNull();
    expect(props.player?.playWordClip).not.toHaveBeenCalled();
    fireEvent.click(wordsOf(line)[0]);
    expect(props.player?.playWordClip).toHaveBeenCalledTimes(1);
  });

  it('gives hints of the first letter only when asked', () => {
    const { container, props, revealStore } = memorizingReader();
    expect(container.querySelector('.hifz-hint')).toBeNull();
    cleanup();
    const hinted = render(<ReaderView {...props} revealStore={revealStore} settings={{ ...props.settings, memorizeHints: true }} />);
    const line = lineOf(hinted.container, '1:2');
    const first = builtInVerses(1)[1].words[0].text_uthmani ?? '';
    expect(wordsOf(line)[0].querySelector('.hifz-hint')?.textContent).toBe(firstLetterHint(first));
    expect(wordsOf(line)[0].querySelector('.hifz-hint')?.closest('[aria-hidden="true"]')).not.toBeNull();
  });

  it('listens, waits for the recitation, then reports the verse recited once it is revealed', () => {
    const { container, props } = memorizingReader();
    fireEvent.click(container.querySelector('#verse-1\\:2 [data-action="reveal-verse"]')!);
    fireEvent.click(container.querySelector('#verse-1\\:2 [data-action="listen-reveal"]')!);
    expect(props.onListenThenReveal).toHaveBeenCalledWith('1:2');
    const line = lineOf(container, '1:2');
    // Heard again, the verse is hidden again.
    expect(hiddenCount(line)).toBe(wordsOf(line).length);
    expect(line.dataset.recite).toBe('true');
    expect(container.querySelector('[role="status"]')?.textContent).toContain('1:2');
    fireEvent.keyDown(line, { key: 'End' });
    expect(props.onRecited).toHaveBeenCalledWith('1:2');
    expect(line.dataset.recite).toBeUndefined();
  });

  it('marks verses as memorized from their row', () => {
    const { container, props } = memorizingReader();
    const button = (key: string) => container.querySelector(`#verse-${key.replace(':', '\\:')} [data-action="memorized"]`)!;
    expect(button('1:3').getAttribute('aria-pressed')).toBe('true');
    expect(button('1:2').getAttribute('aria-pressed')).toBe('false');
    fireEvent.click(button('1:2'));
    expect(props.onToggleMemorizedAyah).toHaveBeenCalledWith('1:2');
  });

  it('switches on with every verse hidden again, and is not offered in Mushaf Flow', () => {
    const revealStore = createRevealStore();
    revealStore.step('1:2', 4, 'all');
    const onChangeMemorize = vi.fn();
    const { container } = render(<ReaderView {...readerProps(1, { revealStore, onChangeMemorize })} />);
    fireEvent.click(container.querySelector('[data-toggle="memorize"]')!);
    expect(onChangeMemorize).toHaveBeenCalledWith({ memorize: true });
    expect(revealStore.get().revealed).toEqual({});
    cleanup();
    const mushaf = render(<ReaderView {...readerProps(1, { revealStore, onChangeMemorize }, { readerMode: 'mushaf', memorize: true })} />);
    expect(mushaf.container.querySelector('[data-toggle="memorize"]')).toBeNull();
    expect(mushaf.container.querySelector('.hifz-veil')).toBeNull();
  });
});

const amiriDir = '/usr/share/fonts/opentype/fonts-hosny-amiri';
const fontFiles: Record<string, string> = {
  '/fonts/AmiriQuran.ttf': `${amiriDir}/AmiriQuran.ttf`,
  '/fonts/Amiri-Regular.ttf': `${amiriDir}/Amiri-Regular.ttf`,
};
const noFonts = Object.values(fontFiles).some((file) => !existsSync(file));

describe.skipIf(noFonts)('memorization mode on the shaped drawing', () => {
  beforeAll(() => {
    vi.stubGlobal('fetch', async (url: string) => {
      const file = fontFiles[new URL(url, 'http://localhost/').pathname];
      return file ? new Response(readFileSync(file)) : new Response('', { status: 404 });
    });
  });

  it('veils the drawn glyphs of hidden words at the width the shaping gives, and gives them back', async () => {
    forceShapedText(true);
    shapeEveryRow(true);
    const { container } = memorizingReader();
    const line = lineOf(container, '1:2');
    await waitFor(() => expect(line.dataset.shaped).toBe('true'), { timeout: 20_000 });
    const widths = () => wordsOf(line).map((w) => w.querySelector<SVGElement>('svg.shaped-glyphs')?.style.width);
    const hiddenWidths = widths();
    expect(hiddenWidths.every((width) => width && width.endsWith('em'))).toBe(true);
    for (const word of wordsOf(line)) {
      expect(word.querySelector('.hifz-veil .hifz-ink svg.shaped-glyphs')).not.toBeNull();
    }
    await act(() => {
      fireEvent.keyDown(line, { key: 'ArrowLeft' });
    });
    expect(wordsOf(line)[0].querySelector('.hifz-veil')).toBeNull();
    expect(wordsOf(line)[0].querySelector('.shaped-word svg.shaped-glyphs')).not.toBeNull();
    expect(widths()).toEqual(hiddenWidths);
  });
});
