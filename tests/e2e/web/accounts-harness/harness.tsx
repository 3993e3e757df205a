// Test-only page: hosts AccountsView the way a shell does (real storage layer, appearance,
// toasts) with the shared controls around it, for the browser suite. Never shipped.
import { render } from 'preact';
import { useEffect, useRef, useState } from 'preact/hooks';
import { activeProfileOf, addProfile, deleteProfile, switchProfile, updateActiveProfile } from '../../../../ui/accounts/accountsDocument';
import { loadAccounts, saveAccounts } from '../../../../ui/accounts/accountsStore';
import { AccountsView } from '../../../../ui/accounts/AccountsView';
import { toggleMemorizedSurah, withDailyGoal } from '../../../../ui/accounts/profileEdits';
import type { AccountsDocument, Profile } from '../../../../ui/accounts/types';
import { applyAppearance } from '../../../../ui/appearance/applyAppearance';
import { accents, colorSchemes, palettes, type SettingsRecord } from '../../../../ui/appearance/settings';
import type { ChapterRecord } from '../../../../ui/content/types';
import chaptersEn from '../../../../ui/data/chapters-en.json';
import chaptersAr from '../../../../ui/data/chapters-ar.json';
import { BrandMark } from '../../../../ui/controls/Icon';
import { SleekSelect } from '../../../../ui/controls/SleekSelect';
import { SwitchControl } from '../../../../ui/controls/SwitchControl';
import { tableFor } from '../../../../ui/i18n/t';
import '../../../../ui/appearance/tokens.css';
import '../../../../ui/controls/controls.css';
import './harness.css';

function App() {
  const [store, setStore] = useState<AccountsDocument | null>(null);
  const [toast, setToast] = useState('');
  const latest = useRef<AccountsDocument | null>(null);
  const toastTimer = useRef<ReturnType<typeof setTimeout> | undefined>(undefined);

  const showToast = (text: string) => {
    setToast(text);
    clearTimeout(toastTimer.current);
    toastTimer.current = setTimeout(() => setToast(''), 3600);
  };

  const commit = (next: AccountsDocument, guard: boolean | null) => {
    latest.current = next;
    setStore(next);
    saveAccounts(next).catch(() => showToast('Unable to save accounts'));
    if (guard !== null) applyAppearance(activeProfileOf(next).settings, guard);
  };
  const change = (f: (doc: AccountsDocument) => AccountsDocument, guard: boolean | null = null) => {
    if (latest.current) commit(f(latest.current), guard);
  };
  const updateProfile = (f: (p: Profile) => Profile) => change((doc) => updateActiveProfile(doc, f));
  const updateSettings = (fields: Partial<SettingsRecord>) => {
    const before = latest.current && activeProfileOf(latest.current).settings;
    change(
      (doc) => updateActiveProfile(doc, (p) => ({ ...p, settings: { ...p.settings, ...fields } })),
      Boolean(
        before &&
        ['colorScheme', 'palette', 'accent'].some(
          (k) => k in fields && fields[k as keyof SettingsRecord] !== before[k as keyof SettingsRecord],
        ),
      ),
    );
  };

  useEffect(() => {
    void loadAccounts().then(({ document: doc }) => {
      latest.current = doc;
      setStore(doc);
      applyAppearance(activeProfileOf(doc).settings, false);
    });
  }, []);

  const profile = store && activeProfileOf(store);
  const lang = profile?.settings.uiLanguage ?? 'en';
  const surahs = (lang === 'ar' ? chaptersAr : chaptersEn) as ChapterRecord[];
  if (!store || !profile) return null;
  const text = tableFor(lang);
  const settings = profile.settings;
  return (
    <main>
      <header class="harness-bar">
        <span class="harness-brand">
          <BrandMark />
          {text.appName}
        </span>
        <SleekSelect
          ariaLabel={text.uiLanguageTitle}
          value={settings.uiLanguage}
          options={[
            { value: 'en', label: 'English' },
            { value: 'ar', label: 'العربية' },
          ]}
          onChange={(v) => updateSettings({ uiLanguage: v as SettingsRecord['uiLanguage'] })}
          compact
        />
        <SleekSelect
          ariaLabel={text.themeMode}
          value={settings.colorScheme}
          options={colorSchemes.map((v, i) => ({ value: v, label: [text.themeSystem, text.themeLight, text.themeDark][i] }))}
          onChange={(v) => updateSettings({ colorScheme: v as SettingsRecord['colorScheme'] })}
          compact
        />
        <SleekSelect
          ariaLabel={text.surfacePalette}
          value={settings.palette}
          options={palettes.map((v) => ({ value: v, label: v }))}
          onChange={(v) => updateSettings({ palette: v as SettingsRecord['palette'] })}
          compact
        />
        <SleekSelect
          ariaLabel={text.accentColor}
          value={settings.accent}
          options={accents.map((v) => ({ value: v, label: v }))}
          onChange={(v) => updateSettings({ accent: v as SettingsRecord['accent'] })}
          compact
          align="end"
        />
        <SwitchControl
          checked={settings.showTranslations}
          label={text.showTranslationsLabel}
          onChange={(v) => updateSettings({ showTranslations: v })}
        />
      </header>
      <AccountsView
        uiLanguage={lang}
        store={store}
        activeProfile={profile}
        surahs={surahs}
        onSwitchProfile={(id) => change((doc) => switchProfile(doc, id), true)}
        onCreateProfile={(name) => {
          change((doc) => addProfile(doc, name), true);
          showToast(`Created account: ${name}`);
        }}
        onDeleteProfile={(id) => change((doc) => deleteProfile(doc, id), false)}
        onUpdateGoal={(n) => updateProfile((p) => withDailyGoal(p, n))}
        onToggleMemorizedSurah={(id) => updateProfile((p) => toggleMemorizedSurah(p, id))}
        onJumpToVerse={(chapterId, verse) => showToast(`${chapterId}:${verse ?? 1}`)}
        onImportStore={(doc) => commit(doc, true)}
        onToast={showToast}
      />
      <div class="harness-toast" role="status" aria-live="polite">
        {toast}
      </div>
    </main>
  );
}

render(<App />, document.getElementById('app')!);
