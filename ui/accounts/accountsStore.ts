import { loadAppJson, saveAppJson } from '../storage/storage';
import { freshDocument } from './accountsDocument';
import { ACCOUNTS_KEY, type AccountsDocument } from './types';

function hasProfiles(value: unknown): value is AccountsDocument {
  return (
    typeof value === 'object' &&
    value !== null &&
    Array.isArray((value as AccountsDocument).profiles) &&
    (value as AccountsDocument).profiles.length > 0
  );
}

/** The stored accounts document; on a first start (or with nothing usable) a new one with "Default Reader". */
export async function loadAccounts(now: Date = new Date()): Promise<AccountsDocument> {
  const stored = await loadAppJson(ACCOUNTS_KEY);
  if (hasProfiles(stored)) return stored;
  const doc = freshDocument('Default Reader', now);
  await saveAccounts(doc);
  return doc;
}

/** Saves the whole document; overlapping saves leave the newest one. */
export function saveAccounts(doc: AccountsDocument): Promise<void> {
  return saveAppJson(ACCOUNTS_KEY, doc);
}
