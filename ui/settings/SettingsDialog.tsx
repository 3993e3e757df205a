import { useEffect, useId, useState } from 'preact/hooks';
import type { SettingsRecord } from '../appearance/settings';
import type { ChapterRecord, TranslationResource } from '../content/types';
import { DataCredits } from '../content/DataCredits';
import { Icon } from '../controls/Icon';
import { accessStringsFor } from '../i18n/accessStrings';
import { useModalDialog } from '../controls/useModalDialog';
import '../controls/dialog.css';
import '../controls/segmented.css';
import { directionFor } from '../i18n/direction';
import type { StringKey } from '../i18n/strings';
import { tableFor } from '../i18n/t';
import type { DownloadSelection, OfflineProgress } from '../offline/downloadSelection';
import type { OfflineSurahMeta } from '../storage/types';
import { AppearanceTab } from './AppearanceTab';
import { OfflineTab, type OfflineChoices, type OfflineReciter } from './OfflineTab';
import { ScriptTab } from './ScriptTab';
import { TranslationsTab } from './TranslationsTab';
import './SettingsDialog.css';

export type SettingsTab = 'appearance' | 'script' | 'translations' | 'offline';

const tabs: readonly { id: SettingsTab; label: StringKey }[] = [
  { id: 'appearance', label: 'appearance' },
  { id: 'script', label: 'arabicTypography' },
  { id: 'translations', label: 'translationsTitle' },
  { id: 'offline', label: 'offlineDownloads' },
];

export interface SettingsDialogProps {
  open: boolean;
  settings: SettingsRecord;
  translationsCatalog: readonly TranslationResource[];
  surahs: readonly ChapterRecord[];
  reciters: readonly OfflineReciter[];
  currentChapterId: number;
  offlineItems: readonly OfflineSurahMeta[];
  offlineTextCount: number;
  isDownloadingOffline: boolean;
  offlineProgress: OfflineProgress | null;
  onUpdate: (patch: Partial<SettingsRecord>) => void;
  onDownloadOfflineSelection: (selection: DownloadSelection) => void;
  onClearOfflineAudio: () => void;
  onClose: () => void;
}

/**
 * Edits the active profile's settings as each control changes; there is nothing to save. The
 * shell keeps it mounted, so the tab, the filter and the offline choices survive closing.
 */
export function SettingsDialog(props: SettingsDialogProps) {
  const { open, settings, onUpdate, onClose } = props;
  const strings = tableFor(settings.uiLanguage);
  const [tab, setTab] = useState<SettingsTab>('appearance');
  const [translationFilter, setTranslationFilter] = useState('');
  const [choices, setChoices] = useState<OfflineChoices>({
    scope: 'surah',
    chapterId: props.currentChapterId,
    juzNumber: 30,
    reciterId: settings.selectedReciterId,
  });
  const titleId = useId();

  useEffect(() => {
    setChoices((c) => ({ ...c, chapterId: props.currentChapterId }));
  }, [props.currentChapterId]);
  useEffect(() => {
    setChoices((c) => ({ ...c, reciterId: settings.selectedReciterId }));
  }, [settings.selectedReciterId]);

  const modal = useModalDialog(open, onClose);

  return (
    <dialog
      class="modal-dialog settings-dialog"
      dir={directionFor(settings.uiLanguage)}
      lang={settings.uiLanguage}
      aria-labelledby={titleId}
      {...modal}
    >
      <div class="settings-box">
        <header class="dialog-header">
          <h2 id={titleId} class="dialog-title">
            {strings.settings}
          </h2>
          <button type="button" class="icon-btn" aria-label={strings.close} onClick={onClose}>
            <Icon name="close" />
          </button>
        </header>
        <div class="segmented settings-tabs" role="group" aria-label={strings.settings}>
          {tabs.map((entry) => (
            <button
              key={entry.id}
              type="button"
              class="settings-tab"
              data-tab={entry.id}
              aria-pressed={tab === entry.id}
              data-selected={tab === entry.id ? 'true' : undefined}
              onClick={() => setTab(entry.id)}
            >
              {strings[entry.label]}
            </button>
          ))}
        </div>
        <div class="settings-panel" data-panel={tab}>
          {tab === 'appearance' ? <AppearanceTab strings={strings} settings={settings} onUpdate={onUpdate} /> : null}
          {tab === 'script' ? <ScriptTab strings={strings} settings={settings} onUpdate={onUpdate} /> : null}
          {tab === 'translations' ? (
            <TranslationsTab
              catalog={props.translationsCatalog}
              selectedIds={settings.selectedTranslationIds}
              filter={translationFilter}
              onFilter={setTranslationFilter}
              onChange={(selectedTranslationIds) => onUpdate({ selectedTranslationIds })}
            />
          ) : null}
          {tab === 'offline' ? (
            <OfflineTab
              strings={strings}
              uiLanguage={settings.uiLanguage}
              surahs={props.surahs}
              reciters={props.reciters}
              offlineItems={props.offlineItems}
              offlineTextCount={props.offlineTextCount}
              isDownloadingOffline={props.isDownloadingOffline}
              offlineProgress={props.offlineProgress}
              choices={choices}
              onChoose={(patch) => setChoices((c) => ({ ...c, ...patch }))}
              onDownload={props.onDownloadOfflineSelection}
              onClear={props.onClearOfflineAudio}
            />
          ) : null}
        </div>
        <details class="settings-credits">
          <summary>{accessStringsFor(settings.uiLanguage).dataCreditsTitle}</summary>
          <DataCredits uiLanguage={settings.uiLanguage} />
        </details>
        <footer class="settings-footer">
          <button type="button" class="btn btn-primary" onClick={onClose}>
            {strings.close}
          </button>
        </footer>
      </div>
    </dialog>
  );
}
