import type { Accent, ColorScheme, Palette, SettingsRecord } from '../appearance/settings';
import type { UiLanguage } from '../i18n/strings';
import type { StringTable } from '../i18n/strings';
import { SegmentedGroup } from '../controls/SegmentedGroup';

// Palette, accent and language names read the same in both interface languages.
const paletteLabels: Record<Palette, string> = {
  alabaster: 'Alabaster',
  mushaf: 'Mushaf Paper',
  oled: 'OLED Night',
  medina: 'Medina Stone',
};
const accentLabels: Record<Accent, string> = {
  emerald: 'Emerald',
  sapphire: 'Sapphire',
  gold: 'Mushaf Gold',
  slate: 'Obsidian',
};
const languageLabels: Record<UiLanguage, string> = { en: 'English (LTR)', ar: 'العربية (RTL)' };

const optionsOf = <T extends string>(labels: Record<T, string>) =>
  (Object.keys(labels) as T[]).map((value) => ({ value, label: labels[value] }));

export interface AppearanceTabProps {
  strings: StringTable;
  settings: SettingsRecord;
  onUpdate: (patch: Partial<SettingsRecord>) => void;
}

export function AppearanceTab({ strings, settings, onUpdate }: AppearanceTabProps) {
  const schemes: { value: ColorScheme; label: string }[] = [
    { value: 'light dark', label: strings.themeSystem },
    { value: 'light', label: strings.themeLight },
    { value: 'dark', label: strings.themeDark },
  ];
  return (
    <div class="settings-stack">
      <SegmentedGroup
        label={strings.themeMode}
        options={schemes}
        value={settings.colorScheme}
        onChange={(colorScheme) => onUpdate({ colorScheme })}
      />
      <SegmentedGroup
        label={strings.surfacePalette}
        options={optionsOf(paletteLabels)}
        value={settings.palette}
        onChange={(palette) => onUpdate({ palette })}
      />
      <SegmentedGroup
        label={strings.accentColor}
        options={optionsOf(accentLabels)}
        value={settings.accent}
        onChange={(accent) => onUpdate({ accent })}
      />
      <SegmentedGroup
        label={strings.uiLanguageTitle}
        options={optionsOf(languageLabels)}
        value={settings.uiLanguage}
        onChange={(uiLanguage) => onUpdate({ uiLanguage })}
      />
    </div>
  );
}
