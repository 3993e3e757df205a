import type { SettingsRecord } from './settings';

/** localStorage keys the boot script reads before anything else has loaded. */
export const mirrorKeys = {
  colorScheme: 'miraq-color-scheme',
  palette: 'miraq-palette',
  accent: 'miraq-accent',
  uiLanguage: 'miraq-ui-lang',
} as const;

/** Repeats the active profile's appearance for the next start; storage failures are ignored. */
export function writeAppearanceMirror(settings: Pick<SettingsRecord, 'colorScheme' | 'palette' | 'accent' | 'uiLanguage'>): void {
  try {
    const storage = window.localStorage;
    storage.setItem(mirrorKeys.colorScheme, settings.colorScheme);
    storage.setItem(mirrorKeys.palette, settings.palette);
    storage.setItem(mirrorKeys.accent, settings.accent);
    storage.setItem(mirrorKeys.uiLanguage, settings.uiLanguage);
  } catch {
    // The boot script then falls back to the document's written defaults.
  }
}
