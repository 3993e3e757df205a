import type { ReaderMode } from '../appearance/settings';
import type { ChapterRecord } from '../content/types';
import { Icon } from '../controls/Icon';
import type { StringTable, UiLanguage } from '../i18n/strings';
import { fixedEnglish } from '../i18n/fixedEnglish';
import { MemorizeToggles, type MemorizePatch } from './memorize/MemorizeToggles';

export interface ReaderHeaderProps {
  uiLanguage: UiLanguage;
  strings: StringTable;
  surah: ChapterRecord;
  mode: ReaderMode;
  isPlayingCurrentChapter: boolean;
  isOfflineDownloaded: boolean;
  isDownloadingOffline: boolean;
  onChangeMode: (mode: ReaderMode) => void;
  onOpenSurahDrawer: () => void;
  onTogglePlaySurah: () => void;
  onDownloadOffline: () => void;
  onNavigateSurah: (chapterId: number) => void;
  memorize?: boolean;
  memorizeHints?: boolean;
  /** Without it the reader offers no memorization mode. */
  onChangeMemorize?: (patch: MemorizePatch) => void;
}

const modes: { mode: ReaderMode; key: 'modeStudy' | 'modeMushaf' | 'modeFocus' }[] = [
  { mode: 'study', key: 'modeStudy' },
  { mode: 'mushaf', key: 'modeMushaf' },
  { mode: 'focus', key: 'modeFocus' },
];

/** "Makkan · 7 verses · Page 1–1" in the interface language. */
export function factsLine(surah: ChapterRecord, strings: StringTable): string {
  const place = surah.revelation_place === 'madinah' ? strings.madinah : strings.makkah;
  const [first, last] = surah.pages ?? [1, 1];
  return `${place} · ${surah.verses_count} ${strings.verses} · ${strings.page} ${first}–${last}`;
}

export function chapterTitle(surah: ChapterRecord, uiLanguage: UiLanguage): string {
  const name = uiLanguage === 'ar' ? surah.translated_name?.name || surah.name_simple : surah.name_simple;
  return `${surah.id}. ${name}`;
}

export function ReaderHeader(props: ReaderHeaderProps) {
  const { strings, surah, mode } = props;
  const title = chapterTitle(surah, props.uiLanguage);
  return (
    <header class="reader-header">
      <h1 class="visually-hidden">{title}</h1>
      <div class="reader-heading">
        <div class="reader-heading-text">
          <button
            type="button"
            class="reader-chapter-pill"
            // The visible title stays inside the name, so a spoken command that reads it works.
            aria-label={`${strings.changeSurah}: ${title}`}
            onClick={props.onOpenSurahDrawer}
          >
            <span class="reader-chapter-title">{title}</span>
            <Icon name="chevronDown" size={16} />
          </button>
          <p class="reader-facts">{factsLine(surah, strings)}</p>
        </div>
        <div class="reader-banner" lang="ar" dir="rtl">
          {surah.name_arabic}
        </div>
      </div>
      <div class="reader-toolbar">
        <div class="reader-modes" role="group" aria-label={fixedEnglish.readingMode}>
          {modes.map(({ mode: value, key }) => (
            <button key={value} type="button" class="reader-mode" aria-pressed={mode === value} onClick={() => props.onChangeMode(value)}>
              {strings[key]}
            </button>
          ))}
        </div>
        <div class="reader-actions">
          {props.onChangeMemorize && mode !== 'mushaf' && (
            <MemorizeToggles
              strings={strings}
              memorize={props.memorize ?? false}
              hints={props.memorizeHints ?? false}
              onChange={props.onChangeMemorize}
            />
          )}
          <button type="button" class="btn btn-primary reader-play" onClick={props.onTogglePlaySurah}>
            <Icon name={props.isPlayingCurrentChapter ? 'pause' : 'play'} size={16} />
            <span>{props.isPlayingCurrentChapter ? strings.pause : strings.playSurah}</span>
          </button>
          <SaveButton {...props} />
          <div class="reader-neighbours">
            <button
              type="button"
              class="reader-neighbour"
              data-dir="previous"
              aria-label={strings.previousSurah}
              title={strings.previousSurah}
              disabled={surah.id <= 1}
              onClick={() => props.onNavigateSurah(surah.id - 1)}
            >
              <Icon name="chevronDown" size={16} />
            </button>
            <button
              type="button"
              class="reader-neighbour"
              data-dir="next"
              aria-label={strings.nextSurah}
              title={strings.nextSurah}
              disabled={surah.id >= 114}
              onClick={() => props.onNavigateSurah(surah.id + 1)}
            >
              <Icon name="chevronDown" size={16} />
            </button>
          </div>
        </div>
      </div>
    </header>
  );
}

function SaveButton({ strings, isDownloadingOffline, isOfflineDownloaded, onDownloadOffline }: ReaderHeaderProps) {
  const state = isDownloadingOffline ? 'saving' : isOfflineDownloaded ? 'saved' : 'idle';
  return (
    <button type="button" class="btn reader-save" data-state={state} disabled={isDownloadingOffline} onClick={onDownloadOffline}>
      <Icon name={state === 'saving' ? 'spinner' : state === 'saved' ? 'check' : 'download'} size={16} />
      <span>{state === 'saving' ? strings.downloading : state === 'saved' ? strings.savedOffline : strings.downloadOffline}</span>
    </button>
  );
}
