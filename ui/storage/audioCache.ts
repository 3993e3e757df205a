/** Cache Storage name of the web runtime's second copy of every saved audio file. */
export const AUDIO_CACHE_NAME = 'miraq-audio-v1';

// A reserved domain: these URLs only name cache entries and can never reach a network.
const SYNTHETIC_ORIGIN = 'https://offline-audio.miraq.invalid';

export function audioCacheUrl(storageKey: string): string {
  return `${SYNTHETIC_ORIGIN}/audio/${storageKey}.mp3`;
}

function cacheStorage(): CacheStorage | undefined {
  return typeof caches === 'undefined' ? undefined : caches;
}

/** Best effort: the IndexedDB record is the primary copy. */
export async function putCachedAudio(storageKey: string, bytes: ArrayBuffer): Promise<void> {
  const storage = cacheStorage();
  if (!storage) return;
  const cache = await storage.open(AUDIO_CACHE_NAME);
  await cache.put(audioCacheUrl(storageKey), new Response(bytes.slice(0), { headers: { 'Content-Type': 'audio/mpeg' } }));
}

/** The cached copy as a blob with a media type, or null when missing or empty. */
export async function readCachedAudio(storageKey: string): Promise<Blob | null> {
  const storage = cacheStorage();
  if (!storage) return null;
  const cache = await storage.open(AUDIO_CACHE_NAME);
  const response = await cache.match(audioCacheUrl(storageKey));
  if (!response) return null;
  const blob = await response.blob();
  if (blob.size === 0) return null;
  return blob.type ? blob : new Blob([blob], { type: 'audio/mpeg' });
}

export async function deleteCachedAudio(storageKey: string): Promise<void> {
  const storage = cacheStorage();
  if (!storage) return;
  const cache = await storage.open(AUDIO_CACHE_NAME);
  await cache.delete(audioCacheUrl(storageKey));
}
