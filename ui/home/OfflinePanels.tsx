import { useMemo } from 'preact/hooks';
import type { ChapterRecord } from '../content/types';
import type { UiLanguage } from '../i18n/strings';
import { t } from '../i18n/t';
import type { OfflineSurahMeta } from '../storage/types';
import { ChapterCell } from './ChapterCell';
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
              const title = group.chapter ? chapterName(group.chapter, uiLanguage) : first.surahName || `Surah ${group.chapterId}`;
              const arabic = group.chapter?.name_arabic || first.surahArabic;
              return (
                <ChapterCell
                  key={group.chapterId}
                  chapterId={group.chapterId}
                  title={title}
                  note={first.reciterName}
                  arabic={arabic}
                  onClick={() => onListenSurah(group.chapterId)}
                />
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
              <ChapterCell
                key={chapterId}
                chapterId={chapterId}
                title={chapter ? chapterName(chapter, uiLanguage) : `Surah ${chapterId}`}
                note={chapter ? `${chapter.verses_count} ${t(uiLanguage, 'verses')}` : t(uiLanguage, 'offlineTextBadge')}
                arabic={chapter?.name_arabic}
                onClick={() => onContinueReading(chapterId, 1)}
              />
            ))}
          </div>
        </section>
      )}
    </>
  );
}
