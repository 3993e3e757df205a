import { todayKey } from './dateKey';
import { isRecord, repairAccountsDocument } from './repairDocument';
import type { AccountsDocument } from './types';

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

/**
 * Reads a backup file's text. Accepted when `activeProfileId` is a non-empty text and `profiles`
 * a list holding at least one object; every field is then checked and repaired as on loading.
 */
export function parseBackup(text: string, now: Date = new Date()): AccountsDocument | null {
  let value: unknown;
  try {
    value = JSON.parse(text);
  } catch {
    return null;
  }
  if (!isRecord(value) || typeof value.activeProfileId !== 'string' || value.activeProfileId === '') return null;
  return repairAccountsDocument(value, now);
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
