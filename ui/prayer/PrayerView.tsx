import { useMemo } from 'preact/hooks';
import { Icon } from '../controls/Icon';
import { t } from '../i18n/t';
import { completePrayerConfig, completeReminders } from './completeProfile';
import { detectDeviceLocation } from './deviceLocation';
import { formatBearing, formatPrayerTime } from './prayerFormat';
import { prayerLabel, prayerRows } from './prayerLabels';
import { PrayerSettingsPanel } from './PrayerSettingsPanel';
import { QiblaDial } from './QiblaDial';
import { RemindersPanel } from './RemindersPanel';
import { computePrayerSchedule, formatCountdown } from './schedule';
import type { PrayerConfig, ReminderRecord } from './types';
import { usePrayerClock } from './usePrayerClock';
import './PrayerView.css';

export interface PrayerViewProps {
  uiLanguage: string;
  /** The active account's settings; an account restored without them shows the defaults. */
  prayerConfig?: PrayerConfig;
  reminders?: readonly ReminderRecord[];
  /** Whole new record; the shell stores it with the account. */
  onChangePrayerConfig: (config: PrayerConfig) => void;
  /** Whole new list; the shell stores it with the account. */
  onChangeReminders: (reminders: ReminderRecord[]) => void;
  onToast: (text: string) => void;
}

/** The day's prayer times, the countdown to the next one, the qibla and the place settings. */
export function PrayerView(props: PrayerViewProps) {
  const { uiLanguage, onChangePrayerConfig, onChangeReminders, onToast } = props;
  const now = usePrayerClock();
  const config = useMemo(() => completePrayerConfig(props.prayerConfig), [props.prayerConfig]);
  const reminders = useMemo(() => completeReminders(props.reminders), [props.reminders]);
  const schedule = useMemo(() => computePrayerSchedule(config, now), [config, now]);
  const time = (d: Date) => formatPrayerTime(d, uiLanguage);

  return (
    <section class="prayer-view" aria-label={t(uiLanguage, 'prayerTimes')}>
      <header class="prayer-header">
        <h1>{t(uiLanguage, 'prayerTimes')}</h1>
        <button type="button" class="btn" onClick={() => detectDeviceLocation(config, onChangePrayerConfig, onToast)}>
          <Icon name="compass" size={16} />
          {t(uiLanguage, 'detectLocation')}
        </button>
      </header>

      <div class="prayer-tiles">
        <div class="prayer-tile" data-tile="next">
          <span class="prayer-tile-label">{t(uiLanguage, 'nextPrayer')}</span>
          <strong class="prayer-tile-value">{prayerLabel(schedule.nextPrayerKey, uiLanguage)}</strong>
          <span class="prayer-tile-sub prayer-countdown">{formatCountdown(schedule.nextPrayerTime, now)}</span>
        </div>
        <div class="prayer-tile prayer-tile-qibla" data-tile="qibla">
          <div>
            <span class="prayer-tile-label">{t(uiLanguage, 'qiblaDirection')}</span>
            <strong class="prayer-tile-value">{formatBearing(schedule.qiblaDegrees)}</strong>
            <span class="prayer-tile-sub">{config.cityName}</span>
          </div>
          <QiblaDial degrees={schedule.qiblaDegrees} />
        </div>
        <div class="prayer-tile" data-tile="night">
          <span class="prayer-tile-label">{t(uiLanguage, 'lastThirdNight')}</span>
          <strong class="prayer-tile-value">{time(schedule.lastThirdOfTheNight)}</strong>
          <span class="prayer-tile-sub">
            {t(uiLanguage, 'midnight')}: {time(schedule.middleOfTheNight)}
          </span>
        </div>
      </div>

      <div class="prayer-columns">
        <ul class="prayer-list">
          {prayerRows.map((row) => (
            <li key={row.key} class="prayer-row" data-prayer={row.key} data-next={row.key === schedule.nextPrayerKey ? 'true' : undefined}>
              <span class="prayer-row-label">{uiLanguage === 'ar' ? row.ar : row.en}</span>
              <span class="prayer-row-time">{time(schedule[row.key])}</span>
            </li>
          ))}
        </ul>
        <PrayerSettingsPanel uiLanguage={uiLanguage} config={config} onChangePrayerConfig={onChangePrayerConfig} />
      </div>

      <RemindersPanel uiLanguage={uiLanguage} reminders={reminders} onChangeReminders={onChangeReminders} onToast={onToast} />
    </section>
  );
}
