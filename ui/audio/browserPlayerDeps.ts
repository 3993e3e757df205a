import { isNativeRuntime, reportToHost } from '../storage/storage';
import { bothMediaPorts, hostMediaControls } from './hostMediaControls';
import type { MediaSessionPort, PlayerDeps } from './types';

function browserMediaSession(): MediaSessionPort | null {
  if (typeof navigator === 'undefined' || !('mediaSession' in navigator)) return null;
  const session = navigator.mediaSession;
  return {
    setMetadata: (fields) => {
      const { title, artist, album, artwork } = fields;
      if (typeof MediaMetadata === 'function')
        session.metadata = new MediaMetadata({ title, artist, album, artwork: artwork ? [...artwork] : [] });
    },
    setActionHandler: (action, handler) => session.setActionHandler(action, handler),
  };
}

/** In the desktop window the host's controls come too: the engine's own lack the launcher. */
function mediaSessionPort(): MediaSessionPort | null {
  const page = browserMediaSession();
  if (typeof window === 'undefined' || !isNativeRuntime()) return page;
  const host = hostMediaControls((body) => reportToHost('media_controls', body), window);
  return page ? bothMediaPorts(page, host) : host;
}

function browserStorage(): Storage | null {
  try {
    return globalThis.localStorage ?? null;
  } catch {
    return null;
  }
}

/** The player's surroundings in a real page. */
export function browserPlayerDeps(readOfflineAudioUrl: PlayerDeps['readOfflineAudioUrl'], wordAudioBase: string): PlayerDeps {
  const hasWindow = typeof window !== 'undefined';
  return {
    createMediaElement: () => new Audio(),
    readOfflineAudioUrl,
    revokeObjectUrl: (url) => URL.revokeObjectURL(url),
    isOffline: () => typeof navigator !== 'undefined' && navigator.onLine === false,
    isDocumentHidden: () => typeof document !== 'undefined' && document.visibilityState === 'hidden',
    storage: browserStorage,
    window: hasWindow ? window : null,
    mediaSession: mediaSessionPort(),
    wordAudioBase,
  };
}
