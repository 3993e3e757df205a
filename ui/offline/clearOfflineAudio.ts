import type { OfflineSurahMeta } from '../storage/types';

export const removedOfflineAudio = 'Removed offline audio';

/** Toast when a deletion fails part way; the list then shows what storage still holds. */
export function clearStoppedMessage(remaining: number): string {
  return `Could not remove all offline audio; ${remaining} saved ${remaining === 1 ? 'surah remains' : 'surahs remain'}`;
}

export interface ClearOfflineAudioInput {
  offlineItems: readonly OfflineSurahMeta[];
  deleteOfflineSurah: (reciterId: number, chapterId: number) => Promise<void>;
  listOfflineSurahs: () => Promise<OfflineSurahMeta[]>;
  setOfflineItems: (items: OfflineSurahMeta[]) => void;
  showToast: (text: string) => void;
}

/**
 * Deletes every saved surah one after another. The first failed deletion stops it: the list is
 * read back from storage so it shows what is really left (or, if that fails too, what was not
 * yet deleted), and the toast says so.
 */
export async function clearOfflineAudio(input: ClearOfflineAudioInput): Promise<void> {
  const items = [...input.offlineItems];
  let deleted = 0;
  try {
    for (const item of items) {
      await input.deleteOfflineSurah(item.reciterId, item.chapterId);
      deleted += 1;
    }
  } catch {
    let left: OfflineSurahMeta[];
    try {
      left = await input.listOfflineSurahs();
    } catch {
      left = items.slice(deleted);
    }
    input.setOfflineItems(left);
    input.showToast(clearStoppedMessage(left.length));
    return;
  }
  input.setOfflineItems([]);
  input.showToast(removedOfflineAudio);
}
