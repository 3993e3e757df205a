import { useEffect } from 'preact/hooks';
import type { AppShellModel } from './appShellModel.types';

/** How often the reminders are checked while an account is active. */
export const REMINDER_CHECK_MS = 30_000;

/**
 * Checks reminders every 30 s. The timer belongs to the active profile record: every profile
 * update starts it anew, so the check always sees the latest reminders.
 */
export function useReminderTick(shell: Pick<AppShellModel, 'activeProfile' | 'services' | 'uiLanguage' | 'showToast'>): void {
  const profile = shell.activeProfile;
  const { services, uiLanguage, showToast } = shell;
  useEffect(() => {
    if (!profile || !services.checkReminders) return;
    const check = services.checkReminders;
    const id = setInterval(() => {
      check(profile.reminders, profile.prayerConfig, uiLanguage, showToast);
    }, REMINDER_CHECK_MS);
    return () => clearInterval(id);
  }, [profile, services, uiLanguage, showToast]);
}
