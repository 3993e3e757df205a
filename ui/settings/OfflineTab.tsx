import type { ChapterRecord } from '../content/types';
import { HoldButton } from '../controls/HoldButton';
import { SleekSelect } from '../controls/SleekSelect';
import type { StringTable, UiLanguage } from '../i18n/strings';
import type { DownloadScope, DownloadSelection, OfflineProgress } from '../offline/downloadSelection';
import { SegmentedGroup } from '../controls/SegmentedGroup';
import type { OfflineSurahMeta } from '../storage/types';
import { fixedEnglish } from '../i18n/fixedEnglish';

/** The Offline tab's own choices; the dialog keeps them while the shell lives. */
export interface OfflineChoices {
  scope: DownloadScope;
  chapterId: number;
  juzNumber: number;
  reciterId: number;
}

export interface OfflineReciter {
  id: number;
  name: string;
  style?: { name: string | null } | null;
}

export interface OfflineTabProps {
  strings: StringTable;
  uiLanguage: UiLanguage;
  surahs: readonly ChapterRecord[];
  reciters: readonly OfflineReciter[];
  offlineItems: readonly OfflineSurahMeta[];
  offlineTextCount: number;
  isDownloadingOffline: boolean;
  offlineProgress: OfflineProgress | null;
  choices: OfflineChoices;
  onChoose: (patch: Partial<OfflineChoices>) => void;
  onDownload: (selection: DownloadSelection) => void;
  onClear: () => void;
}

const juzOptions = Array.from({ length: 30 }, (_, i) => ({ value: String(i + 1), label: `Juz ${i + 1}` }));

/** Share of the download done, 0 when idle. */
export function progressShare(progress: OfflineProgress | null): number {
  return progress ? progress.current / Math.max(1, progress.total) : 0;
}

export function OfflineTab(props: OfflineTabProps) {
  const { strings, uiLanguage, choices, onChoose, offlineProgress: progress } = props;
  const chapterOptions = props.surahs.map((s) => ({
    value: String(s.id),
    label: `${s.id}. ${uiLanguage === 'ar' ? s.name_arabic : s.name_simple}`,
    sublabel: `${s.verses_count} ${strings.verses}`,
  }));
  const reciterOptions = props.reciters.map((r) => ({
    value: String(r.id),
    label: r.name,
    sublabel: r.style?.name ?? undefined,
  }));
  const buttonText =
    props.isDownloadingOffline && progress
      ? `${strings.downloading} ${progress.current}/${progress.total} (${progress.label})`
      : `${strings.startDownload} (${strings.offlineAudioBadge})`;

  return (
    <div class="settings-stack">
      <div class="settings-tiles">
        <div class="settings-tile">
          <strong class="settings-tile-value">{`${props.offlineTextCount}/114`}</strong>
          <span class="settings-tile-label">{`${strings.kindReading} · Pre-installed`}</span>
        </div>
        <div class="settings-tile">
          <strong class="settings-tile-value">{props.offlineItems.length}</strong>
          <span class="settings-tile-label">{strings.savedAudioCount}</span>
        </div>
      </div>
      <SegmentedGroup
        label={strings.downloadScopeLabel}
        options={[
          { value: 'surah', label: strings.scopeSurah },
          { value: 'juz', label: strings.scopeJuz },
          { value: 'all', label: strings.scopeAll },
        ]}
        value={choices.scope}
        onChange={(scope) => onChoose({ scope })}
      />
      {choices.scope === 'surah' ? (
        <div class="settings-field">
          <span class="settings-label">{strings.scopeSurah}</span>
          <SleekSelect
            ariaLabel={strings.scopeSurah}
            searchable
            searchPlaceholder={strings.searchPlaceholder}
            value={String(choices.chapterId)}
            options={chapterOptions}
            width="100%"
            onChange={(value) => onChoose({ chapterId: Number(value) })}
          />
        </div>
      ) : null}
      {choices.scope === 'juz' ? (
        <div class="settings-field">
          <span class="settings-label">{strings.scopeJuz}</span>
          <SleekSelect
            ariaLabel={strings.scopeJuz}
            value={String(choices.juzNumber)}
            options={juzOptions}
            width="100%"
            onChange={(value) => onChoose({ juzNumber: Number(value) })}
          />
        </div>
      ) : null}
      <div class="settings-field">
        <span class="settings-label">{strings.reciter}</span>
        <SleekSelect
          ariaLabel={strings.reciter}
          searchable
          searchPlaceholder={fixedEnglish.searchReciters}
          value={String(choices.reciterId)}
          options={reciterOptions}
          width="100%"
          onChange={(value) => onChoose({ reciterId: Number(value) })}
        />
      </div>
      <button
        type="button"
        class="btn btn-primary settings-download"
        disabled={props.isDownloadingOffline}
        onClick={() => props.onDownload({ kind: 'audio', ...choices })}
      >
        <span class="settings-download-fill" aria-hidden="true" style={{ transform: `scaleX(${progressShare(progress)})` }} />
        <span class="settings-download-text">{buttonText}</span>
      </button>
      {props.offlineItems.length > 0 ? (
        <HoldButton
          label={strings.clearSavedAudio}
          holdingLabel={strings.clearSavedAudio}
          holdMs={900}
          className="btn btn-danger"
          onConfirm={props.onClear}
        />
      ) : null}
    </div>
  );
}
