import type { Profile } from '../accounts/types';
import type { UiLanguage } from '../i18n/strings';
import { t } from '../i18n/t';
import type { ViewId } from './HomeView';

export interface HomeTilesProps {
  uiLanguage: UiLanguage;
  profile: Profile;
  ayahsToday: number;
  goalPercent: number;
  nextPrayerName: string;
  countdown: string;
  onNavigateTab: (view: ViewId) => void;
}

/** Streak, today's goal, lifetime totals and the next prayer. */
export function HomeTiles({ uiLanguage, profile, ayahsToday, goalPercent, nextPrayerName, countdown, onNavigateTab }: HomeTilesProps) {
  return (
    <div class="home-tiles">
      <div class="home-tile" data-tile="streak">
        <span class="home-caption">{t(uiLanguage, 'streak')}</span>
        <strong class="home-tile-value">{profile.streakDays}</strong>
        <span class="home-tile-note">{profile.name}</span>
      </div>
      <div class="home-tile" data-tile="goal">
        <span class="home-caption">{t(uiLanguage, 'todayGoal')}</span>
        <strong class="home-tile-value">
          {/* Laid out as a left-to-right row so "25 / 20" never reads as "20 / 25" in Arabic. */}
          <span class="home-ltr">
            <span>{ayahsToday}</span>
            <span> / </span>
            <span>{profile.dailyGoalAyahs}</span>
          </span>
        </strong>
        <progress class="home-goal-bar" max={100} value={goalPercent} aria-label={t(uiLanguage, 'todayGoal')} />
      </div>
      <div class="home-tile" data-tile="totals">
        <span class="home-caption">{t(uiLanguage, 'ayahsRead')}</span>
        <strong class="home-tile-value">{profile.totalAyahsRead}</strong>
        <span class="home-tile-note">
          {profile.totalMinutesListened} {t(uiLanguage, 'minutesListened')}
        </span>
      </div>
      <button type="button" class="home-tile home-tile-button" data-tile="prayer" onClick={() => onNavigateTab('prayer')}>
        <span class="home-caption">{t(uiLanguage, 'nextPrayer')}</span>
        <strong class="home-tile-value">{nextPrayerName}</strong>
        <span class="home-tile-note">
          <span class="home-countdown">{countdown}</span> · {profile.prayerConfig.cityName}
        </span>
      </button>
    </div>
  );
}
