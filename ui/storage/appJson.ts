import { invokeCommand, isNativeRuntime } from './bridge';

const mirrorKey = (key: string) => `miraq:${key}`;
/** Present while the mirror holds a text the host has not confirmed writing (native runtime). */
const unsavedKey = (key: string) => `miraq:${key}:unsaved`;

function readMirror(key: string): unknown {
  try {
    const text = window.localStorage.getItem(mirrorKey(key));
    return text === null ? null : (JSON.parse(text) as unknown);
  } catch {
    return null;
  }
}

function mirrorIsUnsaved(key: string): boolean {
  try {
    return window.localStorage.getItem(unsavedKey(key)) !== null;
  } catch {
    return false;
  }
}

/** The text the mirror was last given per key, to know when the host has caught up with it. */
const mirrored = new Map<string, string>();

function writeMirror(key: string, text: string, native: boolean): boolean {
  try {
    if (native) window.localStorage.setItem(unsavedKey(key), '1');
    window.localStorage.setItem(mirrorKey(key), text);
    mirrored.set(key, text);
    return true;
  } catch {
    // Too big for the quota, or storage disabled. An older copy left behind could later be
    // taken for the document when the native file fails to read, so it goes.
    try {
      if (native) {
        window.localStorage.removeItem(mirrorKey(key));
        window.localStorage.removeItem(unsavedKey(key));
      }
    } catch {
      // nothing more to do without storage
    }
    mirrored.delete(key);
    return false;
  }
}

function confirmMirror(key: string, savedText: string): void {
  if (mirrored.get(key) !== savedText) return;
  try {
    window.localStorage.removeItem(unsavedKey(key));
  } catch {
    // the marker only costs a needless mirror read at the next start
  }
}

/**
 * Reads an app JSON value. In the app the native file wins whenever the command works, even when
 * it says "nothing stored"; the mirror serves only when the command fails or answers bad JSON.
 */
export async function loadAppJson(key: string): Promise<unknown> {
  if (isNativeRuntime()) {
    try {
      const text = await invokeCommand('load_app_json', { key });
      if (text === null || text === undefined || text === '') return null;
      if (typeof text === 'string') return JSON.parse(text) as unknown;
    } catch {
      // fall through to the mirror
    }
  }
  return readMirror(key);
}

/** What the native store answered for a key. */
export type NativeCopy = { kind: 'text'; text: string } | { kind: 'missing' } | { kind: 'failed'; error: unknown };

export interface AppJsonCopies {
  /** Null in the web runtime, where the mirror is the store. */
  native: NativeCopy | null;
  /** The mirror's parsed value, or null when it is missing or not JSON. */
  mirror: unknown;
  /** The mirror holds a text the host never confirmed writing: newer than the native file. */
  mirrorUnsaved: boolean;
}

/** Both stored copies of a value, for a caller that decides which one to trust. */
export async function readAppJsonCopies(key: string): Promise<AppJsonCopies> {
  let native: NativeCopy | null = null;
  if (isNativeRuntime()) {
    try {
      const text = await invokeCommand('load_app_json', { key });
      native = typeof text === 'string' ? { kind: 'text', text } : { kind: 'missing' };
    } catch (error) {
      native = { kind: 'failed', error };
    }
  }
  return { native, mirror: readMirror(key), mirrorUnsaved: native !== null && mirrorIsUnsaved(key) };
}

/**
 * Keeps a stored text that cannot be used under a key of its own ("{key}-unusable-{ms}"), so
 * that saving over it loses nothing. Native runtime only; answers the key it was kept under.
 */
export async function keepAppJsonAside(key: string, text: string, now: Date = new Date()): Promise<string> {
  const aside = `${key}-unusable-${now.getTime()}`;
  await invokeCommand('save_app_json', { key: aside, content: text });
  return aside;
}

interface Waiter {
  resolve: () => void;
  reject: (reason: unknown) => void;
}

interface KeyQueue {
  running: boolean;
  /** Newest text not yet sent, with everyone waiting for it or for a text it replaced. */
  pending: { text: string; waiters: Waiter[] } | null;
}

// Callers fire saves without waiting, and the host writes whatever arrives last. One save per key
// is in flight at a time; a newer document replaces any that is still waiting, so the file always
// ends up with the newest one and superseded calls settle with the save that carried them.
const queues = new Map<string, KeyQueue>();

function pump(key: string, queue: KeyQueue): void {
  const job = queue.pending;
  if (!job) {
    queue.running = false;
    queues.delete(key);
    return;
  }
  queue.pending = null;
  queue.running = true;
  invokeCommand('save_app_json', { key, content: job.text }).then(
    () => {
      confirmMirror(key, job.text);
      for (const w of job.waiters) w.resolve();
      pump(key, queue);
    },
    (err: unknown) => {
      for (const w of job.waiters) w.reject(err);
      pump(key, queue);
    },
  );
}

/** Thrown in the web runtime when Web Storage refuses the document. */
export const WEB_STORAGE_FULL = 'Web Storage refused the data (full or disabled)';

/**
 * Saves an app JSON value: mirror at once, then the native file; rejects when the native save
 * fails, and in the web runtime when the mirror, its only store, refuses the text.
 */
export function saveAppJson(key: string, value: unknown): Promise<void> {
  const text = JSON.stringify(value);
  const native = isNativeRuntime();
  const mirroredOk = writeMirror(key, text, native);
  if (!native) return mirroredOk ? Promise.resolve() : Promise.reject(new Error(WEB_STORAGE_FULL));
  return new Promise<void>((resolve, reject) => {
    let queue = queues.get(key);
    if (!queue) {
      queue = { running: false, pending: null };
      queues.set(key, queue);
    }
    const waiters = queue.pending?.waiters ?? [];
    waiters.push({ resolve, reject });
    queue.pending = { text, waiters };
    if (!queue.running) pump(key, queue);
  });
}
