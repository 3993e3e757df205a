import { cleanup, render } from '@testing-library/preact';
import { afterEach, describe, expect, it } from 'vitest';
import { defaultSettings, type SettingsRecord } from '../appearance/settings';
import { ListeningStage } from '../audio/ListeningStage';
import { stageProps } from '../audio/testing/stageProps';
import { initialPlaybackState } from '../audio/types';
import type { VerseRecord, WordRecord } from '../content/types';
import { fixtureChapter } from '../search/chapterFixture.testutil';
import { drawnScript } from './readerText';
import { ReaderView } from './ReaderView';
import { builtInVerses, readerProps } from './testing/readerProps';

afterEach(cleanup);

// The built-in text has no IndoPak text. What matters here is whether a word has one, so each
// word is given a copy of its own Uthmani text as its IndoPak text.
const withIndopak = (verse: VerseRecord): VerseRecord => ({
  ...verse,
  text_indopak: verse.text_uthmani,
  words: verse.words.map((w) => (w.char_type_name === 'end' ? w : { ...w, text_indopak: w.text_uthmani })),
});

const marked = (container: Element, selector: string) =>
  [...container.querySelectorAll<HTMLElement>(selector)].map((element) => element.dataset.script ?? null);

function study(verses: VerseRecord[], settings: Partial<SettingsRecord>) {
  return render(<ReaderView {...readerProps(1, { verses }, { showWordByWord: true, ...settings })} />);
}

describe('the script a line of words is drawn in', () => {
  const words = builtInVerses(1)[0].words;
  const end = words.filter((w) => w.char_type_name === 'end');
  const given = words.map((w) => (w.char_type_name === 'end' ? w : { ...w, text_indopak: w.text_uthmani }));
  const oneMissing = given.map((w, i) => (i === 0 ? words[0] : w));
  it.each<[string, WordRecord[], string, string]>([
    ['Uthmani chosen, IndoPak text present', given, 'uthmani', 'uthmani'],
    ['IndoPak chosen, every word has its text', given, 'indopak', 'indopak'],
    ['IndoPak chosen, the built-in text (none)', words, 'indopak', 'uthmani'],
    ['IndoPak chosen, one word falls back', oneMissing, 'indopak', 'uthmani'],
    ['IndoPak chosen, only the verse number', end, 'indopak', 'uthmani'],
  ])('%s: %s', (_name, line, script, expected) => {
    expect(drawnScript(line, script)).toBe(expected);
  });
});

describe('IndoPak text in Nastaliq, in every view that draws it', () => {
  it('marks the line and the word strip of the verses drawn in their IndoPak text, and only those', () => {
    const verses = builtInVerses(1).map((v, i) => (i < 2 ? withIndopak(v) : v));
    const { container } = study(verses, { arabicScript: 'indopak' });
    const expected = verses.map((_, i) => (i < 2 ? 'indopak' : null));
    expect(marked(container, '.verse-arabic')).toEqual(expected);
    expect(marked(container, '.wbw-strip')).toEqual(expected);
  });

  it('leaves the rows exactly as they were where no IndoPak text is drawn', () => {
    const plain = study(builtInVerses(1), {}).container.querySelector('.verse-stream')!.innerHTML;
    cleanup();
    // Uthmani chosen: IndoPak text present or not changes nothing.
    const present = study(builtInVerses(1).map(withIndopak), {}).container.querySelector('.verse-stream')!.innerHTML;
    expect(present).toBe(plain);
    cleanup();
    // IndoPak chosen over the built-in text: the Uthmani text in the chosen font, as before.
    const fallback = study(builtInVerses(1), { arabicScript: 'indopak' }).container.querySelector('.verse-stream')!.innerHTML;
    expect(fallback).toBe(plain);
    expect(plain).not.toContain('data-script');
  });

  it('marks the lines of a Mushaf page in text mode when all of its words have IndoPak text', () => {
    const mushaf = (verses: VerseRecord[]) =>
      render(<ReaderView {...readerProps(1, { verses }, { readerMode: 'mushaf', arabicScript: 'indopak' })} />).container;
    expect(marked(mushaf(builtInVerses(1).map(withIndopak)), '.is-text .folio-lines')).toEqual(['indopak']);
    cleanup();
    const mixed = builtInVerses(1).map((v, i) => (i === 0 ? v : withIndopak(v)));
    expect(marked(mushaf(mixed), '.folio-lines')).toEqual([null]);
  });

  it('marks the listening stage’s verse when it is drawn in its IndoPak text', () => {
    const stage = (verses: VerseRecord[], arabicScript: 'uthmani' | 'indopak') => {
      const props = stageProps({
        surah: fixtureChapter(1),
        verses,
        settings: { ...defaultSettings(), arabicScript },
        playback: { ...initialPlaybackState, chapterId: 1, activeVerseKey: '1:2' },
      });
      const { container } = render(<ListeningStage {...props} />);
      const line = marked(container, '.stage-arabic');
      cleanup();
      return line;
    };
    const given = builtInVerses(1).map(withIndopak);
    expect(stage(given, 'indopak')).toEqual(['indopak']);
    expect(stage(given, 'uthmani')).toEqual([null]);
    expect(stage(builtInVerses(1), 'indopak')).toEqual([null]);
  });
});
