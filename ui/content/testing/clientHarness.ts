// Runs the content client under Node against the fake content service over HTTP, with the real
// storage layer (web runtime on an in-memory IndexedDB) and the real built-in text loader.
import 'fake-indexeddb/auto';
import { afterAll, afterEach, beforeAll } from 'vitest';
import { IDBFactory } from 'fake-indexeddb';
import { createServer, type Server } from 'node:http';
import { createReadStream, existsSync } from 'node:fs';
import { join } from 'node:path';
import { Window } from 'happy-dom';
import { startFakeService, type FakeService } from '../../../tests/fake-service/server.mjs';
import { createContentClient, type ContentClientDeps } from '../contentClient';
import { builtInChapterLoader } from '../builtIn';
import { getOfflineSurah, getOfflineTextChapter, getSavedChapterVerses } from '../../storage/storage';
import { installMemoryCaches } from '../../storage/testing/memoryCaches';

export const dataDir = join(import.meta.dirname, '..', '..', 'data');
export const hasBuiltInData = existsSync(join(dataDir, 'quran-full.json.gz'));

/** Web Storage kept in a map; `failWrites` makes every write throw, as a full storage does. */
export class MapStorage implements Storage {
  readonly items = new Map<string, string>();
  failWrites = false;
  get length() {
    return this.items.size;
  }
  clear() {
    this.items.clear();
  }
  getItem(key: string) {
    return this.items.get(key) ?? null;
  }
  key(index: number) {
    return [...this.items.keys()][index] ?? null;
  }
  removeItem(key: string) {
    this.items.delete(key);
  }
  setItem(key: string, value: string) {
    if (this.failWrites) throw new Error('QuotaExceededError');
    this.items.set(key, String(value));
  }
}

/** The HTML helpers parse with DOMParser, which Node lacks; the test DOM provides one. */
export function installDomParser() {
  const window = new Window();
  (globalThis as { DOMParser?: unknown }).DOMParser = window.DOMParser;
}

/** The app's own origin: serves the built-in files under /data/ while `up`. */
export async function startAppOrigin() {
  let up = true;
  const server: Server = createServer((req, res) => {
    const name = /^\/data\/([\w.-]+)$/.exec(req.url ?? '')?.[1];
    const file = name ? join(dataDir, name) : null;
    if (!up || !file || !existsSync(file)) {
      res.writeHead(up ? 404 : 503);
      res.end();
      return;
    }
    res.writeHead(200, { 'Content-Type': name!.endsWith('.gz') ? 'application/gzip' : 'application/json' });
    createReadStream(file).pipe(res);
  });
  await new Promise<void>((resolve) => server.listen(0, '127.0.0.1', resolve));
  const address = server.address();
  if (address === null || typeof address === 'string') throw new Error('no port');
  return {
    origin: `http://127.0.0.1:${address.port}`,
    setUp(value: boolean) {
      up = value;
    },
    close: () => new Promise<void>((resolve) => server.close(() => resolve())),
  };
}

export type AppOrigin = Awaited<ReturnType<typeof startAppOrigin>>;

/** A fresh client with empty caches, an empty vault and the given Web Storage. */
export function newClient(fake: FakeService, app: AppOrigin, overrides: Partial<ContentClientDeps> = {}) {
  (globalThis as { indexedDB: IDBFactory }).indexedDB = new IDBFactory();
  installMemoryCaches();
  const webStorage = new MapStorage();
  let online = true;
  const client = createContentClient({
    apiBase: fake.url,
    dataBase: `${app.origin}/data`,
    webStorage: () => webStorage,
    isOnline: () => online,
    getOfflineSurah,
    getSavedChapterVerses,
    getOfflineTextChapter,
    loadBuiltInChapter: builtInChapterLoader((url) => fetch(url), `${app.origin}/data/quran-full.json.gz`),
    ...overrides,
  });
  return {
    client,
    webStorage,
    setOnline(value: boolean) {
      online = value;
    },
  };
}

/**
 * Runs the fake service and the app origin for the tests of one file or block (when the built-in
 * data exists) and puts both back as they started after every test: no faults, no recorded
 * requests, the service listening with its default options, the app origin up.
 */
export function withContentService() {
  const world = {} as { fake: FakeService; app: AppOrigin };
  beforeAll(async () => {
    installDomParser();
    if (!hasBuiltInData) return;
    world.fake = await startFakeService();
    world.app = await startAppOrigin();
  });
  afterAll(async () => {
    await world.fake?.close();
    await world.app?.close();
  });
  afterEach(async () => {
    if (!world.fake) return;
    world.fake.clearFaults();
    world.fake.setOption('protocolRelativeAudio', false);
    await world.fake.comeBack();
    world.app.setUp(true);
    world.fake.clearRequests();
  });
  return world;
}

export { startFakeService, type FakeService };
