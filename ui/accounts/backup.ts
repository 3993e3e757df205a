import { defaultSettings } from '../appearance/settings';
import { makeDefaultPrayerConfig, makeDefaultReminders } from '../prayer/types';
import { todayKey } from './dateKey';
import { createProfile, newProfileId } from './profile';
import type { AccountsDocument, Profile } from './types';

export const BACKUP_EXPORTED = 'Backup exported';
export const BACKUP_RESTORED = 'Backup restored';
export const BACKUP_UNREADABLE = 'Unable to read backup file';

export function backupFileName(now: Date = new Date()): string {
  return `miraq-backup-${todayKey(now)}.json`;
}

/** The backup file's text: the whole document, indented by two spaces. */
export function backupText(doc: AccountsDocument): string {
  return JSON.stringify(doc, null, 2);
}

type Loose = Record<string, unknown>;

const isRecord = (v: unknown): v is Loose => typeof v === 'object' && v !== null && !Array.isArray(v);

function pick<T>(stored: unknown, fallback: T, isValid: (v: unknown) => boolean): T {
  return isValid(stored) ? (stored as T) : fallback;
}

const isNumber = (v: unknown) => typeof v === 'number' && Number.isFinite(v);
const isText = (v: unknown) => typeof v === 'string';
const isNonEmptyText = (v: unknown) => typeof v === 'string' && v !== '';

/**
 * A profile from a backup with every missing or mistyped field taken from a new profile, so
 * that an old or foreign backup cannot break a view. Fields that are present keep their values.
 */
export function completeProfile(stored: Loose, now: Date = new Date()): Profile {
  const fresh = createProfile(typeof stored.name === 'string' ? stored.name : '', 0, now);
  const settings = isRecord(stored.settings) ? { ...defaultSettings(), ...stored.settings } : fresh.settings;
  const defaultsPrayer = makeDefaultPrayerConfig();
  const prayerConfig = isRecord(stored.prayerConfig)
    ? {
        ...defaultsPrayer,
        ...stored.prayerConfig,
        offsets: { ...defaultsPrayer.offsets, ...(isRecord(stored.prayerConfig.offsets) ? stored.prayerConfig.offsets : {}) },
      }
    : fresh.prayerConfig;
  return {
    ...stored,
    id: pick(stored.id, newProfileId(now), isNonEmptyText),
    name: pick(stored.name, fresh.name, isNonEmptyText),
    avatarColor: pick(stored.avatarColor, fresh.avatarColor, isNonEmptyText),
    createdAt: pick(stored.createdAt, fresh.createdAt, isText),
    lastRead: isRecord(stored.lastRead) ? { ...fresh.lastRead, ...stored.lastRead } : fresh.lastRead,
    dailyGoalAyahs: pick(stored.dailyGoalAyahs, fresh.dailyGoalAyahs, isNumber),
    dailyGoalMinutes: pick(stored.dailyGoalMinutes, fresh.dailyGoalMinutes, isNumber),
    streakDays: pick(stored.streakDays, fresh.streakDays, isNumber),
    lastActiveDate: pick(stored.lastActiveDate, fresh.lastActiveDate, isText),
    totalAyahsRead: pick(stored.totalAyahsRead, 0, isNumber),
    totalMinutesListened: pick(stored.totalMinutesListened, 0, isNumber),
    totalTasbihCount: pick(stored.totalTasbihCount, 0, isNumber),
    memorizedSurahs: pick(stored.memorizedSurahs, [], Array.isArray),
    bookmarks: pick(stored.bookmarks, [], Array.isArray),
    notes: pick(stored.notes, {}, isRecord),
    activityLog: pick(stored.activityLog, fresh.activityLog, isRecord),
    settings,
    prayerConfig,
    reminders: pick(stored.reminders, makeDefaultReminders(), Array.isArray),
  } as Profile;
}

/**
 * Reads a backup file's text. Accepted when `activeProfileId` is a non-empty text and `profiles`
 * a non-empty list; null otherwise. Entries that are not objects are dropped.
 */
export function parseBackup(text: string, now: Date = new Date()): AccountsDocument | null {
  let value: unknown;
  try {
    value = JSON.parse(text);
  } catch {
    return null;
  }
  if (!isRecord(value) || !isNonEmptyText(value.activeProfileId) || !Array.isArray(value.profiles)) return null;
  const profiles = value.profiles.filter(isRecord).map((p) => completeProfile(p, now));
  if (profiles.length === 0) return null;
  return { ...value, activeProfileId: value.activeProfileId as string, profiles };
}

/** Offers the document as a JSON file download. */
export function downloadBackup(doc: AccountsDocument, now: Date = new Date()): void {
  const url = URL.createObjectURL(new Blob([backupText(doc)], { type: 'application/json' }));
  const link = document.createElement('a');
  link.href = url;
  link.download = backupFileName(now);
  link.style.display = 'none';
  document.body.appendChild(link);
  link.click();
  link.remove();
  // Revoke later: some engines start reading the URL only after the click handler returns.
  setTimeout(() => URL.revokeObjectURL(url), 1000);
}
