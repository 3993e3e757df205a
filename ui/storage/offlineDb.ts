/** The web runtime's database of saved surahs and text chapters. */
export const OFFLINE_DB_NAME = 'miraq-offline-db';
export const OFFLINE_DB_VERSION = 3;
export const BUNDLES = 'bundles';
export const TEXT_CHAPTERS = 'text_chapters';
export const AUDIO_BLOBS = 'audio_blobs';

const storeKeyPaths: ReadonlyArray<[string, string]> = [
  [BUNDLES, 'meta.key'],
  [TEXT_CHAPTERS, 'chapterId'],
  [AUDIO_BLOBS, 'key'],
];

/** Opens the database anew; an upgrade only adds the stores that are missing, it migrates nothing. */
export function openOfflineDb(): Promise<IDBDatabase> {
  return new Promise((resolve, reject) => {
    const request = indexedDB.open(OFFLINE_DB_NAME, OFFLINE_DB_VERSION);
    request.onupgradeneeded = () => {
      const db = request.result;
      for (const [name, keyPath] of storeKeyPaths) {
        if (!db.objectStoreNames.contains(name)) db.createObjectStore(name, { keyPath });
      }
    };
    request.onsuccess = () => resolve(request.result);
    request.onerror = () => reject(request.error ?? new Error('Unable to open the offline database'));
  });
}

/**
 * Runs `work` in one transaction and resolves with its result once the transaction has completed,
 * so a caller never sees success for data that was rolled back.
 */
export async function withTransaction<T>(
  stores: string[],
  mode: IDBTransactionMode,
  work: (tx: IDBTransaction) => Promise<T> | T,
): Promise<T> {
  const db = await openOfflineDb();
  try {
    const tx = db.transaction(stores, mode);
    const done = new Promise<void>((resolve, reject) => {
      tx.oncomplete = () => resolve();
      tx.onabort = () => reject(tx.error ?? new Error('Transaction aborted'));
      tx.onerror = () => reject(tx.error ?? new Error('Transaction failed'));
    });
    let result: T;
    try {
      result = await work(tx);
    } catch (err) {
      try {
        tx.abort();
      } catch {
        // already finished
      }
      done.catch(() => undefined);
      throw err;
    }
    await done;
    return result;
  } finally {
    db.close();
  }
}

/** The result of one request as a promise. */
export function requestResult<T>(request: IDBRequest<T>): Promise<T> {
  return new Promise((resolve, reject) => {
    request.onsuccess = () => resolve(request.result);
    request.onerror = () => reject(request.error ?? new Error('Request failed'));
  });
}
