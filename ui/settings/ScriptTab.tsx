import type { ArabicFont, ArabicScript, SettingsRecord } from '../appearance/settings';
import { SleekSelect } from '../controls/SleekSelect';
import { SwitchControl } from '../controls/SwitchControl';
import type { StringKey, StringTable } from '../i18n/strings';

const scripts: { value: ArabicScript; label: string }[] = [
  { value: 'uthmani', label: 'Uthmani (Madinah)' },
  { value: 'indopak', label: 'IndoPak' },
];
const fonts: { value: ArabicFont; label: string }[] = [
  { value: 'amiri', label: 'Amiri Quran' },
  { value: 'scheherazade', label: 'Scheherazade New' },
  { value: 'naskh', label: 'Noto Naskh Arabic' },
];

type NumberField = 'arabicFontSize' | 'arabicLineHeight' | 'translationFontSize';

/** The three sliders: range, step and how the label shows the value. */
export const sliders: readonly {
  field: NumberField;
  label: StringKey;
  min: number;
  max: number;
  step: number;
  decimals: number;
  unit: string;
}[] = [
  { field: 'arabicFontSize', label: 'arabicSize', min: 1.4, max: 3.2, step: 0.05, decimals: 2, unit: 'rem' },
  { field: 'arabicLineHeight', label: 'lineSpacing', min: 1.8, max: 2.7, step: 0.1, decimals: 1, unit: '' },
  { field: 'translationFontSize', label: 'translationSize', min: 0.85, max: 1.4, step: 0.05, decimals: 2, unit: 'rem' },
];

type SwitchField = 'showTranslations' | 'showWordByWord' | 'showTransliteration' | 'autoScroll';

const switches: readonly { field: SwitchField; label: StringKey }[] = [
  { field: 'showTranslations', label: 'showTranslationsLabel' },
  { field: 'showWordByWord', label: 'showWordByWordLabel' },
  { field: 'showTransliteration', label: 'showTransliterationLabel' },
  { field: 'autoScroll', label: 'autoScrollLabel' },
];

export interface ScriptTabProps {
  strings: StringTable;
  settings: SettingsRecord;
  onUpdate: (patch: Partial<SettingsRecord>) => void;
}

export function ScriptTab({ strings, settings, onUpdate }: ScriptTabProps) {
  return (
    <div class="settings-stack">
      <div class="settings-pair">
        <div class="settings-field">
          <span class="settings-label">{strings.scriptStyle}</span>
          <SleekSelect
            ariaLabel={strings.scriptStyle}
            value={settings.arabicScript}
            options={scripts}
            width="100%"
            onChange={(value) => onUpdate({ arabicScript: value as ArabicScript })}
          />
        </div>
        <div class="settings-field">
          <span class="settings-label">{strings.fontFamily}</span>
          <SleekSelect
            ariaLabel={strings.fontFamily}
            value={settings.arabicFont}
            options={fonts}
            width="100%"
            onChange={(value) => onUpdate({ arabicFont: value as ArabicFont })}
          />
        </div>
      </div>
      {sliders.map((slider) => {
        const value = settings[slider.field];
        const text = `${strings[slider.label]}: ${Number(value).toFixed(slider.decimals)}${slider.unit}`;
        return (
          <label key={slider.field} class="settings-slider">
            <span class="settings-label settings-value">{text}</span>
            <input
              type="range"
              min={slider.min}
              max={slider.max}
              step={slider.step}
              value={value}
              aria-label={strings[slider.label]}
              onInput={(event) => onUpdate({ [slider.field]: Number(event.currentTarget.value) })}
            />
          </label>
        );
      })}
      <div class="settings-switches">
        {switches.map((item) => (
          <SwitchControl
            key={item.field}
            label={strings[item.label]}
            checked={settings[item.field]}
            onChange={(checked) => onUpdate({ [item.field]: checked })}
          />
        ))}
      </div>
    </div>
  );
}
