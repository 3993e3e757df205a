import { useEffect, useId, useMemo, useRef, useState } from 'preact/hooks';
import type { ChapterRecord } from '../content/types';
import { Icon } from '../controls/Icon';
import { SegmentedGroup } from '../controls/SegmentedGroup';
import { useModalDialog } from '../controls/useModalDialog';
import '../controls/dialog.css';
import { chapterDisplayName } from '../i18n/chapterName';
import { directionFor } from '../i18n/direction';
import type { UiLanguage } from '../i18n/strings';
import { tableFor } from '../i18n/t';
import { automaticFilter, drawerChapters, drawerJuzRows, type OfflineFilter, type OfflineSets } from './drawerModel';
import { fixedEnglish } from '../i18n/fixedEnglish';
import './SurahDrawer.css';

type ChapterIds = ReadonlySet<number> | readonly number[];

export interface SurahDrawerProps {
  open: boolean;
  uiLanguage: UiLanguage;
  surahs: readonly ChapterRecord[];
  currentChapterId: number;
  isOnline: boolean;
  offlineChapterIds: ChapterIds;
  offlineTextIds: ChapterIds;
  offlineAudioIds: ChapterIds;
  onSelectSurah: (chapterId: number) => void;
  onClose: () => void;
}

const asSet = (ids: ChapterIds): ReadonlySet<number> => (ids instanceof Set ? ids : new Set(ids));

/**
 * The chapter and juz picker at the inline-start edge. The shell keeps it mounted, so the tab
 * and the filter text survive closing; the offline filter follows connectivity and the vault.
 */
export function SurahDrawer(props: SurahDrawerProps) {
  const { open, uiLanguage, surahs, isOnline, onClose } = props;
  const strings = tableFor(uiLanguage);
  const [tab, setTab] = useState<'surahs' | 'juz'>('surahs');
  const [query, setQuery] = useState('');
  const [filter, setFilter] = useState<OfflineFilter>('all');
  const filterRef = useRef<HTMLInputElement>(null);
  const titleId = useId();

  const sets: OfflineSets = useMemo(
    () => ({
      chapterIds: asSet(props.offlineChapterIds),
      textIds: asSet(props.offlineTextIds),
      audioIds: asSet(props.offlineAudioIds),
    }),
    [props.offlineChapterIds, props.offlineTextIds, props.offlineAudioIds],
  );
  const audioCount = sets.audioIds.size;
  const textCount = sets.textIds.size;

  useEffect(() => {
    setFilter(automaticFilter(isOnline, audioCount, textCount));
  }, [open, isOnline, audioCount, textCount]);

  const modal = useModalDialog(open, onClose, filterRef);

  const chapters = useMemo(() => drawerChapters(surahs, filter, sets, query), [surahs, filter, sets, query]);
  const juzRows = useMemo(() => drawerJuzRows(surahs, filter, sets), [surahs, filter, sets]);

  const choose = (chapterId: number) => {
    props.onSelectSurah(chapterId);
    onClose();
  };
  const toggleFilter = (next: OfflineFilter) => setFilter((current) => (current === next ? 'all' : next));

  return (
    <dialog class="surah-drawer" dir={directionFor(uiLanguage)} lang={uiLanguage} aria-labelledby={titleId} {...modal}>
      <div class="drawer-panel">
        <header class="dialog-header">
          <h2 id={titleId} class="dialog-title">
            {strings.changeSurah}
          </h2>
          <button type="button" class="icon-btn" aria-label={strings.close} onClick={onClose}>
            <Icon name="close" />
          </button>
        </header>
        <div class="drawer-tools">
          <SegmentedGroup
            label={fixedEnglish.indexView}
            hideLabel
            options={[
              { value: 'surahs', label: strings.surahsTab },
              { value: 'juz', label: strings.juzTab },
            ]}
            value={tab}
            onChange={setTab}
          />
          {audioCount > 0 || textCount > 0 ? (
            <div class="drawer-filters">
              {audioCount > 0 ? (
                <button type="button" class="drawer-filter" aria-pressed={filter === 'audio'} onClick={() => toggleFilter('audio')}>
                  {`${strings.offlineAudioBadge} (${audioCount})`}
                </button>
              ) : null}
              {textCount > 0 ? (
                <button type="button" class="drawer-filter" aria-pressed={filter === 'text'} onClick={() => toggleFilter('text')}>
                  {`${strings.offlineTextBadge} (${textCount})`}
                </button>
              ) : null}
            </div>
          ) : null}
        </div>
        {tab === 'surahs' ? (
          <>
            <label class="dialog-search">
              <Icon name="search" size={16} />
              <input
                ref={filterRef}
                type="search"
                value={query}
                placeholder={strings.filterSurahs}
                aria-label={strings.filterSurahs}
                onInput={(event) => setQuery(event.currentTarget.value)}
              />
            </label>
            <ul class="drawer-list" data-list="surahs">
              {chapters.map((chapter) => (
                <li key={chapter.id}>
                  <ChapterRow
                    chapter={chapter}
                    uiLanguage={uiLanguage}
                    isCurrent={chapter.id === props.currentChapterId}
                    hasText={sets.textIds.has(chapter.id)}
                    hasAudio={sets.audioIds.has(chapter.id)}
                    onChoose={choose}
                  />
                </li>
              ))}
            </ul>
          </>
        ) : (
          <ul class="drawer-list" data-list="juz">
            {juzRows.map((row) => (
              <li key={row.juz}>
                <button type="button" class="drawer-row" data-juz={row.juz} onClick={() => choose(row.chapterId)}>
                  <span class="drawer-number">{row.juz}</span>
                  <span class="drawer-name">{uiLanguage === 'ar' ? row.labelAr : row.labelEn}</span>
                  {row.status === 'full' ? <span class="drawer-mark">{strings.savedOffline}</span> : null}
                  {row.status === 'partial' ? <span class="drawer-mark is-partial">{`${strings.offlineOnlyFilter} (partial)`}</span> : null}
                </button>
              </li>
            ))}
          </ul>
        )}
      </div>
    </dialog>
  );
}

interface ChapterRowProps {
  chapter: ChapterRecord;
  uiLanguage: UiLanguage;
  isCurrent: boolean;
  hasText: boolean;
  hasAudio: boolean;
  onChoose: (chapterId: number) => void;
}

function ChapterRow({ chapter, uiLanguage, isCurrent, hasText, hasAudio, onChoose }: ChapterRowProps) {
  const strings = tableFor(uiLanguage);
  const badges = [hasText ? strings.offlineTextBadge : null, hasAudio ? strings.offlineAudioBadge : null].filter(Boolean);
  const count = `${chapter.verses_count} ${strings.verses}`;
  return (
    <button
      type="button"
      class="drawer-row"
      data-chapter={chapter.id}
      aria-current={isCurrent ? 'true' : undefined}
      onClick={() => onChoose(chapter.id)}
    >
      <span class="drawer-number">{chapter.id}</span>
      <span class="drawer-text">
        <span class="drawer-name">{chapterDisplayName(uiLanguage, chapter)}</span>
        <span class="drawer-meta">{badges.length > 0 ? `${count} · ${badges.join(' + ')}` : count}</span>
      </span>
      <span class="drawer-arabic" dir="rtl" lang="ar">
        {chapter.name_arabic}
      </span>
    </button>
  );
}
