import { AccountsView } from '../accounts/AccountsView';
import { activeProfileOf, addProfile, deleteProfile, switchProfile } from '../accounts/accountsDocument';
import { toggleMemorizedSurah, withDailyGoal } from '../accounts/profileEdits';
import type { AppShellModel } from './appShellModel.types';
import { fixedEnglish } from '../i18n/fixedEnglish';

export type AccountsViewModel = Pick<
  AppShellModel,
  | 'accounts'
  | 'activeProfile'
  | 'store'
  | 'uiLanguage'
  | 'surahs'
  | 'openChapter'
  | 'showToast'
  | 'updateActiveProfile'
  | 'jumpToVerse'
  | 'importStore'
>;

/** The account view with the account operations the shell runs on the whole document. */
export function ShellAccountsView({ shell }: { shell: AccountsViewModel }) {
  const { accounts, activeProfile, store } = shell;
  if (!store || !activeProfile) return null;
  const onDocument = (change: (doc: NonNullable<typeof store>) => NonNullable<typeof store>) => {
    const current = accounts.latest();
    if (!current) return null;
    const next = change(current);
    accounts.replaceStore(next);
    return next;
  };
  return (
    <AccountsView
      uiLanguage={shell.uiLanguage}
      store={store}
      activeProfile={activeProfile}
      surahs={shell.surahs}
      onSwitchProfile={(profileId) => {
        const next = onDocument((doc) => switchProfile(doc, profileId));
        if (next) shell.openChapter(activeProfileOf(next).lastRead.chapterId);
      }}
      onCreateProfile={(name) => {
        const next = onDocument((doc) => addProfile(doc, name));
        if (next) shell.showToast(fixedEnglish.createdAccount(activeProfileOf(next).name));
      }}
      onDeleteProfile={(profileId) => onDocument((doc) => deleteProfile(doc, profileId))}
      onUpdateGoal={(ayahs) => shell.updateActiveProfile((p) => withDailyGoal(p, ayahs))}
      onToggleMemorizedSurah={(chapterId) => shell.updateActiveProfile((p) => toggleMemorizedSurah(p, chapterId))}
      onJumpToVerse={shell.jumpToVerse}
      onImportStore={shell.importStore}
      onToast={shell.showToast}
    />
  );
}
