import { useMemo } from 'preact/hooks';
import type { ChapterRecord } from '../content/types';
import type { UiLanguage } from '../i18n/strings';
import { t } from '../i18n/t';
import type { OfflineSurahMeta } from '../storage/types';
import { OFFLINE_PANEL_LIMIT, chapterName, groupOfflineItems, savedTextChapters } from './homeModel';

export interface OfflinePanelsProps {
  uiLanguage: UiLanguage;
  surahs: ChapterRecord[];
  offlineItems: OfflineSurahMeta[];
  offlineTextIds: number[];
  onContinueReading: (chapterId: number, verseNumber: number) => void;
  onListenSurah: (chapterId: number) => void;
}

/** Saved recitations and saved chapters; the dashboard shows these only while offline. */
export function OfflinePanels({ uiLanguage, surahs, offlineItems, offlineTextIds, onContinueReading, onListenSurah }: OfflinePanelsProps) {
  const groups = useMemo(() => groupOfflineItems(offlineItems, surahs), [offlineItems, surahs]);
  const texts = useMemo(() => savedTextChapters(offlineTextIds, surahs), [offlineTextIds, surahs]);
  return (
    <>
      {groups.length > 0 && (
        <section class="home-panel" data-panel="saved-audio">
          <header class="home-panel-header">
            <h2 class="home-panel-title">
              {t(uiLanguage, 'savedAudioSection')} <span class="home-count">{groups.length}</span>
            </h2>
          </header>
          <div class="home-chapter-grid">
            {groups.slice(0, OFFLINE_PANEL_LIMIT).map((group) => {
              const first = group.items[0];
              const title = group.chapter
                ? chapterName(group.chapter, uiLanguage)
                : first.surahName || `Surah ${group.chapterId}`;
              const arabic = group.chapter?.name_arabic || first.surahArabic;
              return (
                <button type="button" class="home-chapter-cell" key={group.chapterId} onClick={() => onListenSurah(group.chapterId)}>
                  <span class="home-chapter-number">{group.chapterId}</span>
                  <span class="home-chapter-text">
                    <span class="home-chapter-title">{title}</span>
                    <span class="home-chapter-note">{first.reciterName}</span>
                  </span>
                  {arabic && (
                    <span class="home-chapter-arabic" dir="rtl" lang="ar">
                      {arabic}
                    </span>
                  )}
                </button>
              );
            })}
          </div>
        </section>
      )}
      {texts.length > 0 && (
        <section class="home-panel" data-panel="saved-text">
          <header class="home-panel-header">
            <h2 class="home-panel-title">
              {t(uiLanguage, 'savedReadingSection')} <span class="home-count">{texts.length}</span>
            </h2>
          </header>
          <div class="home-chapter-grid">
            {texts.slice(0, OFFLINE_PANEL_LIMIT).map(({ chapterId, chapter }) => (
              <button type="button" class="home-chapter-cell" key={chapterId} onClick={() => onContinueReading(chapterId, 1)}>
                <span class="home-chapter-number">{chapterId}</span>
                <span class="home-chapter-text">
                  <span class="home-chapter-title">{chapter ? chapterName(chapter, uiLanguage) : `Surah ${chapterId}`}</span>
                  <span class="home-chapter-note">
                    {chapter ? `${chapter.verses_count} ${t(uiLanguage, 'verses')}` : t(uiLanguage, 'offlineTextBadge')}
                  </span>
                </span>
                {chapter && (
                  <span class="home-chapter-arabic" dir="rtl" lang="ar">
                    {chapter.name_arabic}
                  </span>
                )}
              </button>
            ))}
          </div>
        </section>
      )}
    </>
  );
}
