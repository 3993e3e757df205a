import type { HostReports } from '../storage/storage';
import type { MediaAction, MediaMetadataFields, MediaSessionPort } from './types';

/** The event the desktop host dispatches on the window when its media controls are used. */
export const HOST_MEDIA_ACTION_EVENT = 'miraq-media-action';

const ACTIONS: readonly MediaAction[] = ['play', 'pause', 'previoustrack', 'nexttrack'];

/**
 * The desktop host's media controls: the page reports what plays (chapter, verse, reciter,
 * playing or not) and the host dispatches the controls' actions back as window events. A host
 * without such controls (it answers an unknown command) is not asked again; a refused report
 * only leaves the controls as they were.
 */
export function hostMediaControls(
  send: (body: HostReports['media_controls']) => Promise<void>,
  target: Pick<EventTarget, 'addEventListener'>,
): MediaSessionPort {
  const handlers = new Map<MediaAction, () => void>();
  let fields: MediaMetadataFields | null = null;
  let playing = false;
  let taken = true;

  const report = () => {
    if (!taken || !fields || fields.chapterId === undefined) return;
    const body = {
      title: fields.title,
      artist: fields.artist,
      album: fields.album,
      chapter: fields.chapterId,
      verseKey: fields.verseKey ?? null,
      playing,
    };
    send(body).catch((err: unknown) => {
      if (String(err instanceof Error ? err.message : err).startsWith('Unknown command')) taken = false;
    });
  };

  target.addEventListener(HOST_MEDIA_ACTION_EVENT, (event) => {
    const action = (event as CustomEvent<unknown>).detail;
    const handler = ACTIONS.find((a) => a === action) && handlers.get(action as MediaAction);
    handler?.();
  });

  return {
    setMetadata(next) {
      fields = next;
      report();
    },
    setActionHandler(action, handler) {
      handlers.set(action, handler);
    },
    setPlaybackState(next) {
      playing = next;
      report();
    },
  };
}

/** Both ports at once: every call reaches each, and one that throws does not stop the other. */
export function bothMediaPorts(first: MediaSessionPort, second: MediaSessionPort): MediaSessionPort {
  const each = (call: (port: MediaSessionPort) => void) => {
    let failure: unknown = null;
    for (const port of [first, second]) {
      try {
        call(port);
      } catch (err) {
        failure ??= err;
      }
    }
    if (failure !== null) throw failure;
  };
  return {
    setMetadata: (fields) => each((port) => port.setMetadata(fields)),
    setActionHandler: (action, handler) => each((port) => port.setActionHandler(action, handler)),
    setPlaybackState: (playing) => each((port) => port.setPlaybackState?.(playing)),
  };
}
