import type { DownloadSurahPayload, OfflineSurahMeta, SurahBundle } from './types';

/** The object the native host injects into the page before any script runs. */
export interface NativeBridge {
  invoke(command: string, args?: object): Promise<unknown>;
  /** Where the host streams a saved recitation from disk, for hosts that offer it. */
  savedAudioUrl?(reciterId: number, chapterId: number): string;
  /** Where the host serves a saved chapter's bundle (get_offline_surah's answer) in one piece. */
  savedSurahUrl?(reciterId: number, chapterId: number): string;
}

declare global {
  interface Window {
    miraqNative?: NativeBridge;
  }
}

/** The host's commands with their argument objects and results. */
export interface Commands {
  get_data_dir: { args: Record<string, never>; result: string };
  load_app_json: { args: { key: string }; result: string | null };
  save_app_json: { args: { key: string; content: string }; result: null };
  get_offline_surah: { args: { reciterId: number; chapterId: number }; result: SurahBundle | null };
  read_offline_audio: {
    args: { reciterId: number; chapterId: number };
    result: ArrayBuffer | ArrayBufferView | number[] | null;
  };
  list_offline_surahs: { args: Record<string, never>; result: OfflineSurahMeta[] };
  delete_offline_surah: { args: { reciterId: number; chapterId: number }; result: null };
  download_surah_offline: { args: { payload: DownloadSurahPayload }; result: OfflineSurahMeta };
  save_offline_text_chapter: { args: { chapterId: number; versesJson: string }; result: null };
  get_offline_text_chapter: { args: { chapterId: number }; result: unknown };
  list_offline_text_chapters: { args: Record<string, never>; result: number[] };
  delete_offline_text_pack: { args: Record<string, never>; result: null };
}

export type CommandName = keyof Commands;

/** A command's error text, carried as the message so callers can show it as it came. */
export class NativeCommandError extends Error {
  constructor(message: string) {
    super(message);
    this.name = 'NativeCommandError';
  }
}

function bridge(): NativeBridge | undefined {
  if (typeof window === 'undefined') return undefined;
  const candidate = window.miraqNative;
  return typeof candidate?.invoke === 'function' ? candidate : undefined;
}

/** The host's streamed source of a saved recitation, or null when it offers none. */
export function savedAudioStreamUrl(reciterId: number, chapterId: number): string | null {
  const native = bridge();
  return typeof native?.savedAudioUrl === 'function' ? native.savedAudioUrl(reciterId, chapterId) : null;
}

/** The host's address of a saved chapter's bundle, or null when it offers none. */
export function savedSurahBundleUrl(reciterId: number, chapterId: number): string | null {
  const native = bridge();
  return typeof native?.savedSurahUrl === 'function' ? native.savedSurahUrl(reciterId, chapterId) : null;
}

/** True inside the desktop host. Checked on every call: the host may inject late, tests swap it. */
export function isNativeRuntime(): boolean {
  return bridge() !== undefined;
}

/** Calls one native command; rejects with a `NativeCommandError` holding the host's text. */
export async function invokeCommand<C extends CommandName>(command: C, args?: Commands[C]['args']): Promise<Commands[C]['result']> {
  const native = bridge();
  if (!native) throw new NativeCommandError(`Native command ${command} called outside the desktop app`);
  try {
    return (await native.invoke(command, args ?? {})) as Commands[C]['result'];
  } catch (err) {
    throw err instanceof Error ? err : new NativeCommandError(String(err));
  }
}

/** Reports that the host answers itself, beside the commands; a host without one rejects it. */
export interface HostReports {
  media_controls: {
    title: string;
    artist: string;
    album: string;
    chapter: number;
    verseKey: string | null;
    playing: boolean;
  };
}

/** Sends one report to the desktop host; rejects outside it or when the host does not take it. */
export async function reportToHost<R extends keyof HostReports>(report: R, body: HostReports[R]): Promise<void> {
  const native = bridge();
  if (!native) throw new NativeCommandError(`Report ${report} sent outside the desktop app`);
  try {
    await native.invoke(report, body);
  } catch (err) {
    throw err instanceof Error ? err : new NativeCommandError(String(err));
  }
}
