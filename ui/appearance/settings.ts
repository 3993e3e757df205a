import type { UiLanguage } from '../i18n/strings';
import { DEFAULT_RECITER_ID, DEFAULT_TAFSIR_ID } from '../content/defaults';

export type ColorScheme = 'light dark' | 'light' | 'dark';
export type Palette = 'alabaster' | 'mushaf' | 'oled' | 'medina';
export type Accent = 'emerald' | 'sapphire' | 'gold' | 'slate';
export type ArabicScript = 'uthmani' | 'indopak';
export type ArabicFont = 'amiri' | 'scheherazade' | 'naskh';
export type ReaderMode = 'study' | 'mushaf' | 'focus';
export type AmbientSound = 'none' | 'rain' | 'wind' | 'night';

/** Per-profile preferences. Stored as written; nothing here clamps values. */
export interface SettingsRecord {
  colorScheme: ColorScheme;
  palette: Palette;
  accent: Accent;
  uiLanguage: UiLanguage;
  arabicScript: ArabicScript;
  arabicFont: ArabicFont;
  /** rem */
  arabicFontSize: number;
  /** unitless line height */
  arabicLineHeight: number;
  /** rem */
  translationFontSize: number;
  showTranslations: boolean;
  showWordByWord: boolean;
  showTransliteration: boolean;
  /** Translation resource ids in the order chosen. */
  selectedTranslationIds: number[];
  selectedReciterId: number;
  selectedTafsirId: number;
  /** Recitation speed, one of `playbackSpeeds`; anything else plays at 1. */
  playbackSpeed: number;
  /** Pause after each verse: 0 off, 1–10 seconds, −1 as long as the verse. */
  pauseBetweenVerses: number;
  autoScroll: boolean;
  readerMode: ReaderMode;
  ambientSound: AmbientSound;
  /** 0..1 */
  ambientVolume: number;
  /** Memorization mode: verse text hidden until revealed, in Study and on the stage. */
  memorize: boolean;
  /** In memorization mode, hidden words show their first letter. */
  memorizeHints: boolean;
}

/** A fresh settings record with the defaults of a new profile. */
export function defaultSettings(): SettingsRecord {
  return {
    colorScheme: 'light dark',
    palette: 'alabaster',
    accent: 'emerald',
    uiLanguage: 'en',
    arabicScript: 'uthmani',
    arabicFont: 'amiri',
    arabicFontSize: 2.05,
    arabicLineHeight: 2.2,
    translationFontSize: 1,
    showTranslations: true,
    showWordByWord: false,
    showTransliteration: true,
    selectedTranslationIds: [85],
    selectedReciterId: DEFAULT_RECITER_ID,
    selectedTafsirId: DEFAULT_TAFSIR_ID,
    playbackSpeed: 1,
    pauseBetweenVerses: 0,
    autoScroll: true,
    readerMode: 'study',
    ambientSound: 'none',
    ambientVolume: 0.45,
    memorize: false,
    memorizeHints: false,
  };
}

/** The recitation speeds offered, slowest first. */
export const playbackSpeeds: readonly number[] = [0.5, 0.75, 1, 1.25, 1.5, 1.75, 2];

/** A stored speed as played: one of the offered speeds, else the reciter's own pace. */
export function validPlaybackSpeed(value: unknown): number {
  return typeof value === 'number' && playbackSpeeds.includes(value) ? value : 1;
}

/** The setting's value for a pause as long as the verse just heard. */
export const GAP_AS_LONG_AS_VERSE = -1;
const MAX_GAP_SECONDS = 10;

/** Off, then 1 to 10 seconds, then as long as the verse. */
export const verseGapChoices: readonly number[] = [0, ...Array.from({ length: MAX_GAP_SECONDS }, (_, i) => i + 1), GAP_AS_LONG_AS_VERSE];

/** A stored gap setting as used: one of the choices, else off. */
export function validVerseGap(value: unknown): number {
  return typeof value === 'number' && verseGapChoices.includes(value) ? value : 0;
}

/** Allowed values of the appearance texts, in the order the settings dialog offers them. */
export const colorSchemes: readonly ColorScheme[] = ['light dark', 'light', 'dark'];
export const palettes: readonly Palette[] = ['alabaster', 'mushaf', 'oled', 'medina'];
export const accents: readonly Accent[] = ['emerald', 'sapphire', 'gold', 'slate'];

/**
 * `--font-quran` stack for each Arabic font choice. Amiri follows Amiri Quran everywhere: the
 * Quran cut has no glyph for the open fathatan (U+065E) that the built-in text uses, and the
 * engines then draw just those letters from the next family instead of a box.
 */
export const quranFontStacks: Readonly<Record<ArabicFont, string>> = {
  amiri: "'Amiri Quran', 'Amiri', 'Scheherazade New', 'Noto Naskh Arabic', serif",
  scheherazade: "'Scheherazade New', 'Amiri Quran', 'Amiri', 'Noto Naskh Arabic', serif",
  naskh: "'Noto Naskh Arabic', 'Amiri Quran', 'Amiri', serif",
};
