import type { Bookmark } from '../accounts/types';
import type { ChapterRecord } from '../content/types';
import { Icon } from '../controls/Icon';
import type { UiLanguage } from '../i18n/strings';
import { t } from '../i18n/t';
import { ChapterCell } from './ChapterCell';
import type { ViewId } from './HomeView';
import { HOME_BOOKMARK_LIMIT, chapterName, quickAccessList } from './homeModel';
import { ShapedLine } from '../reader/shaping/ShapedText';

export interface HomeShortcutsProps {
  uiLanguage: UiLanguage;
  surahs: ChapterRecord[];
  bookmarks: Bookmark[];
  onContinueReading: (chapterId: number, verseNumber: number) => void;
  onNavigateTab: (view: ViewId) => void;
}

/** The quick-access chapters and the newest bookmarks, side by side. */
export function HomeShortcuts({ uiLanguage, surahs, bookmarks, onContinueReading, onNavigateTab }: HomeShortcutsProps) {
  const quick = quickAccessList(surahs);
  const tab = (view: ViewId, icon: 'beads' | 'compass' | 'headphones', key: 'navAdhkar' | 'navPrayer' | 'navListen') => (
    <button type="button" class="btn" onClick={() => onNavigateTab(view)}>
      <Icon name={icon} size={15} />
      <span>{t(uiLanguage, key)}</span>
    </button>
  );
  return (
    <div class="home-pair">
      <section class="home-panel" data-panel="quick">
        <header class="home-panel-header">
          <h2 class="home-panel-title">{t(uiLanguage, 'quickSurahs')}</h2>
          <button type="button" class="btn home-quiet" onClick={() => onNavigateTab('quran')}>
            {t(uiLanguage, 'surahsTab')}
          </button>
        </header>
        <div class="home-chapter-grid">
          {quick.map((chapter) => (
            <ChapterCell
              key={chapter.id}
              chapterId={chapter.id}
              title={chapterName(chapter, uiLanguage)}
              note={`${chapter.verses_count} ${t(uiLanguage, 'verses')}`}
              arabic={chapter.name_arabic}
              onClick={() => onContinueReading(chapter.id, 1)}
            />
          ))}
        </div>
      </section>
      <section class="home-panel" data-panel="bookmarks">
        <header class="home-panel-header">
          <h2 class="home-panel-title">{t(uiLanguage, 'recentBookmarks')}</h2>
          <button type="button" class="btn home-quiet" onClick={() => onNavigateTab('account')}>
            {t(uiLanguage, 'navAccount')}
          </button>
        </header>
        {bookmarks.length === 0 ? (
          <>
            <p class="home-hint">{t(uiLanguage, 'noBookmarksHint')}</p>
            <div class="home-panel-actions">
              {tab('adhkar', 'beads', 'navAdhkar')}
              {tab('prayer', 'compass', 'navPrayer')}
            </div>
          </>
        ) : (
          <>
            <ul class="home-bookmarks">
              {bookmarks.slice(0, HOME_BOOKMARK_LIMIT).map((b) => (
                <li key={b.verseKey}>
                  <button type="button" class="home-bookmark" onClick={() => onContinueReading(b.chapterId, b.verseNumber)}>
                    <span class="home-bookmark-title">
                      {b.surahName} · {b.verseKey}
                    </span>
                    <span class="home-bookmark-snippet" dir="rtl" lang="ar">
                      <ShapedLine text={b.arabicSnippet} />
                    </span>
                  </button>
                </li>
              ))}
            </ul>
            <div class="home-panel-actions">
              {tab('listen', 'headphones', 'navListen')}
              {tab('adhkar', 'beads', 'navAdhkar')}
            </div>
          </>
        )}
      </section>
    </div>
  );
}
