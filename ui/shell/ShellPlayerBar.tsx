import { PlayerBar } from '../audio/PlayerBar';
import type { AppShellModel } from './appShellModel.types';
import { isRecitationSaved } from './shellState';

export type PlayerBarModel = Pick<
  AppShellModel,
  | 'availability'
  | 'isOnline'
  | 'playback'
  | 'surahs'
  | 'currentSurah'
  | 'uiLanguage'
  | 'reciters'
  | 'selectedReciterId'
  | 'playbackSpeed'
  | 'downloadedReciterIds'
  | 'isDownloadingOffline'
  | 'services'
  | 'pauseOrPlay'
  | 'selectReciter'
  | 'saveCurrentSurahOffline'
  | 'changeSpeed'
>;

/**
 * The persistent player bar, fed from the shell. While a chapter plays it names that chapter,
 * even when the user reads another one, since its button acts on what plays.
 */
export function ShellPlayerBar({ shell }: { shell: PlayerBarModel }) {
  const { availability, isOnline, playback } = shell;
  const playing = playback.isPlaying || playback.isLoading;
  const surah = (playing && shell.surahs.find((s) => s.id === playback.chapterId)) || shell.currentSurah;
  return (
    <PlayerBar
      uiLanguage={shell.uiLanguage}
      surah={surah}
      reciters={shell.reciters}
      settings={{ selectedReciterId: shell.selectedReciterId, playbackSpeed: shell.playbackSpeed }}
      playback={shell.playback}
      isOnline={isOnline}
      downloadedReciterIds={shell.downloadedReciterIds}
      isOfflineDownloaded={isRecitationSaved(availability, isOnline)}
      isDownloadingOffline={shell.isDownloadingOffline}
      player={shell.services.player}
      onTogglePlaySurah={shell.pauseOrPlay}
      onSelectReciter={shell.selectReciter}
      onDownloadOffline={shell.saveCurrentSurahOffline}
      onChangeSpeed={shell.changeSpeed}
    />
  );
}
