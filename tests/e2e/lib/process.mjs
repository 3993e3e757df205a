// The app's own process among everything running: our binary, on one test's data folder.
import { readFileSync, readdirSync, readlinkSync, realpathSync } from 'node:fs';
import { appBinary } from './webdriver.mjs';

/** The pid of the app started on `dataHome` (its XDG_DATA_HOME), or null. */
export function appPid(dataHome, binary = appBinary) {
  const exe = realpathSync(binary);
  for (const entry of readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      if (readlinkSync(`/proc/${entry}/exe`) !== exe) continue;
      const env = readFileSync(`/proc/${entry}/environ`, 'latin1').split('\0');
      if (env.includes(`XDG_DATA_HOME=${dataHome}`)) return Number(entry);
    } catch {
      // gone meanwhile, or not ours to read
    }
  }
  return null;
}

/** Resident and peak resident memory of a process, in bytes (Linux /proc). */
export function memoryOf(pid) {
  const status = readFileSync(`/proc/${pid}/status`, 'utf8');
  const kb = (name) => Number(new RegExp(`^${name}:\\s+(\\d+) kB`, 'm').exec(status)?.[1] ?? NaN) * 1024;
  return { rss: kb('VmRSS'), peak: kb('VmHWM') };
}

/**
 * Pids of every process (the app and the engine's helpers) running on `dataHome`; the WebDriver
 * that launched the app carries the same environment but is not counted.
 */
export function processesOn(dataHome) {
  const found = [];
  for (const entry of readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const env = readFileSync(`/proc/${entry}/environ`, 'latin1').split('\0');
      if (!env.includes(`XDG_DATA_HOME=${dataHome}`)) continue;
      if (readlinkSync(`/proc/${entry}/exe`).endsWith('/WebKitWebDriver')) continue;
      found.push(Number(entry));
    } catch {
      // gone meanwhile, or not ours to read
    }
  }
  return found;
}

/** Waits until nothing runs on `dataHome` any more, so its folder can be read whole or removed. */
export async function settled(dataHome, timeoutMs = 10_000) {
  const end = Date.now() + timeoutMs;
  while (processesOn(dataHome).length > 0) {
    if (Date.now() > end) throw new Error(`still running on ${dataHome}: ${processesOn(dataHome)}`);
    await new Promise((r) => setTimeout(r, 50));
  }
}
