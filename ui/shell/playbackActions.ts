// Play, pause and reciter choice as the shell runs them. Kept apart from the component so the
// fallback order (held record, network, a saved reciter) reads in one place.
import type { ChapterAudio } from '../content/types';
import type { OfflineSurahMeta } from '../storage/types';
import type { PlaybackSession } from '../audio/types';
import type { ShellServices } from './services.types';

export const audioUnavailableOffline = 'Audio unavailable offline for this surah';
export const reciterNotSavedOffline = 'This reciter is not saved offline';

export interface PlaybackContext {
  services: ShellServices;
  chapterId: number;
  reciterId: number;
  chapterAudio: ChapterAudio | null;
  offlineItems: readonly OfflineSurahMeta[];
  title: string;
  artistFor: (reciterId: number) => string;
  switchedReciterText: string;
  pendingSessionResume: { current: PlaybackSession | null };
  selectReciterId: (reciterId: number) => void;
  showToast: (text: string) => void;
}

async function savedRecordOfChapter(ctx: PlaybackContext): Promise<{ reciterId: number; audio: ChapterAudio } | null> {
  let ofChapter = ctx.offlineItems.filter((item) => item.chapterId === ctx.chapterId);
  if (ofChapter.length === 0) {
    try {
      ofChapter = (await ctx.services.listOfflineSurahs()).filter((item) => item.chapterId === ctx.chapterId);
    } catch {
      ofChapter = [];
    }
  }
  const saved = ofChapter[0];
  if (!saved) return null;
  try {
    const { audio } = await ctx.services.loadChapterAudio(saved.reciterId, ctx.chapterId);
    return { reciterId: saved.reciterId, audio };
  } catch {
    return null;
  }
}

/** Plays or pauses the current chapter, or plays from `verseKey`. */
export async function togglePlayback(ctx: PlaybackContext, verseKey?: string): Promise<void> {
  const { services, chapterId } = ctx;
  const player = services.player;
  player.prime();
  services.resumeAmbient();

  let audio = ctx.chapterAudio;
  let reciterId = ctx.reciterId;
  if (!audio) {
    try {
      audio = (await services.loadChapterAudio(reciterId, chapterId)).audio;
    } catch {
      const saved = await savedRecordOfChapter(ctx);
      if (!saved) {
        ctx.showToast(audioUnavailableOffline);
        return;
      }
      audio = saved.audio;
      reciterId = saved.reciterId;
      ctx.selectReciterId(reciterId);
      ctx.showToast(`${ctx.switchedReciterText}: ${ctx.artistFor(reciterId)}`);
    }
  }

  const snap = player.getSnapshot();
  const sameRecording = snap.chapterId === chapterId && snap.reciterId === reciterId;
  // An unknown length is no sign of a missing file: a file without a length header is already
  // playing when its length arrives, and reloading it would turn a pause into a restart.
  const needsLoad = !player.holdsRecording(chapterId, reciterId);
  try {
    if (needsLoad) {
      const startMs = !verseKey && sameRecording && snap.currentTimeMs > 0 ? snap.currentTimeMs : 0;
      await player.loadChapter(chapterId, reciterId, audio, ctx.title, ctx.artistFor(reciterId), !verseKey, startMs);
    }
    if (verseKey) {
      ctx.pendingSessionResume.current = null;
      await player.seekToVerseKey(verseKey, true);
    } else if (!needsLoad) {
      await player.togglePlay();
    }
  } catch {
    // The player reports its own start failures through its error callback.
  }
}

/**
 * The play button of the bar and the stage, which show "Pause" while anything plays: pressing
 * it then pauses what plays, whichever chapter is open; otherwise it plays the current chapter.
 */
export async function pauseOrPlay(ctx: PlaybackContext): Promise<void> {
  if (ctx.services.player.getSnapshot().isPlaying) {
    ctx.services.player.pause();
    return;
  }
  await togglePlayback(ctx);
}

/**
 * Makes `reciterId` the selected reciter; while audio plays the recitation switches to it as
 * soon as the chapter load has its record (the load fetches it, once).
 */
export function selectReciter(ctx: PlaybackContext, reciterId: number, playWhenLoaded: (reciterId: number) => void): void {
  ctx.pendingSessionResume.current = null;
  if (reciterId === ctx.reciterId) return;
  if (ctx.services.player.getSnapshot().isPlaying) playWhenLoaded(reciterId);
  ctx.selectReciterId(reciterId);
}
