import { cleanup, render, screen, within } from '@testing-library/preact';
import { afterEach, describe, expect, it } from 'vitest';
import { freshDocument } from '../accounts/accountsDocument';
import { AccountsView } from '../accounts/AccountsView';
import { accessStrings } from '../i18n/accessStrings';
import { SettingsDialog, type SettingsDialogProps } from '../settings/SettingsDialog';
import { defaultSettings } from '../appearance/settings';
import { dataCredits } from './credits';

afterEach(cleanup);

const noop = () => undefined;

function settingsProps(uiLanguage: 'en' | 'ar'): SettingsDialogProps {
  return {
    open: true,
    settings: { ...defaultSettings(), uiLanguage },
    translationsCatalog: [],
    surahs: [],
    reciters: [],
    currentChapterId: 1,
    offlineItems: [],
    offlineTextCount: 114,
    isDownloadingOffline: false,
    offlineProgress: null,
    onUpdate: noop,
    onDownloadOfflineSelection: noop,
    onClearOfflineAudio: noop,
    onClose: noop,
  };
}

/** The licence asks for name, author and licence of each source wherever the data is shown. */
function expectAttribution(region: HTMLElement, uiLanguage: 'en' | 'ar') {
  const texts = accessStrings[uiLanguage];
  expect(within(region).getByRole('heading', { name: texts.dataCreditsTitle })).toBeTruthy();
  expect(region.textContent).toContain(texts.dataCreditsIntro);
  for (const credit of dataCredits) {
    const item = within(region).getByText(`${credit.name} ${credit.version}`).closest('li')!;
    expect(item.textContent).toContain(credit.author);
    expect(item.textContent).toContain(credit.licence);
    expect(item.getAttribute('dir')).toBe('ltr');
  }
}

describe('data credits', () => {
  it.each(['en', 'ar'] as const)('are in the settings dialog and the account view in %s', (uiLanguage) => {
    render(<SettingsDialog {...settingsProps(uiLanguage)} />);
    expectAttribution(screen.getByRole('region', { name: accessStrings[uiLanguage].dataCreditsTitle }), uiLanguage);
    cleanup();

    const store = freshDocument('Default Reader');
    render(
      <AccountsView
        uiLanguage={uiLanguage}
        store={store}
        activeProfile={store.profiles[0]}
        surahs={[]}
        onSwitchProfile={noop}
        onCreateProfile={noop}
        onDeleteProfile={noop}
        onUpdateGoal={noop}
        onToggleMemorizedSurah={noop}
        onJumpToVerse={noop}
        onImportStore={noop}
        onToast={noop}
      />,
    );
    expectAttribution(screen.getByRole('region', { name: accessStrings[uiLanguage].dataCreditsTitle }), uiLanguage);
    expect(JSON.stringify(dataCredits)).toContain('CC BY-SA 4.0');
  });
});
