import { fixedEnglish } from '../i18n/fixedEnglish';
import { activityCells } from './activityGrid';
import type { DateKey, Profile } from './types';

/** Fourteen local days, oldest first, shaded by how much was read and heard. */
export function ActivityGrid({ profile, today }: { profile: Pick<Profile, 'activityLog'>; today: DateKey }) {
  return (
    <div class="activity-grid" role="img" aria-label={fixedEnglish.readingActivity}>
      {activityCells(profile, today).map((cell) => (
        <span key={cell.date} class="activity-cell" data-level={cell.level} title={`${cell.date}: ${cell.ayahsRead} ayahs`} />
      ))}
    </div>
  );
}
