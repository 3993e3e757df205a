import { keepAppJsonAside, readAppJsonCopies, saveAppJson, storageErrorText } from '../storage/storage';
import { freshDocument } from './accountsDocument';
import { repairAccountsDocument } from './repairDocument';
import { ACCOUNTS_KEY, type AccountsDocument } from './types';

export interface LoadedAccounts {
  document: AccountsDocument;
  /** The host's text when a save made while loading failed; the app then goes on from memory. */
  saveError: string | null;
}

function parsed(text: string): unknown {
  try {
    return JSON.parse(text) as unknown;
  } catch {
    return null;
  }
}

/**
 * The stored accounts document, repaired field by field. In the app the native file wins, except
 * that the mirror does when it holds a document the host never confirmed writing (a failed or
 * interrupted save), or when the file cannot be read or used; an unusable file is kept aside
 * before anything is saved over it. With nothing usable a new document with "Default Reader".
 */
export async function loadAccounts(now: Date = new Date()): Promise<LoadedAccounts> {
  const { native, mirror, mirrorUnsaved } = await readAppJsonCopies(ACCOUNTS_KEY);
  const fromMirror = repairAccountsDocument(mirror, now);
  let document: AccountsDocument | null = null;
  let needsSave = false;
  let unusableText: string | null = null;

  if (native === null) {
    document = fromMirror;
  } else if (native.kind === 'text') {
    const fromFile = repairAccountsDocument(parsed(native.text), now);
    if (!fromFile) unusableText = native.text;
    if (fromMirror && (mirrorUnsaved || !fromFile)) {
      document = fromMirror;
      needsSave = true;
    } else {
      document = fromFile;
    }
  } else if (native.kind === 'missing') {
    if (fromMirror && mirrorUnsaved) {
      document = fromMirror;
      needsSave = true;
    }
  } else {
    // The file may read again next time; the next change saves over it.
    document = fromMirror;
  }

  if (!document) {
    document = freshDocument('Default Reader', now);
    needsSave = true;
  }
  let saveError: string | null = null;
  if (unusableText !== null) {
    try {
      await keepAppJsonAside(ACCOUNTS_KEY, unusableText, now);
    } catch (err) {
      // Not kept: nothing is saved over it now, and the user hears that saving fails.
      saveError = storageErrorText(err);
      needsSave = false;
    }
  }
  if (needsSave) {
    try {
      await saveAccounts(document);
    } catch (err) {
      saveError = storageErrorText(err);
    }
  }
  return { document, saveError };
}

/** Saves the whole document; overlapping saves leave the newest one. */
export function saveAccounts(doc: AccountsDocument): Promise<void> {
  return saveAppJson(ACCOUNTS_KEY, doc);
}
