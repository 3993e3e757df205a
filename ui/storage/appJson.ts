import { invokeCommand, isNativeRuntime } from './bridge';

const mirrorKey = (key: string) => `miraq:${key}`;

function readMirror(key: string): unknown {
  try {
    const text = window.localStorage.getItem(mirrorKey(key));
    return text === null ? null : (JSON.parse(text) as unknown);
  } catch {
    return null;
  }
}

function writeMirror(key: string, text: string): void {
  try {
    window.localStorage.setItem(mirrorKey(key), text);
  } catch {
    // Quota or disabled storage: the native file (or nothing, on the web) is all we have.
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
      for (const w of job.waiters) w.resolve();
      pump(key, queue);
    },
    (err: unknown) => {
      for (const w of job.waiters) w.reject(err);
      pump(key, queue);
    },
  );
}

/** Saves an app JSON value: mirror at once, then the native file; rejects when the native save fails. */
export function saveAppJson(key: string, value: unknown): Promise<void> {
  const text = JSON.stringify(value);
  writeMirror(key, text);
  if (!isNativeRuntime()) return Promise.resolve();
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
