import { useMemo } from 'preact/hooks';
import type { Profile } from '../accounts/types';
import type { ChapterRecord } from '../content/types';
import type { UiLanguage } from '../i18n/strings';
import { t } from '../i18n/t';
import { computePrayerSchedule, formatCountdown } from '../prayer/schedule';
import type { OfflineSurahMeta } from '../storage/types';
import { HomeHero } from './HomeHero';
import { HomeTiles } from './HomeTiles';
import { HomeShortcuts } from './HomeShortcuts';
import { OfflinePanels } from './OfflinePanels';
import { dateLine, goalPercent, hijriDateText, localDateKey, prayerLabel, weekdayText } from './homeModel';
import { useNow } from './useNow';
import './HomeView.css';

/** A view id of the shell's navigation. */
export type ViewId = 'home' | 'quran' | 'listen' | 'adhkar' | 'prayer' | 'account';

/**
 * Props of the "home" view. The shell wires `profile` = the active profile,
 * `surahs`, `isOnline`, `offlineItems` and `offlineTextIds` from its state,
 * `onContinueReading` = jumpToVerse, `onListenSurah` = openChapter then
 * navigateTo("listen"), `onNavigateTab` = navigateTo.
 */
export interface HomeViewProps {
  uiLanguage: UiLanguage;
  profile: Profile;
  surahs: ChapterRecord[];
  isOnline: boolean;
  offlineItems: OfflineSurahMeta[];
  offlineTextIds: number[];
  onContinueReading: (chapterId: number, verseNumber: number) => void;
  onListenSurah: (chapterId: number) => void;
  onNavigateTab: (view: ViewId) => void;
}

export function HomeView(props: HomeViewProps) {
  const { uiLanguage, profile } = props;
  const now = useNow();
  const dayKey = localDateKey(now);

  // The date lines change only at local midnight or on a language change.
  const dates = useMemo(
    () => dateLine(weekdayText(now, uiLanguage), hijriDateText(now, uiLanguage)),
    // eslint-disable-next-line react-hooks/exhaustive-deps -- dayKey stands for now, see above
    [dayKey, uiLanguage],
  );
  const schedule = useMemo(() => computePrayerSchedule(profile.prayerConfig, now), [profile.prayerConfig, now]);

  const today = profile.activityLog?.[dayKey];
  const ayahsToday = today?.ayahsRead ?? 0;

  return (
    <section class="home-view" aria-label={t(uiLanguage, 'navHome')}>
      <HomeHero
        uiLanguage={uiLanguage}
        profile={profile}
        surahs={props.surahs}
        dateLine={dates}
        onContinueReading={props.onContinueReading}
        onListenSurah={props.onListenSurah}
      />
      <HomeTiles
        uiLanguage={uiLanguage}
        profile={profile}
        ayahsToday={ayahsToday}
        goalPercent={goalPercent(ayahsToday, profile.dailyGoalAyahs)}
        nextPrayerName={prayerLabel(schedule.nextPrayerKey, uiLanguage)}
        countdown={formatCountdown(schedule.nextPrayerTime, now)}
        onNavigateTab={props.onNavigateTab}
      />
      {!props.isOnline && (
        <OfflinePanels
          uiLanguage={uiLanguage}
          surahs={props.surahs}
          offlineItems={props.offlineItems}
          offlineTextIds={props.offlineTextIds}
          onContinueReading={props.onContinueReading}
          onListenSurah={props.onListenSurah}
        />
      )}
      <HomeShortcuts
        uiLanguage={uiLanguage}
        surahs={props.surahs}
        bookmarks={profile.bookmarks ?? []}
        onContinueReading={props.onContinueReading}
        onNavigateTab={props.onNavigateTab}
      />
    </section>
  );
}
