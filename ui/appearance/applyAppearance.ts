import { directionFor } from '../i18n/direction';
import { setShapingFont } from '../reader/shaping/drawRule';
import { writeAppearanceMirror } from './appearanceMirror';
import { quranFontStacks, type SettingsRecord } from './settings';

/** Class on the root that turns every transition off while colours switch in one step. */
export const SWITCHING_CLASS = 'theme-switching';

function colorSchemeMeta(): HTMLMetaElement {
  let meta = document.querySelector<HTMLMetaElement>('meta[name="color-scheme"]');
  if (!meta) {
    meta = document.createElement('meta');
    meta.name = 'color-scheme';
    document.head.appendChild(meta);
  }
  return meta;
}

function nextFrame(callback: () => void): void {
  if (typeof window.requestAnimationFrame === 'function') window.requestAnimationFrame(() => callback());
  else setTimeout(callback, 16);
}

/**
 * Applies a profile's appearance to the document. With `suppressTransitions` the colour change
 * lands in one frame instead of every element animating to its new colour on its own.
 */
export function applyAppearance(settings: SettingsRecord, suppressTransitions: boolean): void {
  const root = document.documentElement;
  if (suppressTransitions) root.classList.add(SWITCHING_CLASS);

  colorSchemeMeta().content = settings.colorScheme;
  root.setAttribute('data-palette', settings.palette);
  root.setAttribute('data-accent', settings.accent);
  root.setAttribute('lang', settings.uiLanguage);
  root.setAttribute('dir', directionFor(settings.uiLanguage));

  const fontStack = quranFontStacks[settings.arabicFont] ?? quranFontStacks.amiri;
  root.style.setProperty('--font-quran', fontStack);
  setShapingFont(settings.arabicFont in quranFontStacks ? settings.arabicFont : 'amiri');
  root.style.setProperty('--text-quran-size', `${settings.arabicFontSize}rem`);
  root.style.setProperty('--leading-quran', String(settings.arabicLineHeight));
  root.style.setProperty('--text-translation-size', `${settings.translationFontSize}rem`);

  writeAppearanceMirror(settings);

  if (suppressTransitions) {
    // Reading a layout value makes the browser compute the new style now, with transitions off.
    void root.offsetHeight;
    nextFrame(() => root.classList.remove(SWITCHING_CLASS));
  }
}
