import type { Profile } from '../accounts/types';
import type { ChapterRecord } from '../content/types';
import { Icon } from '../controls/Icon';
import type { UiLanguage } from '../i18n/strings';
import { t } from '../i18n/t';
import { chapterName, greetingText, resumeChapter } from './homeModel';

export interface HomeHeroProps {
  uiLanguage: UiLanguage;
  profile: Profile;
  surahs: ChapterRecord[];
  dateLine: string;
  onContinueReading: (chapterId: number, verseNumber: number) => void;
  onListenSurah: (chapterId: number) => void;
}

/** Greeting with today's dates, and the card that resumes the last reading. */
export function HomeHero({ uiLanguage, profile, surahs, dateLine, onContinueReading, onListenSurah }: HomeHeroProps) {
  const lastRead = profile.lastRead;
  const chapter = resumeChapter(surahs, lastRead.chapterId);
  return (
    <div class="home-hero">
      <div class="home-greeting">
        <h1 class="home-greeting-title">{greetingText(t(uiLanguage, 'greetingPrefix'), profile.name, uiLanguage)}</h1>
        <p class="home-date-line">{dateLine}</p>
      </div>
      {chapter && (
        <div class="home-resume-card" data-testid="resume-card">
          <span class="home-caption">{t(uiLanguage, 'continueReading')}</span>
          <p class="home-resume-title">
            {chapter.id}. {chapterName(chapter, uiLanguage)}
            {uiLanguage !== 'ar' && (
              <span class="home-arabic-ui" dir="rtl" lang="ar">
                {chapter.name_arabic}
              </span>
            )}
          </p>
          <p class="home-resume-facts">
            {chapter.id}:{lastRead.verseNumber} · {t(uiLanguage, 'page')} {lastRead.pageNumber}
          </p>
          <div class="home-resume-actions">
            <button type="button" class="btn btn-primary" onClick={() => onContinueReading(lastRead.chapterId, lastRead.verseNumber)}>
              <Icon name="book" size={16} />
              <span>{t(uiLanguage, 'continueReading')}</span>
            </button>
            <button type="button" class="btn" onClick={() => onListenSurah(lastRead.chapterId)}>
              <Icon name="play" size={15} />
              <span>{t(uiLanguage, 'navListen')}</span>
            </button>
          </div>
        </div>
      )}
    </div>
  );
}
