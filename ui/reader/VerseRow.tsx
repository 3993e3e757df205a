import { memo } from 'preact/compat';
import { useRef } from 'preact/hooks';
import type { TranslationSegment, VerseRecord, WordRecord } from '../content/types';
import { Icon, type IconName } from '../controls/Icon';
import type { StringTable } from '../i18n/strings';
import type { PlayerNodes } from './playerNodes';
import { drawnScript, isEndMarker, verseNumberOrnament, wordTextForScript, wordTooltip } from './readerText';
import { handleWordKeys } from './wordKeys';
import { ShapedWord } from './shaping/ShapedText';
import { useShapedRuns } from './shaping/useShapedRuns';
import { firstLetterHint, isWordHidden, revealStepForKey, type RevealStep } from './memorize/reveal';
import { VeiledWord } from './memorize/VeiledWord';

export interface OpenFootnote {
  verseKey: string;
  label: string;
  text: string;
}

/** Stable handlers shared by every row, so rows re-render only when their own data changes. */
export interface VerseRowActions {
  playFromVerse: (verseKey: string) => void;
  repeatFromVerse: (verseKey: string) => void;
  toggleBookmark: (verse: VerseRecord) => void;
  openTafsir: (verse: VerseRecord) => void;
  copyVerse: (verse: VerseRecord) => void;
  toggleFootnote: (verseKey: string, footnoteId: string, label: string) => void;
  closeFootnote: () => void;
  split: (html: string) => TranslationSegment[];
  revealStep: (verseKey: string, total: number, step: RevealStep) => void;
  listenThenReveal: (verseKey: string) => void;
  toggleMemorized: (verseKey: string) => void;
}

/** A row's part in memorization mode, flat so that the rows' memo compares it cheaply. */
export interface RowMemorizeProps {
  /** Words shown from the verse's start, or null (the default) when the mode is off. */
  revealed?: number | null;
  hints?: boolean;
  isMemorized?: boolean;
  /** The verse was just heard and waits for the user's recitation. */
  isReciting?: boolean;
  /** Id of the text that tells the reveal keys. */
  keysHintId?: string;
}

export interface VerseRowProps extends RowMemorizeProps {
  verse: VerseRecord;
  strings: StringTable;
  /** Name of a verse's line of words, before its key. */
  wordsLabel: string;
  script: string;
  showWordByWord: boolean;
  showTransliteration: boolean;
  showTranslations: boolean;
  isBookmarked: boolean;
  hasNote: boolean;
  isCopied: boolean;
  /** The open footnote when it belongs to this verse. */
  footnote: OpenFootnote | null;
  isDeferred: boolean;
  nodes: PlayerNodes;
  actions: VerseRowActions;
}

const wordKeyOf = (verse: VerseRecord, word: WordRecord) => `${verse.verse_key}:${word.position}`;

// One listener per line instead of one per word: chapters run to thousands of words.
function playClipOf(event: Event, nodes: PlayerNodes) {
  const word = (event.target as Element | null)?.closest?.('[data-clip]');
  if (word) nodes.playWordClip(word.getAttribute('data-clip'));
}

interface VerseActionProps {
  action?: string;
  pressed?: boolean;
  copied?: boolean;
  label: string;
  /** The tooltip, when it is not the label. */
  title?: string;
  icon: IconName;
  onClick: () => void;
}

// A plain call rather than a component: four per verse, and a chapter has hundreds of verses.
function verseAction(p: VerseActionProps) {
  return (
    <button
      type="button"
      class="verse-action"
      data-action={p.action}
      data-copied={p.copied ? 'true' : undefined}
      aria-pressed={p.pressed}
      aria-label={p.label}
      title={p.title ?? p.label}
      onClick={p.onClick}
    >
      <Icon name={p.icon} size={16} />
    </button>
  );
}

/** Index of each word among the verse's words without its end marker; -1 for the marker. */
function wordIndexes(words: readonly WordRecord[]): number[] {
  let n = 0;
  return words.map((word) => (isEndMarker(word) ? -1 : n++));
}

export const VerseRow = memo(function VerseRow(props: VerseRowProps) {
  const { verse, strings, script, nodes, actions } = props;
  const key = verse.verse_key;
  const words = verse.words ?? [];
  const revealed = props.revealed ?? null;
  const memorizing = revealed !== null;
  const indexes = wordIndexes(words);
  const total = indexes.filter((i) => i >= 0).length;
  const hidden = (i: number) => memorizing && indexes[i] >= 0 && isWordHidden(indexes[i], revealed);
  const hintOf = (text: string) => (props.hints ? firstLetterHint(text) : '');
  const translations = props.showTranslations ? (verse.translations ?? []) : [];
  const texts = words.map((word) => (isEndMarker(word) ? verseNumberOrnament(verse.verse_number) : wordTextForScript(word, script)));
  const drawn = drawnScript(words, script);
  const scriptMark = drawn === 'indopak' ? drawn : undefined;
  const arabicRef = useRef<HTMLParagraphElement>(null);
  const runs = useShapedRuns(texts, arabicRef, drawn);
  return (
    <article id={`verse-${key}`} class={props.isDeferred ? 'verse-row reader-deferred' : 'verse-row'} ref={nodes.verseRef(key)}>
      <div class="verse-head">
        <span class="verse-label">
          <bdi>{key}</bdi> · {strings.page} {verse.page_number} · {strings.juz} {verse.juz_number}
        </span>
        <div class="verse-actions">
          {verseAction({
            label: `${strings.playFromHere} ${key}`,
            title: strings.playFromHere,
            icon: 'play',
            onClick: () => actions.playFromVerse(key),
          })}
          {verseAction({
            action: 'repeat-from',
            label: `${strings.repeatFromHere} ${key}`,
            title: strings.repeatFromHere,
            icon: 'repeat',
            onClick: () => actions.repeatFromVerse(key),
          })}
          {verseAction({
            action: 'bookmark',
            pressed: props.isBookmarked,
            // The name says which verse; the pressed state says whether it is marked.
            label: `${strings.bookmark} ${key}`,
            title: props.isBookmarked ? strings.bookmarked : strings.bookmark,
            icon: 'bookmark',
            onClick: () => actions.toggleBookmark(verse),
          })}
          {verseAction({
            action: 'tafsir',
            pressed: props.hasNote,
            label: `${strings.tafsirAndNote} ${key}`,
            title: strings.tafsirAndNote,
            icon: 'message',
            onClick: () => actions.openTafsir(verse),
          })}
          {verseAction({
            action: 'copy',
            copied: props.isCopied,
            label: `${strings.copyVerse} ${key}`,
            title: strings.copyVerse,
            icon: props.isCopied ? 'check' : 'copy',
            onClick: () => actions.copyVerse(verse),
          })}
          {memorizing && (
            <>
              {verseAction({
                action: 'reveal-verse',
                label: `${strings.revealVerse} ${key}`,
                title: strings.revealVerse,
                icon: 'eye',
                onClick: () => actions.revealStep(key, total, 'all'),
              })}
              {verseAction({
                action: 'listen-reveal',
                label: `${strings.listenThenReveal} ${key}`,
                title: strings.listenThenReveal,
                icon: 'headphones',
                onClick: () => actions.listenThenReveal(key),
              })}
              {verseAction({
                action: 'memorized',
                pressed: props.isMemorized ?? false,
                label: `${strings.markMemorized} ${key}`,
                title: strings.markMemorized,
                icon: 'check',
                onClick: () => actions.toggleMemorized(key),
              })}
            </>
          )}
        </div>
      </div>

      <p
        ref={arabicRef}
        class="verse-arabic"
        dir="rtl"
        lang="ar"
        data-script={scriptMark}
        data-shaped={runs ? 'true' : undefined}
        data-recite={props.isReciting ? 'true' : undefined}
        onClick={(event) => {
          // A hidden word gives back the next one, in reading order; a shown word plays.
          if (memorizing && (event.target as Element | null)?.closest?.('.hifz-veil')) {
            actions.revealStep(key, total, 'next');
            return;
          }
          playClipOf(event, nodes);
        }}
        // Without the strip, the line itself carries the word clips to the keyboard.
        {...(memorizing
          ? {
              tabIndex: 0,
              role: 'group',
              'aria-label': `${props.wordsLabel} ${key}`,
              'aria-describedby': props.keysHintId,
              'data-own-arrows': '',
              'data-revealed': String(revealed),
              onKeyDown: (event: KeyboardEvent) => {
                if (event.altKey || event.ctrlKey || event.metaKey || event.shiftKey) return;
                const step = revealStepForKey(event.key);
                if (!step) return;
                event.preventDefault();
                actions.revealStep(key, total, step);
              },
            }
          : props.showWordByWord || !words.some((w) => w.audio_url)
            ? {}
            : {
                tabIndex: 0,
                role: 'group',
                'aria-label': `${props.wordsLabel} ${key}`,
                'data-own-arrows': '',
                onKeyDown: (event: KeyboardEvent) =>
                  handleWordKeys(event, '[data-clip]', (word) => nodes.playWordClip(word.getAttribute('data-clip'))),
              })}
      >
        {words.map((word, i) =>
          isEndMarker(word) ? (
            <span key={word.id} class="verse-end">
              <ShapedWord text={texts[i]} run={runs?.[i]} />
            </span>
          ) : (
            <span
              key={word.id}
              class="reader-word"
              // The meaning would give the hidden word away.
              title={hidden(i) ? undefined : wordTooltip(word)}
              // The strip's buttons take the word marks while it is shown.
              ref={props.showWordByWord ? undefined : nodes.wordRef(wordKeyOf(verse, word), 'line')}
              data-clip={word.audio_url || undefined}
            >
              <VeiledWord text={texts[i]} run={runs?.[i]} hidden={hidden(i)} hint={hintOf(texts[i])} />{' '}
            </span>
          ),
        )}
      </p>

      {props.showWordByWord && (
        <div
          class="wbw-strip"
          role="group"
          aria-label={strings.wordByWord}
          dir="rtl"
          data-script={scriptMark}
          onClick={(event) => playClipOf(event, nodes)}
        >
          {words.map((word, i) =>
            isEndMarker(word) ? null : (
              <button
                key={word.id}
                type="button"
                class="wbw-word"
                ref={nodes.wordRef(wordKeyOf(verse, word), 'strip')}
                data-clip={word.audio_url || undefined}
              >
                <span class="wbw-arabic" lang="ar">
                  <VeiledWord text={texts[i]} run={runs?.[i]} hidden={hidden(i)} hint={hintOf(texts[i])} />
                </span>
                {props.showTransliteration && word.transliteration?.text && (
                  <span class="wbw-transliteration" dir="ltr">
                    {hidden(i) ? (
                      <span class="hifz-veil" aria-hidden="true">
                        <span class="hifz-ink">{word.transliteration.text}</span>
                      </span>
                    ) : (
                      word.transliteration.text
                    )}
                  </span>
                )}
                {word.translation?.text && (
                  <span class="wbw-meaning" dir="ltr">
                    {word.translation.text}
                  </span>
                )}
              </button>
            ),
          )}
        </div>
      )}

      {translations.map((translation) => (
        <p key={translation.id} class="verse-translation" dir="auto">
          {actions.split(translation.text).map((segment, i) =>
            segment.type === 'text' ? (
              <span key={i}>{segment.value} </span>
            ) : (
              <sup key={i} class="footnote-ref">
                <button
                  type="button"
                  aria-label={`${strings.footnoteTitle} ${segment.label}`}
                  aria-expanded={props.footnote?.label === segment.label}
                  onClick={() => actions.toggleFootnote(key, segment.id, segment.label)}
                >
                  {segment.label}
                </button>
              </sup>
            ),
          )}
        </p>
      ))}

      {props.footnote && (
        <aside class="footnote-region" aria-live="polite">
          <div class="footnote-head">
            <h3 class="footnote-title">
              {strings.footnoteTitle} ({props.footnote.label})
            </h3>
            <button type="button" class="btn footnote-close" onClick={actions.closeFootnote}>
              {strings.close}
            </button>
          </div>
          <p class="footnote-text" dir="auto">
            {props.footnote.text}
          </p>
        </aside>
      )}
    </article>
  );
});
