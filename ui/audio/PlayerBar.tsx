import type { ChapterRecord } from '../content/types';
import { Icon, type IconName } from '../controls/Icon';
import { SleekSelect } from '../controls/SleekSelect';
import { chapterDisplayName } from '../i18n/chapterName';
import type { UiLanguage } from '../i18n/strings';
import { tableFor } from '../i18n/t';
import { speedOptions } from './listeningControlsModel';
import {
  formatClock,
  nextRepeatCount,
  reciterOptions,
  repeatLabel,
  saveState,
  sleepOptions,
  sleepSelectValue,
  type ReciterChoice,
} from './playerBarModel';
import type { PlaybackState } from './types';
import { fixedEnglish } from '../i18n/fixedEnglish';
import './PlayerBar.css';

/** The player operations the bar calls directly; the shell passes the one player. */
export interface PlayerBarControls {
  stepVerse(delta: number): void;
  seekMs(positionMs: number): void;
  setRepeatAyahCount(count: number): void;
  setSleepTimer(minutes: number | null): void;
}

export interface PlayerBarProps {
  uiLanguage: UiLanguage;
  /** The shell's current chapter, which may differ from the playing one. */
  surah: ChapterRecord | null;
  reciters: readonly ReciterChoice[];
  settings: { selectedReciterId: number; playbackSpeed: number };
  playback: PlaybackState;
  isOnline: boolean;
  /** Reciters with a saved bundle of the current chapter. */
  downloadedReciterIds: ReadonlySet<number>;
  isOfflineDownloaded: boolean;
  isDownloadingOffline: boolean;
  player: PlayerBarControls;
  onTogglePlaySurah(): void;
  onSelectReciter(reciterId: number): void;
  onDownloadOffline(): void;
  onChangeSpeed(rate: number): void;
}

/** An icon that enters with a short blur-in whenever its name changes. */
function SwapIcon({ name, size }: { name: IconName; size?: number }) {
  return (
    <span class="player-bar-icon" key={name}>
      <Icon name={name} size={size} />
    </span>
  );
}

/** The persistent recitation control at the bottom of the window. */
export function PlayerBar(props: PlayerBarProps) {
  const { uiLanguage, surah, playback, player } = props;
  const table = tableFor(uiLanguage);
  const chapterTitle = surah ? `${surah.id}. ${chapterDisplayName(uiLanguage, surah)}` : 'Mirāq';
  const title = playback.activeVerseKey ? `${chapterTitle} (${playback.activeVerseKey})` : chapterTitle;
  const sleepValue = sleepSelectValue(playback.sleepRemainingSec);
  const save = saveState(props.isDownloadingOffline, props.isOfflineDownloaded);
  const saveLabel = { downloading: table.downloading, saved: table.savedOffline, idle: table.downloadOffline }[save];
  const repeatCount = playback.repeatAyahCount;
  const playLabel = playback.isPlaying ? table.pause : table.playSurah;

  return (
    <footer class="player-bar" aria-label={fixedEnglish.recitationPlayer}>
      <div class="player-bar-info">
        <div class="player-bar-title" title={title}>
          {title}
        </div>
        <SleekSelect
          ariaLabel={table.reciter}
          value={String(props.settings.selectedReciterId)}
          options={reciterOptions(props.reciters, props.isOnline, props.downloadedReciterIds)}
          onChange={(v) => props.onSelectReciter(Number(v))}
          placement="top"
          compact
          searchable
          searchPlaceholder={fixedEnglish.searchReciters}
        />
      </div>

      <div class="player-bar-centre">
        <div class="player-bar-buttons">
          <button
            type="button"
            class="player-bar-step"
            aria-label={fixedEnglish.previousVerse}
            title={fixedEnglish.previousVerse}
            onClick={() => player.stepVerse(-1)}
          >
            <Icon name="skipBack" />
          </button>
          <button type="button" class="player-bar-play" aria-label={playLabel} title={playLabel} onClick={() => props.onTogglePlaySurah()}>
            <SwapIcon name={playback.isPlaying ? 'pause' : 'play'} size={20} />
          </button>
          <button
            type="button"
            class="player-bar-step"
            aria-label={fixedEnglish.nextVerse}
            title={fixedEnglish.nextVerse}
            onClick={() => player.stepVerse(1)}
          >
            <Icon name="skipForward" />
          </button>
        </div>
        <div class="player-bar-scrubber">
          <span class="player-bar-clock">{formatClock(playback.currentTimeMs)}</span>
          <input
            type="range"
            aria-label={fixedEnglish.audioPosition}
            min={0}
            max={Math.max(1, Math.floor(playback.durationMs))}
            value={Math.floor(playback.currentTimeMs)}
            onInput={(e) => player.seekMs(Number(e.currentTarget.value))}
          />
          <span class="player-bar-clock">{formatClock(playback.durationMs)}</span>
        </div>
      </div>

      <div class="player-bar-end">
        <button
          type="button"
          class="player-bar-repeat"
          aria-label={table.repeat}
          title={table.repeat}
          aria-pressed={repeatCount !== 1}
          onClick={() => player.setRepeatAyahCount(nextRepeatCount(repeatCount))}
        >
          <Icon name="repeat" />
          <span class="player-bar-repeat-count">{repeatLabel(repeatCount)}</span>
        </button>
        <SleekSelect
          ariaLabel={table.playbackSpeed}
          value={String(props.settings.playbackSpeed)}
          options={speedOptions()}
          onChange={(v) => props.onChangeSpeed(Number(v))}
          placement="top"
          align="end"
          compact
        />
        <SleekSelect
          ariaLabel={table.sleepTimer}
          value={String(sleepValue)}
          options={sleepOptions(table, sleepValue)}
          onChange={(v) => player.setSleepTimer(Number(v) > 0 ? Number(v) : null)}
          placement="top"
          align="end"
          compact
          width={130}
        />
        <button
          type="button"
          class={`player-bar-save${save === 'saved' ? ' is-saved' : ''}`}
          aria-label={saveLabel}
          title={saveLabel}
          aria-pressed={save === 'saved'}
          disabled={save === 'downloading'}
          onClick={() => props.onDownloadOffline()}
        >
          <SwapIcon name={{ downloading: 'spinner', saved: 'check', idle: 'download' }[save] as IconName} />
        </button>
      </div>
    </footer>
  );
}
