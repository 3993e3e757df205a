import { PlayerBar } from '../audio/PlayerBar';
import type { AppShellModel } from './useAppShell';
import { isRecitationSaved } from './shellState';

/** The persistent player bar, fed from the shell. */
export function ShellPlayerBar({ shell }: { shell: AppShellModel }) {
  const { availability, isOnline } = shell;
  return (
    <PlayerBar
      uiLanguage={shell.uiLanguage}
      surah={shell.currentSurah}
      reciters={shell.reciters}
      settings={{ selectedReciterId: shell.selectedReciterId }}
      playback={shell.playback}
      isOnline={isOnline}
      downloadedReciterIds={shell.downloadedReciterIds}
      isOfflineDownloaded={isRecitationSaved(availability, isOnline)}
      isDownloadingOffline={shell.isDownloadingOffline}
      player={shell.services.player}
      onTogglePlaySurah={() => shell.togglePlayback()}
      onSelectReciter={shell.selectReciter}
      onDownloadOffline={shell.saveCurrentSurahOffline}
    />
  );
}
