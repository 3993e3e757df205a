import { useId, useRef } from 'preact/hooks';
import type { SettingsRecord } from '../appearance/settings';
import type { ChapterRecord, VerseRecord } from '../content/types';
import { Icon } from '../controls/Icon';
import { SleekSelect } from '../controls/SleekSelect';
import { chapterDisplayName } from '../i18n/chapterName';
import type { UiLanguage } from '../i18n/strings';
import { tableFor } from '../i18n/t';
import type { AmbientPreset } from './AmbientSoundscape';
import { drawnScript, wordTextForScript } from '../reader/readerText';
import { ShapedLine } from '../reader/shaping/ShapedText';
import { useShapedRuns } from '../reader/shaping/useShapedRuns';
import { ambientChoices, rememberedVerseKey, shownVerse, translationLine } from './listeningStageModel';
import { reciterOptions, type ReciterChoice } from './playerBarModel';
import { StageListeningControls } from './StageListeningControls';
import type { PlaybackState } from './types';
import { fixedEnglish } from '../i18n/fixedEnglish';
import { MemorizeToggles, type MemorizePatch } from '../reader/memorize/MemorizeToggles';
import { firstLetterHint, revealStepForKey } from '../reader/memorize/reveal';
import { revealStore as pageRevealStore, useRevealSnapshot, type RevealStore } from '../reader/memorize/revealStore';
import { VeiledWord } from '../reader/memorize/VeiledWord';
import './ListeningStage.css';

/** The player operations the stage calls directly; the shell passes the one player. */
export interface ListeningStageControls {
  stepVerse(delta: number): void;
  playWordClip(url: string | null | undefined): void;
}

/**
 * Props of the listening stage. The shell wires `surah` = currentSurah,
 * `verses`, `reciters`, `settings`, `playback`, `isOnline` and
 * `downloadedReciterIds` from its state; `player` = recitationPlayer;
 * `onOpenSurahDrawer` opens the drawer, `onSelectReciter` = selectReciter,
 * `onChangeAmbient` / `onChangeAmbientVolume` = updateSettings of
 * `ambientSound` / `ambientVolume`, `onTogglePlaySurah` = togglePlayback().
 */
export interface ListeningStageProps {
  uiLanguage: UiLanguage;
  surah: ChapterRecord | null | undefined;
  verses: readonly VerseRecord[];
  reciters: readonly ReciterChoice[];
  settings: Pick<
    SettingsRecord,
    'selectedReciterId' | 'arabicScript' | 'ambientSound' | 'ambientVolume' | 'playbackSpeed' | 'pauseBetweenVerses'
  > &
    Partial<Pick<SettingsRecord, 'memorize' | 'memorizeHints'>>;
  playback: PlaybackState;
  isOnline: boolean;
  downloadedReciterIds: ReadonlySet<number>;
  player: ListeningStageControls;
  onOpenSurahDrawer(): void;
  onSelectReciter(reciterId: number): void;
  onChangeAmbient(preset: AmbientPreset): void;
  onChangeAmbientVolume(volume: number): void;
  onTogglePlaySurah(): void;
  onChangeSpeed(rate: number): void;
  onChangeVerseGap(gap: number): void;
  /** A range start chosen elsewhere ("Repeat from here"); a new one resets the pickers. */
  rangeDraft?: { verseKey: string } | null;
  /** Plays the current chapter from a verse key. */
  onPlayFromVerse(verseKey: string): void;
  onRepeatRange(from: number, to: number, rounds: number): void;
  onClearRange(): void;
  /** Verse keys the profile marked as memorized. */
  memorizedAyahs?: readonly string[];
  /** Without it the stage offers no memorization mode. */
  onChangeMemorize?(patch: MemorizePatch): void;
  onListenThenReveal?(verseKey: string): void;
  onRecited?(verseKey: string): void;
  onToggleMemorizedAyah?(verseKey: string): void;
  revealStore?: RevealStore;
}

/** The draft's verse number when it belongs to this chapter. */
function draftVerseNumber(draft: { verseKey: string } | null | undefined, chapterId: number): number | null {
  const [chapter, verse] = (draft?.verseKey ?? '').split(':').map(Number);
  return chapter === chapterId && Number.isInteger(verse) ? verse : null;
}

/** The distraction-free listening workspace: one verse at a time, large and centred. */
export function ListeningStage(props: ListeningStageProps) {
  const { uiLanguage, surah, verses, settings, playback, player } = props;
  const table = tableFor(uiLanguage);
  const ambientTitleId = useId();

  // The last active verse of this chapter, forgotten when the chapter changes.
  const memory = useRef<{ chapterId: number | null; key: string | null }>({ chapterId: null, key: null });
  const chapterId = surah?.id ?? null;
  if (memory.current.chapterId !== chapterId) memory.current = { chapterId, key: null };
  memory.current.key = rememberedVerseKey(memory.current.key, playback.activeVerseKey, verses);

  const { verse, next } = shownVerse(verses, playback.activeVerseKey, memory.current.key);
  const heroKey = verse?.verse_key ?? `${surah?.id ?? 1}:1`;
  const playLabel = playback.isPlaying ? table.pause : table.playSurah;
  const translation = verse ? translationLine(verse) : null;
  const stageWords = (verse?.words ?? []).filter((word) => word.char_type_name !== 'end');
  const stageTexts = stageWords.map((word) => wordTextForScript(word, settings.arabicScript));
  const stageScript = drawnScript(stageWords, settings.arabicScript);
  const arabicRef = useRef<HTMLParagraphElement>(null);
  const runs = useShapedRuns(stageTexts, arabicRef, stageScript);

  const revealStore = props.revealStore ?? pageRevealStore;
  const reveals = useRevealSnapshot(revealStore);
  const memorizing = Boolean(settings.memorize && props.onChangeMemorize);
  const shownWords = verse ? (reveals.revealed[verse.verse_key] ?? 0) : 0;
  const revealStep = (step: 'next' | 'back' | 'all' | 'none') => {
    if (!verse) return;
    const key = verse.verse_key;
    const wasHeard = revealStore.get().listening === key;
    revealStore.step(key, stageWords.length, step);
    if (wasHeard && revealStore.get().listening === null) props.onRecited?.(key);
  };
  const isHidden = (i: number) => memorizing && i >= shownWords;

  return (
    <section class="listening-stage" aria-label={table.navListen}>
      <h1 class="visually-hidden">{table.navListen}</h1>
      <header class="stage-header">
        <button type="button" class="stage-chapter-pill" onClick={() => props.onOpenSurahDrawer()}>
          {surah ? `${surah.id}. ${chapterDisplayName(uiLanguage, surah)}` : table.navListen}
        </button>
        <div class="stage-reciter">
          <SleekSelect
            ariaLabel={table.reciter}
            value={String(settings.selectedReciterId)}
            options={reciterOptions(props.reciters, props.isOnline, props.downloadedReciterIds)}
            onChange={(v) => props.onSelectReciter(Number(v))}
            align="end"
            searchable
            searchPlaceholder={fixedEnglish.searchReciters}
            width="100%"
          />
        </div>
      </header>

      <div class="stage-hero">
        <div class="stage-controls">
          <span class="stage-verse-key">{heroKey}</span>
          <button
            type="button"
            class="icon-btn stage-step"
            aria-label={fixedEnglish.previousVerse}
            title={fixedEnglish.previousVerse}
            onClick={() => player.stepVerse(-1)}
          >
            <Icon name="skipBack" />
          </button>
          <button type="button" class="btn btn-primary stage-play" onClick={() => props.onTogglePlaySurah()}>
            <Icon name={playback.isPlaying ? 'pause' : 'play'} size={16} />
            <span>{playLabel}</span>
          </button>
          <button
            type="button"
            class="icon-btn stage-step"
            aria-label={fixedEnglish.nextVerse}
            title={fixedEnglish.nextVerse}
            onClick={() => player.stepVerse(1)}
          >
            <Icon name="skipForward" />
          </button>
          {props.onChangeMemorize && (
            <MemorizeToggles
              strings={table}
              memorize={memorizing}
              hints={settings.memorizeHints ?? false}
              onChange={(patch) => {
                if (patch.memorize) revealStore.reset();
                props.onChangeMemorize?.(patch);
              }}
            />
          )}
        </div>

        {verse ? (
          <div class="stage-focus" key={verse.verse_key} data-verse-key={verse.verse_key}>
            <p
              ref={arabicRef}
              class="stage-arabic"
              dir="rtl"
              lang="ar"
              data-script={stageScript === 'indopak' ? stageScript : undefined}
              data-shaped={runs ? 'true' : undefined}
              data-recite={memorizing && reveals.listening === verse.verse_key ? 'true' : undefined}
              {...(memorizing && {
                tabIndex: 0,
                role: 'group',
                'aria-label': `${table.memorizeMode} ${verse.verse_key}`,
                'aria-description': table.revealKeys,
                'data-own-arrows': '',
                'data-revealed': String(shownWords),
                onKeyDown: (event: KeyboardEvent) => {
                  if (event.altKey || event.ctrlKey || event.metaKey || event.shiftKey) return;
                  const step = revealStepForKey(event.key);
                  if (!step) return;
                  event.preventDefault();
                  revealStep(step);
                },
              })}
            >
              {stageWords.map((word, i) => {
                const wordKey = `${verse.verse_key}:${word.position}`;
                const isActive = wordKey === playback.activeWordKey;
                return (
                  <span
                    key={word.id}
                    class="stage-word"
                    data-word-key={wordKey}
                    data-active-word={isActive ? 'true' : undefined}
                    onClick={() => (isHidden(i) ? revealStep('next') : player.playWordClip(word.audio_url))}
                  >
                    <VeiledWord
                      text={stageTexts[i]}
                      run={runs?.[i]}
                      hidden={isHidden(i)}
                      hint={settings.memorizeHints ? firstLetterHint(stageTexts[i]) : ''}
                    />{' '}
                  </span>
                );
              })}
            </p>
            {memorizing && (
              <div class="stage-memorize-actions" role="group" aria-label={table.memorizeMode}>
                <button type="button" class="btn" data-action="reveal-word" onClick={() => revealStep('next')}>
                  {table.revealWord}
                </button>
                <button type="button" class="btn" data-action="reveal-verse" onClick={() => revealStep('all')}>
                  {table.revealVerse}
                </button>
                <button
                  type="button"
                  class="btn"
                  data-action="listen-reveal"
                  onClick={() => {
                    revealStore.listen(verse.verse_key);
                    props.onListenThenReveal?.(verse.verse_key);
                  }}
                >
                  {table.listenThenReveal}
                </button>
                <button
                  type="button"
                  class="btn"
                  data-action="memorized"
                  aria-pressed={props.memorizedAyahs?.includes(verse.verse_key) ?? false}
                  onClick={() => props.onToggleMemorizedAyah?.(verse.verse_key)}
                >
                  {table.markMemorized}
                </button>
                <p class="visually-hidden" role="status">
                  {reveals.listening === verse.verse_key && !playback.isPlaying ? table.reciteThenReveal : ''}
                </p>
              </div>
            )}
            {translation && (
              <p class="stage-translation" dir="auto">
                {translation}
              </p>
            )}
            {next && (
              <p class="stage-next" data-testid="next-verse">
                <span class="stage-next-key">{next.verse_key}</span>
                <span class="stage-next-text" dir="rtl" lang="ar">
                  {memorizing ? (
                    // The next verse is for reciting too: its hint line is veiled with it.
                    <span class="hifz-veil" aria-hidden="true">
                      <span class="hifz-ink">
                        <ShapedLine text={next.text_uthmani} />
                      </span>
                    </span>
                  ) : (
                    <ShapedLine text={next.text_uthmani} />
                  )}
                </span>
              </p>
            )}
          </div>
        ) : (
          <p class="stage-empty">{fixedEnglish.selectSurahToListen}</p>
        )}
        {surah && verse && (
          <StageListeningControls
            key={`${surah.id} ${props.rangeDraft?.verseKey ?? ''}`}
            rangeFromHint={draftVerseNumber(props.rangeDraft, surah.id)}
            table={table}
            chapterId={surah.id}
            verses={verses}
            shownVerseNumber={verse.verse_number}
            playbackSpeed={settings.playbackSpeed}
            verseGap={settings.pauseBetweenVerses}
            playback={playback}
            onChangeSpeed={props.onChangeSpeed}
            onChangeVerseGap={props.onChangeVerseGap}
            onPlayFromVerse={props.onPlayFromVerse}
            onRepeatRange={props.onRepeatRange}
            onClearRange={props.onClearRange}
          />
        )}
      </div>

      <section class="stage-ambient" aria-labelledby={ambientTitleId}>
        <h2 id={ambientTitleId} class="stage-ambient-title">
          {table.ambientSound}
        </h2>
        <label class="stage-volume">
          <Icon name="volume" size={16} />
          <input
            type="range"
            min={0}
            max={1}
            step={0.05}
            value={settings.ambientVolume}
            aria-label={fixedEnglish.ambientVolume}
            onInput={(e) => props.onChangeAmbientVolume(Number(e.currentTarget.value))}
          />
        </label>
        <div class="stage-presets" role="group" aria-label={table.ambientSound}>
          {ambientChoices.map((choice) => (
            <button
              key={choice.preset}
              type="button"
              class="stage-preset"
              aria-pressed={settings.ambientSound === choice.preset}
              onClick={() => props.onChangeAmbient(choice.preset)}
            >
              {table[choice.labelKey]}
            </button>
          ))}
        </div>
      </section>
    </section>
  );
}
