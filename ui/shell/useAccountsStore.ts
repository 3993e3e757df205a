import { useCallback, useRef, useState } from 'preact/hooks';
import type { AccountsDocument, Profile } from '../accounts/types';
import type { SettingsRecord } from '../appearance/settings';
import { storageErrorText } from '../storage/storage';
import { updateActiveProfileIn } from './shellState';

export interface AccountsStore {
  store: AccountsDocument | null;
  /** The latest document, including updates not yet rendered. */
  latest: () => AccountsDocument | null;
  /** Replaces the whole document and saves it without waiting. */
  replaceStore: (next: AccountsDocument) => void;
  updateActiveProfile: (update: (profile: Profile) => Profile) => void;
  updateSettings: (patch: Partial<SettingsRecord>) => void;
  /** Takes a loaded document without saving it again, with the failure of a save made while loading. */
  adopt: (loaded: AccountsDocument, saveError?: string | null) => void;
  /** The host's text while saving fails; null once a save goes through. */
  saveError: string | null;
}

/**
 * The accounts document as the shell holds it. Updates chain on the latest document, so
 * several of them before one render all survive; each saves the whole document.
 */
export function useAccountsStore(save: (store: AccountsDocument) => Promise<void>): AccountsStore {
  const [store, setStore] = useState<AccountsDocument | null>(null);
  const [saveError, setSaveError] = useState<string | null>(null);
  const latestRef = useRef<AccountsDocument | null>(null);

  const replaceStore = useCallback(
    (next: AccountsDocument) => {
      latestRef.current = next;
      setStore(next);
      // The storage layer keeps the newest document when saves overlap, and settles the saves in
      // order, so the last outcome is the state of the stored copy. The document stays in
      // memory either way; a failed save is retried by the next change.
      save(next).then(
        () => setSaveError(null),
        (err: unknown) => setSaveError(storageErrorText(err) || 'Save failed'),
      );
    },
    [save],
  );

  const updateActiveProfile = useCallback(
    (update: (profile: Profile) => Profile) => {
      const current = latestRef.current;
      if (!current) return;
      replaceStore(updateActiveProfileIn(current, update));
    },
    [replaceStore],
  );

  const updateSettings = useCallback(
    (patch: Partial<SettingsRecord>) => updateActiveProfile((profile) => ({ ...profile, settings: { ...profile.settings, ...patch } })),
    [updateActiveProfile],
  );

  const latest = useCallback(() => latestRef.current, []);

  const adopt = useCallback((loaded: AccountsDocument, loadSaveError: string | null = null) => {
    latestRef.current = loaded;
    setStore(loaded);
    setSaveError(loadSaveError);
  }, []);

  return { store, latest, replaceStore, updateActiveProfile, updateSettings, adopt, saveError };
}
