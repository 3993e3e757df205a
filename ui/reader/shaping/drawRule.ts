// Where the page draws verse text from its own shaping instead of the engine's text drawing.
// The Linux WebKit engine (the desktop window, and the same engine as a browser) draws glyphs on
// the baseline without the vertical offsets the font's positioning lookups give them: vowel marks
// float above their letters and cursively joined letters sink. Blink and the other engines place
// them right, so they keep drawing the text themselves (faster, and hinted).
import type { ArabicFont } from '../../appearance/settings';

let forced: boolean | null = null;

/** True for the Linux WebKit engine's user agent: Blink's also names WebKit and Safari. */
export function engineMisplacesMarks(ua: string): boolean {
  return /AppleWebKit\/.*Safari\//.test(ua) && /Linux/.test(ua) && !/Chrome|Chromium|Edg|Android/.test(ua);
}

/** True when verse text is drawn from the page's own shaping. */
export function drawsShapedText(): boolean {
  return forced ?? (typeof navigator !== 'undefined' && engineMisplacesMarks(navigator.userAgent));
}

/** Tests switch the drawing on or off regardless of the engine; null restores the rule. */
export function forceShapedText(value: boolean | null): void {
  forced = value;
}

type Listener = () => void;
let currentFont: ArabicFont = 'amiri';
const listeners = new Set<Listener>();

/** The Arabic font choice the shaped drawing uses; set with the rest of the appearance. */
export function setShapingFont(font: ArabicFont): void {
  if (font === currentFont) return;
  currentFont = font;
  for (const listener of listeners) listener();
}

export function shapingFont(): ArabicFont {
  return currentFont;
}

export function onShapingFontChange(listener: Listener): () => void {
  listeners.add(listener);
  return () => listeners.delete(listener);
}

let everyRow = false;

/** Pages that photograph a whole table shape every row at once instead of as they scroll in. */
export function shapeEveryRow(value: boolean): void {
  everyRow = value;
}

export function shapesEveryRow(): boolean {
  return everyRow;
}
