import { SleekSelect, type SelectOption } from '../controls/SleekSelect';
import { t } from '../i18n/t';
import { cityPresets, findCityPreset, methodLabels } from './presets';
import type { PrayerConfig } from './types';
import { fixedEnglish } from '../i18n/fixedEnglish';

export interface PrayerSettingsPanelProps {
  uiLanguage: string;
  config: PrayerConfig;
  onChangePrayerConfig: (config: PrayerConfig) => void;
}

const presetOptions: readonly SelectOption[] = cityPresets.map((c) => ({ value: c.name, label: c.name }));
const methodOptions: readonly SelectOption[] = methodLabels.map((m) => ({ value: m.key, label: m.label }));

/** Place, calculation method and Asr school of the prayer settings. */
export function PrayerSettingsPanel({ uiLanguage, config, onChangePrayerConfig }: PrayerSettingsPanelProps) {
  const isPreset = findCityPreset(config.cityName) !== undefined;
  const locationOptions = isPreset ? presetOptions : [{ value: config.cityName, label: config.cityName }, ...presetOptions];

  const chooseCity = (name: string) => {
    const preset = findCityPreset(name);
    if (!preset) return; // the current custom place: nothing to change
    onChangePrayerConfig({
      ...config,
      cityName: preset.name,
      latitude: preset.latitude,
      longitude: preset.longitude,
      method: preset.method,
    });
  };
  const setMadhab = (madhab: 'shafi' | 'hanafi') => onChangePrayerConfig({ ...config, madhab });

  return (
    <div class="prayer-settings">
      <div class="prayer-field">
        <span class="prayer-field-label">{t(uiLanguage, 'cityPreset')}</span>
        <SleekSelect
          value={config.cityName}
          options={locationOptions}
          onChange={chooseCity}
          ariaLabel={t(uiLanguage, 'cityPreset')}
          searchable
          searchPlaceholder={fixedEnglish.searchCity}
        />
      </div>
      <div class="prayer-field">
        <span class="prayer-field-label">{t(uiLanguage, 'calculationMethod')}</span>
        <SleekSelect
          value={config.method}
          options={methodOptions}
          onChange={(method) => onChangePrayerConfig({ ...config, method })}
          ariaLabel={t(uiLanguage, 'calculationMethod')}
        />
      </div>
      <div class="prayer-field">
        <span class="prayer-field-label" aria-hidden="true">
          {t(uiLanguage, 'asrMadhab')}
        </span>
        <div class="prayer-segmented" role="group" aria-label={t(uiLanguage, 'asrMadhab')}>
          <button type="button" aria-pressed={config.madhab === 'shafi'} onClick={() => setMadhab('shafi')}>
            {fixedEnglish.madhabShafi}
          </button>
          <button type="button" aria-pressed={config.madhab === 'hanafi'} onClick={() => setMadhab('hanafi')}>
            {fixedEnglish.madhabHanafi}
          </button>
        </div>
      </div>
    </div>
  );
}
