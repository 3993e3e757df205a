import { useCallback, useRef, useState } from 'preact/hooks';
import type { AccountsDocument, Profile } from '../accounts/types';
import type { SettingsRecord } from '../appearance/settings';
import { updateActiveProfileIn } from './shellState';

export interface AccountsStore {
  store: AccountsDocument | null;
  /** The latest document, including updates not yet rendered. */
  latest: () => AccountsDocument | null;
  /** Replaces the whole document and saves it without waiting. */
  replaceStore: (next: AccountsDocument) => void;
  updateActiveProfile: (update: (profile: Profile) => Profile) => void;
  updateSettings: (patch: Partial<SettingsRecord>) => void;
  /** Takes a loaded document without saving it again. */
  adopt: (loaded: AccountsDocument) => void;
}

/**
 * The accounts document as the shell holds it. Updates chain on the latest document, so
 * several of them before one render all survive; each saves the whole document.
 */
export function useAccountsStore(save: (store: AccountsDocument) => Promise<void>): AccountsStore {
  const [store, setStore] = useState<AccountsDocument | null>(null);
  const latestRef = useRef<AccountsDocument | null>(null);

  const replaceStore = useCallback(
    (next: AccountsDocument) => {
      latestRef.current = next;
      setStore(next);
      // The storage layer keeps the newest document when saves overlap; a failed save is
      // retried by the next change.
      save(next).catch(() => undefined);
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
    (patch: Partial<SettingsRecord>) =>
      updateActiveProfile((profile) => ({ ...profile, settings: { ...profile.settings, ...patch } })),
    [updateActiveProfile],
  );

  const latest = useCallback(() => latestRef.current, []);

  const adopt = useCallback((loaded: AccountsDocument) => {
    latestRef.current = loaded;
    setStore(loaded);
  }, []);

  return { store, latest, replaceStore, updateActiveProfile, updateSettings, adopt };
}
