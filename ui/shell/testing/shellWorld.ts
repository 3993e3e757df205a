// A shell over real parts: the storage layer's web runtime on an in-memory IndexedDB, the
// content client against the fake content service, and the real player over a fake media
// element (the test DOM plays no audio).
import { IDBFactory } from 'fake-indexeddb';
import { loadAccounts, saveAccounts } from '../../accounts/accountsStore';
import { applyProgress } from '../../accounts/progress';
import { applyAppearance } from '../../appearance/applyAppearance';
import { RecitationPlayer } from '../../audio/RecitationPlayer';
import { readPlaybackSession } from '../../audio/playbackSession';
import { fakeWorld, type FakeWorld } from '../../audio/testing/FakeMedia';
import { newClient, type AppOrigin, type FakeService } from '../../content/testing/clientHarness';
import {
  deleteOfflineSurah,
  downloadSurahOffline,
  isNativeRuntime,
  listOfflineSurahs,
  listOfflineTextChapters,
} from '../../storage/storage';
import { installMemoryCaches } from '../../storage/testing/memoryCaches';
import type { ShellServices } from '../services.types';

export interface ShellWorld {
  services: ShellServices;
  player: RecitationPlayer;
  media: FakeWorld;
  client: ReturnType<typeof newClient>;
}

/** Empties every store the front end keeps, as on a first start. */
export function freshStores(): void {
  (globalThis as { indexedDB: IDBFactory }).indexedDB = new IDBFactory();
  installMemoryCaches();
  localStorage.clear();
}

export function shellWorld(fake: FakeService, app: AppOrigin): ShellWorld {
  const client = newClient(fake, app);
  const media = fakeWorld();
  const player = new RecitationPlayer(media.deps);
  const c = client.client;
  const services: ShellServices = {
    loadAccounts: () => loadAccounts(),
    saveAccounts,
    applyProgress: (profile, event) => applyProgress(profile, event),
    listOfflineSurahs,
    downloadSurahOffline,
    deleteOfflineSurah,
    listOfflineTextChapters,
    loadChapterList: c.loadChapterList,
    loadReciters: c.loadReciters,
    loadTranslationCatalog: c.loadTranslationCatalog,
    loadTafsirCatalog: c.loadTafsirCatalog,
    loadChapterVerses: c.loadChapterVerses,
    loadChapterAudio: c.loadChapterAudio,
    searchVerses: c.searchVerses,
    readPlaybackSession: () => readPlaybackSession(media.deps.storage()),
    player,
    applyAppearance,
    setAmbient: () => undefined,
    resumeAmbient: () => undefined,
    isNativeRuntime,
  };
  return { services, player, media, client };
}
