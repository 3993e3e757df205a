import { Icon } from '../controls/Icon';
import { SwitchControl } from '../controls/SwitchControl';
import { t } from '../i18n/t';
import type { ReminderRecord } from './types';

export const TOAST_NOTIFY_UNSUPPORTED = 'System notifications unsupported; in-app alerts remain active';
export const TOAST_NOTIFY_ENABLED = 'System alerts enabled';
export const TOAST_NOTIFY_DECLINED = 'Notification permission declined';

export interface RemindersPanelProps {
  uiLanguage: string;
  reminders: readonly ReminderRecord[];
  onChangeReminders: (reminders: ReminderRecord[]) => void;
  onToast: (text: string) => void;
}

async function askNotificationPermission(onToast: (text: string) => void): Promise<void> {
  const N = (globalThis as { Notification?: typeof Notification }).Notification;
  if (typeof N !== 'function' || typeof N.requestPermission !== 'function') {
    onToast(TOAST_NOTIFY_UNSUPPORTED);
    return;
  }
  let answer: NotificationPermission | string;
  try {
    answer = await N.requestPermission();
  } catch {
    answer = 'denied';
  }
  onToast(answer === 'granted' ? TOAST_NOTIFY_ENABLED : TOAST_NOTIFY_DECLINED);
}

/** Switches and times of the account's reminders, and the system alert permission. */
export function RemindersPanel({ uiLanguage, reminders, onChangeReminders, onToast }: RemindersPanelProps) {
  const isArabic = uiLanguage === 'ar';
  const replace = (index: number, change: Partial<ReminderRecord>) =>
    onChangeReminders(reminders.map((r, i) => (i === index ? { ...r, ...change } : r)));

  return (
    <section class="reminders-panel" aria-label={t(uiLanguage, 'remindersTitle')}>
      <header class="reminders-header">
        <h3>{t(uiLanguage, 'remindersTitle')}</h3>
        <button type="button" class="btn" onClick={() => void askNotificationPermission(onToast)}>
          <Icon name="bell" size={16} />
          {t(uiLanguage, 'requestNotifications')}
        </button>
      </header>
      <ul class="reminders-list">
        {reminders.map((r, index) => {
          const label = isArabic ? r.labelAr : r.labelEn;
          return (
            <li key={r.id || index} class="reminder-row" data-reminder={r.id}>
              <SwitchControl checked={r.enabled} label={label} onChange={(enabled) => replace(index, { enabled })} />
              {r.timeHHMM !== undefined ? (
                <input
                  type="time"
                  class="reminder-time"
                  // Hours before minutes in both languages: in a right-to-left row the engine would
                  // otherwise lay the fields out as minutes:hours.
                  dir="ltr"
                  value={r.timeHHMM}
                  aria-label={label}
                  onChange={(e) => replace(index, { timeHHMM: (e.currentTarget as HTMLInputElement).value })}
                />
              ) : null}
            </li>
          );
        })}
      </ul>
    </section>
  );
}
