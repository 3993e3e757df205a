import type { MediaSessionPort, PlayerDeps } from './types';

function browserMediaSession(): MediaSessionPort | null {
  if (typeof navigator === 'undefined' || !('mediaSession' in navigator)) return null;
  const session = navigator.mediaSession;
  return {
    setMetadata: (fields) => {
      if (typeof MediaMetadata === 'function') session.metadata = new MediaMetadata({ ...fields, artwork: fields.artwork ? [...fields.artwork] : [] });
    },
    setActionHandler: (action, handler) => session.setActionHandler(action, handler),
  };
}

function browserStorage(): Storage | null {
  try {
    return globalThis.localStorage ?? null;
  } catch {
    return null;
  }
}

/** The player's surroundings in a real page. */
export function browserPlayerDeps(
  readOfflineAudioUrl: PlayerDeps['readOfflineAudioUrl'],
  wordAudioBase: string,
): PlayerDeps {
  const hasWindow = typeof window !== 'undefined';
  return {
    createMediaElement: () => new Audio(),
    readOfflineAudioUrl,
    revokeObjectUrl: (url) => URL.revokeObjectURL(url),
    isOffline: () => typeof navigator !== 'undefined' && navigator.onLine === false,
    isDocumentHidden: () => typeof document !== 'undefined' && document.visibilityState === 'hidden',
    storage: browserStorage,
    window: hasWindow ? window : null,
    mediaSession: browserMediaSession(),
    wordAudioBase,
  };
}
