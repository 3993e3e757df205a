// The one check every accounts document passes before the app uses it, whether it was loaded at
// start-up or imported from a backup: each nested field gets its type and range back, entries
// that cannot be repaired are dropped, and what the views never read travels along unchanged.
import { accents, colorSchemes, defaultSettings, palettes, type SettingsRecord, validVerseGap } from '../appearance/settings';
import { makeDefaultPrayerConfig, makeDefaultReminders, type PrayerConfig, type ReminderRecord } from '../prayer/types';
import { createProfile, newProfileId } from './profile';
import type { AccountsDocument, Bookmark, DateKey, DayActivity, LastRead, Note, Profile } from './types';
import { wellFormedText } from './wellFormed';

type Loose = Record<string, unknown>;

export const isRecord = (v: unknown): v is Loose => typeof v === 'object' && v !== null && !Array.isArray(v);
const isFiniteNumber = (v: unknown): v is number => typeof v === 'number' && Number.isFinite(v);

const text = (v: unknown, fallback: string): string => (typeof v === 'string' ? wellFormedText(v) : fallback);
const nonEmptyText = (v: unknown, fallback: string): string => (typeof v === 'string' && v !== '' ? wellFormedText(v) : fallback);
const flag = (v: unknown, fallback: boolean): boolean => (typeof v === 'boolean' ? v : fallback);
const finite = (v: unknown, fallback: number): number => (isFiniteNumber(v) ? v : fallback);
/** An integer of at least `min`; a fraction is cut, a smaller number raised to `min`. */
const integerAtLeast = (v: unknown, min: number, fallback: number): number => (isFiniteNumber(v) ? Math.max(min, Math.trunc(v)) : fallback);
const oneOf = <T>(v: unknown, allowed: readonly T[], fallback: T): T => (allowed.includes(v as T) ? (v as T) : fallback);

/** Own members of a parsed record without the names that would reach a prototype. */
function plainCopy(value: Loose): Loose {
  const out: Loose = {};
  for (const [k, v] of Object.entries(value)) {
    if (k === '__proto__' || k === 'constructor' || k === 'prototype') continue;
    out[k] = v;
  }
  return out;
}

const verseKeyPattern = /^(\d{1,3}):(\d{1,3})$/;

function repairLastRead(v: unknown, fresh: LastRead): LastRead {
  if (!isRecord(v)) return fresh;
  const chapterId = integerAtLeast(v.chapterId, 1, fresh.chapterId);
  return {
    ...plainCopy(v),
    chapterId: chapterId > 114 ? fresh.chapterId : chapterId,
    verseNumber: integerAtLeast(v.verseNumber, 1, fresh.verseNumber),
    pageNumber: integerAtLeast(v.pageNumber, 1, fresh.pageNumber),
  };
}

function repairBookmark(v: unknown): Bookmark | null {
  if (!isRecord(v)) return null;
  let verseKey = typeof v.verseKey === 'string' ? v.verseKey : '';
  let match = verseKeyPattern.exec(verseKey);
  if (!match && isFiniteNumber(v.chapterId) && isFiniteNumber(v.verseNumber)) {
    verseKey = `${Math.trunc(v.chapterId)}:${Math.trunc(v.verseNumber)}`;
    match = verseKeyPattern.exec(verseKey);
  }
  if (!match) return null;
  const chapterId = Number(match[1]);
  const verseNumber = Number(match[2]);
  if (chapterId < 1 || chapterId > 114 || verseNumber < 1) return null;
  return {
    ...plainCopy(v),
    verseKey,
    chapterId,
    verseNumber,
    surahName: nonEmptyText(v.surahName, `Surah ${chapterId}`),
    arabicSnippet: text(v.arabicSnippet, ''),
    createdAt: text(v.createdAt, ''),
  };
}

function repairNotes(v: unknown): Record<string, Note> {
  const notes: Record<string, Note> = {};
  if (!isRecord(v)) return notes;
  for (const [key, note] of Object.entries(plainCopy(v))) {
    if (!isRecord(note) || typeof note.text !== 'string' || note.text.trim() === '') continue;
    const verseKey = wellFormedText(key);
    notes[verseKey] = { ...plainCopy(note), verseKey, text: wellFormedText(note.text), updatedAt: text(note.updatedAt, '') };
  }
  return notes;
}

function repairActivityLog(v: unknown, fresh: Record<string, DayActivity>): Record<string, DayActivity> {
  if (!isRecord(v)) return fresh;
  const log: Record<string, DayActivity> = {};
  for (const [key, day] of Object.entries(plainCopy(v))) {
    if (!isRecord(day)) continue;
    log[key] = {
      ...plainCopy(day),
      date: key as DateKey,
      ayahsRead: integerAtLeast(day.ayahsRead, 0, 0),
      minutesListened: integerAtLeast(day.minutesListened, 0, 0),
      adhkarCompleted: integerAtLeast(day.adhkarCompleted, 0, 0),
    };
  }
  return log;
}

/** Verse keys of real chapters, each once, in their stored order; anything else is dropped. */
function verseKeyList(v: unknown): string[] {
  if (!Array.isArray(v)) return [];
  const keys = v.filter((key): key is string => {
    const match = typeof key === 'string' ? verseKeyPattern.exec(key) : null;
    return match !== null && Number(match[1]) >= 1 && Number(match[1]) <= 114 && Number(match[2]) >= 1;
  });
  return [...new Set(keys)];
}

function idList(v: unknown, fallback: number[]): number[] {
  // A single id is the plausible shape of an older build's choice.
  if (isFiniteNumber(v)) return [Math.trunc(v)];
  if (!Array.isArray(v)) return fallback;
  return v.filter(isFiniteNumber).map(Math.trunc);
}

const positive = (v: unknown, fallback: number) => (isFiniteNumber(v) && v > 0 ? v : fallback);

export function repairSettings(v: unknown): SettingsRecord {
  const d = defaultSettings();
  if (!isRecord(v)) return d;
  return {
    ...plainCopy(v),
    colorScheme: oneOf(v.colorScheme, colorSchemes, d.colorScheme),
    palette: oneOf(v.palette, palettes, d.palette),
    accent: oneOf(v.accent, accents, d.accent),
    uiLanguage: oneOf(v.uiLanguage, ['en', 'ar'] as const, d.uiLanguage),
    arabicScript: oneOf(v.arabicScript, ['uthmani', 'indopak'] as const, d.arabicScript),
    arabicFont: oneOf(v.arabicFont, ['amiri', 'scheherazade', 'naskh'] as const, d.arabicFont),
    arabicFontSize: positive(v.arabicFontSize, d.arabicFontSize),
    arabicLineHeight: positive(v.arabicLineHeight, d.arabicLineHeight),
    translationFontSize: positive(v.translationFontSize, d.translationFontSize),
    showTranslations: flag(v.showTranslations, d.showTranslations),
    showWordByWord: flag(v.showWordByWord, d.showWordByWord),
    showTransliteration: flag(v.showTransliteration, d.showTransliteration),
    selectedTranslationIds: idList(v.selectedTranslationIds, d.selectedTranslationIds),
    selectedReciterId: integerAtLeast(v.selectedReciterId, 1, d.selectedReciterId),
    selectedTafsirId: integerAtLeast(v.selectedTafsirId, 1, d.selectedTafsirId),
    playbackSpeed: positive(v.playbackSpeed, d.playbackSpeed),
    pauseBetweenVerses: validVerseGap(v.pauseBetweenVerses),
    autoScroll: flag(v.autoScroll, d.autoScroll),
    readerMode: oneOf(v.readerMode, ['study', 'mushaf', 'focus'] as const, d.readerMode),
    ambientSound: oneOf(v.ambientSound, ['none', 'rain', 'wind', 'night'] as const, d.ambientSound),
    ambientVolume: isFiniteNumber(v.ambientVolume) ? Math.min(1, Math.max(0, v.ambientVolume)) : d.ambientVolume,
    memorize: flag(v.memorize, d.memorize),
    memorizeHints: flag(v.memorizeHints, d.memorizeHints),
  };
}

const inRange = (v: unknown, limit: number) => isFiniteNumber(v) && Math.abs(v) <= limit;

export function repairPrayerConfig(v: unknown): PrayerConfig {
  const d = makeDefaultPrayerConfig();
  if (!isRecord(v)) return d;
  const offsets = isRecord(v.offsets) ? v.offsets : {};
  // The place travels as one: a name without usable coordinates would show the wrong times.
  const hasPlace = typeof v.cityName === 'string' && inRange(v.latitude, 90) && inRange(v.longitude, 180);
  return {
    ...plainCopy(v),
    cityName: hasPlace ? text(v.cityName, d.cityName) : d.cityName,
    latitude: hasPlace ? (v.latitude as number) : d.latitude,
    longitude: hasPlace ? (v.longitude as number) : d.longitude,
    method: nonEmptyText(v.method, d.method),
    madhab: nonEmptyText(v.madhab, d.madhab),
    highLatitudeRule: nonEmptyText(v.highLatitudeRule, d.highLatitudeRule),
    offsets: {
      ...plainCopy(offsets),
      fajr: finite(offsets.fajr, 0),
      sunrise: finite(offsets.sunrise, 0),
      dhuhr: finite(offsets.dhuhr, 0),
      asr: finite(offsets.asr, 0),
      maghrib: finite(offsets.maghrib, 0),
      isha: finite(offsets.isha, 0),
    },
  };
}

function repairReminder(v: unknown): ReminderRecord | null {
  if (!isRecord(v) || typeof v.id !== 'string' || v.id === '' || typeof v.kind !== 'string') return null;
  const reminder: ReminderRecord = {
    ...plainCopy(v),
    id: wellFormedText(v.id),
    kind: wellFormedText(v.kind),
    labelEn: text(v.labelEn, ''),
    labelAr: text(v.labelAr, ''),
    enabled: flag(v.enabled, false),
    soundChime: flag(v.soundChime, false),
  };
  if ('minutesBefore' in v) reminder.minutesBefore = integerAtLeast(v.minutesBefore, 0, 0);
  if ('timeHHMM' in v) reminder.timeHHMM = text(v.timeHHMM, '');
  return reminder;
}

function repairProfile(stored: Loose, index: number, now: Date): Profile {
  const fresh = createProfile(typeof stored.name === 'string' ? stored.name : '', index, now);
  const bookmarks = Array.isArray(stored.bookmarks) ? stored.bookmarks.map(repairBookmark).filter((b): b is Bookmark => b !== null) : [];
  const memorized = Array.isArray(stored.memorizedSurahs)
    ? [...new Set(stored.memorizedSurahs.filter((id): id is number => Number.isInteger(id) && id >= 1 && id <= 114))]
    : [];
  return {
    ...plainCopy(stored),
    id: nonEmptyText(stored.id, fresh.id),
    name: nonEmptyText(stored.name, fresh.name),
    avatarColor: nonEmptyText(stored.avatarColor, fresh.avatarColor),
    createdAt: text(stored.createdAt, fresh.createdAt),
    lastRead: repairLastRead(stored.lastRead, fresh.lastRead),
    dailyGoalAyahs: integerAtLeast(stored.dailyGoalAyahs, 1, fresh.dailyGoalAyahs),
    dailyGoalMinutes: finite(stored.dailyGoalMinutes, fresh.dailyGoalMinutes),
    streakDays: integerAtLeast(stored.streakDays, 1, fresh.streakDays),
    lastActiveDate: text(stored.lastActiveDate, fresh.lastActiveDate) as DateKey,
    totalAyahsRead: integerAtLeast(stored.totalAyahsRead, 0, 0),
    totalMinutesListened: integerAtLeast(stored.totalMinutesListened, 0, 0),
    totalTasbihCount: integerAtLeast(stored.totalTasbihCount, 0, 0),
    memorizedSurahs: memorized,
    memorizedAyahs: verseKeyList(stored.memorizedAyahs),
    bookmarks,
    notes: repairNotes(stored.notes),
    activityLog: repairActivityLog(stored.activityLog, fresh.activityLog),
    settings: repairSettings(stored.settings),
    prayerConfig: repairPrayerConfig(stored.prayerConfig),
    reminders: Array.isArray(stored.reminders)
      ? stored.reminders.map(repairReminder).filter((r): r is ReminderRecord => r !== null)
      : makeDefaultReminders(),
  };
}

/**
 * The accounts document with every field of every profile in its type and range, or null when
 * nothing usable is left (not an object, or no profile that is an object). An `activeProfileId`
 * that is not a text names the first profile; ids that repeat get new ones.
 */
export function repairAccountsDocument(value: unknown, now: Date = new Date()): AccountsDocument | null {
  if (!isRecord(value) || !Array.isArray(value.profiles)) return null;
  const seen = new Set<string>();
  const profiles = value.profiles.filter(isRecord).map((stored, i) => {
    const profile = repairProfile(stored, i, now);
    if (seen.has(profile.id)) profile.id = newProfileId(now);
    seen.add(profile.id);
    return profile;
  });
  if (profiles.length === 0) return null;
  const activeProfileId = nonEmptyText(value.activeProfileId, profiles[0].id);
  return { ...plainCopy(value), activeProfileId, profiles };
}
