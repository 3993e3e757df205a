import { ListeningStage } from '../audio/ListeningStage';
import { AdhkarView } from '../devotions/AdhkarView';
import { HomeView } from '../home/HomeView';
import { PrayerView } from '../prayer/PrayerView';
import type { AppShellModel } from './appShellModel.types';
import { ShellAccountsView, type AccountsViewModel } from './ShellAccountsView';
import { listenThenReveal, ShellReader, stopListening, type ReaderModel } from './ShellReader';
import { toggleMemorizedAyah } from '../accounts/profileEdits';

type ListeningStageModel = Pick<
  AppShellModel,
  | 'settings'
  | 'activeProfile'
  | 'updateActiveProfile'
  | 'uiLanguage'
  | 'currentSurah'
  | 'chapter'
  | 'reciters'
  | 'playback'
  | 'isOnline'
  | 'downloadedReciterIds'
  | 'services'
  | 'dispatch'
  | 'selectReciter'
  | 'updateSettings'
  | 'pauseOrPlay'
  | 'changeSpeed'
  | 'changeVerseGap'
  | 'rangeDraft'
  | 'togglePlayback'
  | 'playRange'
>;

export type CurrentViewModel = ReaderModel &
  AccountsViewModel &
  ListeningStageModel &
  Pick<AppShellModel, 'view' | 'offlineItems' | 'offlineTextIds' | 'navigateTo' | 'applyProgressEvent'>;

/** The view of the navigation bar that is current, wired to the shell's state and handlers. */
export function CurrentView({ shell }: { shell: CurrentViewModel }) {
  const profile = shell.activeProfile;
  if (!profile) return null;
  const { uiLanguage } = shell;
  switch (shell.view) {
    case 'home':
      return (
        <HomeView
          uiLanguage={uiLanguage}
          profile={profile}
          surahs={shell.surahs}
          isOnline={shell.isOnline}
          offlineItems={shell.offlineItems}
          offlineTextIds={shell.offlineTextIds}
          onContinueReading={(chapterId, verseNumber) => shell.jumpToVerse(chapterId, verseNumber)}
          onListenSurah={(chapterId) => {
            shell.openChapter(chapterId);
            shell.navigateTo('listen');
          }}
          onNavigateTab={shell.navigateTo}
        />
      );
    case 'adhkar':
      return (
        <AdhkarView
          uiLanguage={uiLanguage}
          totalTasbihCount={profile.totalTasbihCount}
          onIncrementTasbih={(count) => shell.applyProgressEvent({ tasbih: count })}
          onCompleteZikr={() => shell.applyProgressEvent({ adhkar: 1 })}
        />
      );
    case 'prayer':
      return (
        <PrayerView
          uiLanguage={uiLanguage}
          prayerConfig={profile.prayerConfig}
          reminders={profile.reminders}
          onChangePrayerConfig={(prayerConfig) => shell.updateActiveProfile((p) => ({ ...p, prayerConfig }))}
          onChangeReminders={(reminders) => shell.updateActiveProfile((p) => ({ ...p, reminders }))}
          onToast={shell.showToast}
        />
      );
    case 'account':
      return <ShellAccountsView shell={shell} />;
    case 'listen':
      return <ShellListeningStage shell={shell} />;
    case 'quran':
      return shell.settings?.readerMode === 'focus' ? <ShellListeningStage shell={shell} /> : <ShellReader shell={shell} />;
    default:
      return null;
  }
}

function ShellListeningStage({ shell }: { shell: ListeningStageModel }) {
  const settings = shell.settings;
  if (!settings) return null;
  return (
    <ListeningStage
      uiLanguage={shell.uiLanguage}
      surah={shell.currentSurah}
      verses={shell.chapter.verses}
      reciters={shell.reciters}
      settings={settings}
      playback={shell.playback}
      isOnline={shell.isOnline}
      downloadedReciterIds={shell.downloadedReciterIds}
      player={shell.services.player}
      onOpenSurahDrawer={() => shell.dispatch({ type: 'dialogSet', dialog: 'surahDrawer', open: true })}
      onSelectReciter={shell.selectReciter}
      onChangeAmbient={(ambientSound) => shell.updateSettings({ ambientSound })}
      onChangeAmbientVolume={(ambientVolume) => shell.updateSettings({ ambientVolume })}
      onTogglePlaySurah={shell.pauseOrPlay}
      onChangeSpeed={shell.changeSpeed}
      onChangeVerseGap={shell.changeVerseGap}
      rangeDraft={shell.rangeDraft}
      onPlayFromVerse={(verseKey) => shell.togglePlayback(verseKey)}
      onRepeatRange={shell.playRange}
      onClearRange={() => shell.services.player.setRangeLoop(null, null)}
      memorizedAyahs={shell.activeProfile?.memorizedAyahs}
      onChangeMemorize={shell.updateSettings}
      onListenThenReveal={(verseKey) => listenThenReveal(shell, verseKey)}
      onRecited={(verseKey) => stopListening(shell, verseKey)}
      onToggleMemorizedAyah={(verseKey) => shell.updateActiveProfile((p) => toggleMemorizedAyah(p, verseKey))}
    />
  );
}
