import type { SelectOption } from '../controls/selectFilter';
import type { StringTable } from '../i18n/strings';
import { fixedEnglish } from '../i18n/fixedEnglish';

/** The repetition cycle of the repeat button; 0 repeats without end. */
export const REPEAT_CYCLE = [1, 2, 3, 5, 0] as const;

/** Sleep timer choices in minutes; 0 is off. */
export const SLEEP_MINUTES = [0, 10, 20, 30, 45, 60] as const;

/** The reciter fields the bar shows; any reciter record of the content client fits. */
export interface ReciterChoice {
  id: number;
  name: string;
  style?: { name?: string | null } | null;
}

/** "mm:ss" with minutes unfolded (75 minutes give 75:00); nothing sensible gives 00:00. */
export function formatClock(ms: number): string {
  if (!Number.isFinite(ms) || ms <= 0) return '00:00';
  const s = Math.floor(ms / 1000);
  const two = (n: number) => String(n).padStart(2, '0');
  return `${two(Math.floor(s / 60))}:${two(s % 60)}`;
}

/** The count after `count` in the cycle; a count outside it starts over at 1. */
export function nextRepeatCount(count: number): number {
  const i = REPEAT_CYCLE.indexOf(count as (typeof REPEAT_CYCLE)[number]);
  return i < 0 ? 1 : REPEAT_CYCLE[(i + 1) % REPEAT_CYCLE.length];
}

/** The count shown on the repeat button: nothing, "∞" or "N×". */
export function repeatLabel(count: number): string {
  if (count === 1) return '';
  return count === 0 ? '∞' : `${count}×`;
}

/** The sleep select's value: whole minutes left, rounded up, while a timer runs; else 0. */
export function sleepSelectValue(sleepRemainingSec: number | null): number {
  return sleepRemainingSec === null ? 0 : Math.ceil(sleepRemainingSec / 60);
}

/**
 * The sleep options. While a countdown runs whose minutes match no fixed choice, a disabled
 * "{n}m left" entry names it, so the select never claims the timer is off while it runs.
 */
export function sleepOptions(table: Pick<StringTable, 'sleepTimer' | 'off'>, value: number): SelectOption[] {
  const options: SelectOption[] = SLEEP_MINUTES.map((m) => ({
    value: String(m),
    label: m === 0 ? `${table.sleepTimer}: ${table.off}` : `${m}m timer`,
  }));
  if (value > 0 && !SLEEP_MINUTES.includes(value as (typeof SLEEP_MINUTES)[number])) {
    options.splice(1, 0, { value: String(value), label: `${value}m left`, disabled: true });
  }
  return options;
}

/** Reciter options; offline, only reciters with a saved bundle of this chapter can be chosen. */
export function reciterOptions(
  reciters: readonly ReciterChoice[],
  isOnline: boolean,
  downloadedReciterIds: ReadonlySet<number>,
): SelectOption[] {
  return reciters.map((r) => {
    const unavailable = !isOnline && !downloadedReciterIds.has(r.id);
    const style = r.style?.name ?? undefined;
    return {
      value: String(r.id),
      label: r.name,
      sublabel: unavailable ? fixedEnglish.notSavedOffline : style || undefined,
      disabled: unavailable || undefined,
    };
  });
}

export type SaveState = 'downloading' | 'saved' | 'idle';

export function saveState(isDownloadingOffline: boolean, isOfflineDownloaded: boolean): SaveState {
  if (isDownloadingOffline) return 'downloading';
  return isOfflineDownloaded ? 'saved' : 'idle';
}
