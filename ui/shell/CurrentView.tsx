import { AdhkarView } from '../devotions/AdhkarView';
import { HomeView } from '../home/HomeView';
import { PrayerView } from '../prayer/PrayerView';
import type { AppShellModel } from './useAppShell';

/** The view of the navigation bar that is current, wired to the shell's state and handlers. */
export function CurrentView({ shell }: { shell: AppShellModel }) {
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
          onChangePrayerConfig={(prayerConfig) =>
            shell.updateActiveProfile((p) => ({ ...p, prayerConfig }))
          }
          onChangeReminders={(reminders) => shell.updateActiveProfile((p) => ({ ...p, reminders }))}
          onToast={shell.showToast}
        />
      );
    default:
      return null;
  }
}
