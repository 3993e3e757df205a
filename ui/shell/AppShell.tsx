import './AppShell.css';
import type { ShellServices } from './services.types';
import { SearchDialog } from '../search/SearchDialog';
import { SurahDrawer } from '../offline/SurahDrawer';
import { SettingsDialog } from '../settings/SettingsDialog';
import { ShellToast } from './ShellToast';
import { ShellTafsirDialog } from './ShellReader';
import { TopBar } from './TopBar';
import { useAppShell } from './useAppShell';
import { CurrentView } from './CurrentView';
import { ShellPlayerBar } from './ShellPlayerBar';
import { useKeyboardShortcuts } from './useKeyboardShortcuts';
import { ShortcutsDialog } from './ShortcutsDialog';
import { accessStringsFor } from '../i18n/accessStrings';
import { useState } from 'preact/hooks';
import { useReminderTick } from './useReminderTick';
import { useWebFontLink } from './useWebFontLink';
import { useScrollInRange } from './useScrollInRange';
import { RecoveryBoundary } from './RecoveryBoundary';
import { downloadBackup } from '../accounts/backup';

export interface AppShellProps {
  services: ShellServices;
}

/** The front end's root: renders nothing until the accounts document is in. */
export function AppShell({ services }: AppShellProps) {
  const shell = useAppShell(services);
  const [helpOpen, setHelpOpen] = useState(false);
  useKeyboardShortcuts(shell, () => setHelpOpen(true));
  useReminderTick(shell);
  useWebFontLink();
  useScrollInRange(shell.view);

  if (!shell.store || !shell.activeProfile || !shell.settings) return null;
  const { strings } = shell;
  const recovery = {
    strings,
    onExport: () => {
      const doc = shell.accounts.latest();
      if (doc) downloadBackup(doc);
    },
    onGoHome: () => shell.dispatch({ type: 'navigated', view: 'home' }),
  };

  return (
    // The outer boundary catches what the column's cannot (top bar, dialogs, player bar).
    <RecoveryBoundary {...recovery} resetKey={shell.view}>
      <div
        class="shell"
        data-player={shell.showPlayerBar ? 'true' : 'false'}
        data-offline-source={shell.playback.isOfflineSource ? 'true' : 'false'}
      >
        {/* The first stop of the tab order, past the top bar (a long chapter has hundreds). */}
        <a class="shell-skip-link" href="#main-content" onClick={skipToMain}>
          {accessStringsFor(shell.uiLanguage).skipToContent}
        </a>
        <TopBar
          strings={strings}
          view={shell.view}
          layoutKey={`${shell.uiLanguage}:${shell.activeProfile.id}`}
          onNavigate={shell.navigateTo}
          onOpenSearch={() => shell.dispatch({ type: 'dialogSet', dialog: 'search', open: true })}
          onOpenSettings={() => shell.dispatch({ type: 'dialogSet', dialog: 'settings', open: true })}
        />
        {!shell.isOnline && (
          <div class="shell-offline-banner" role="status">
            {strings.offlineNotice}
          </div>
        )}
        {shell.accounts.saveError !== null && (
          // Shown once and kept while saving fails, rather than a toast at every change.
          <div class="shell-save-failed" role="alert">
            {strings.savesFailing}
            <span class="shell-save-failed-detail" dir="auto">
              {shell.accounts.saveError}
            </span>
          </div>
        )}
        <main id="main-content" class="shell-main" tabIndex={-1}>
          <div class="shell-column" key={`${shell.view}:${shell.currentChapterId}`}>
            <RecoveryBoundary {...recovery} resetKey={`${shell.view}:${shell.currentChapterId}`}>
              <CurrentView shell={shell} />
            </RecoveryBoundary>
          </div>
        </main>
        {shell.showPlayerBar && <ShellPlayerBar shell={shell} />}
        <SearchDialog
          uiLanguage={shell.uiLanguage}
          open={shell.dialogs.search}
          surahs={shell.surahs}
          onClose={() => shell.dispatch({ type: 'dialogSet', dialog: 'search', open: false })}
          onJumpToVerse={shell.jumpToVerse}
          searchVerses={shell.services.searchVerses}
        />
        <ShellTafsirDialog shell={shell} />
        <SurahDrawer
          open={shell.dialogs.surahDrawer}
          uiLanguage={shell.uiLanguage}
          surahs={shell.surahs}
          currentChapterId={shell.currentChapterId}
          isOnline={shell.isOnline}
          offlineChapterIds={shell.offlineChapterIds}
          offlineTextIds={shell.offlineTextIds}
          offlineAudioIds={shell.offlineAudioIds}
          onSelectSurah={(chapterId) => {
            shell.openChapter(chapterId);
            if (shell.view !== 'quran' && shell.view !== 'listen') shell.dispatch({ type: 'navigated', view: 'quran' });
          }}
          onClose={() => shell.dispatch({ type: 'dialogSet', dialog: 'surahDrawer', open: false })}
        />
        <SettingsDialog
          open={shell.dialogs.settings}
          settings={shell.settings}
          translationsCatalog={shell.translationsCatalog}
          surahs={shell.surahs}
          reciters={shell.reciters}
          currentChapterId={shell.currentChapterId}
          offlineItems={shell.offlineItems}
          offlineTextCount={shell.offlineTextIds.length}
          isDownloadingOffline={shell.isDownloadingOffline}
          offlineProgress={shell.offlineProgress}
          onUpdate={shell.updateSettings}
          onDownloadOfflineSelection={(selection) => void shell.downloadOfflineSelection(selection)}
          onClearOfflineAudio={() => void shell.clearOfflineAudio()}
          onClose={() => shell.dispatch({ type: 'dialogSet', dialog: 'settings', open: false })}
        />
        <ShortcutsDialog uiLanguage={shell.uiLanguage} open={helpOpen} onClose={() => setHelpOpen(false)} />
        <ShellToast message={shell.toastMessage} raised={shell.showPlayerBar} />
      </div>
    </RecoveryBoundary>
  );
}

/** Moves the focus itself: a fragment link alone would also rewrite the address. */
function skipToMain(event: MouseEvent) {
  event.preventDefault();
  const main = document.getElementById('main-content');
  main?.focus({ preventScroll: true });
  main?.scrollIntoView({ block: 'start' });
}
