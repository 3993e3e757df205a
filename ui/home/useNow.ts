import { useEffect, useState } from 'preact/hooks';

/** The clock's period while the document is visible. */
export const CLOCK_TICK_MS = 1000;

/**
 * The current instant, refreshed every second while the document is visible
 * and at once when it becomes visible again; hidden documents do not re-render.
 */
export function useNow(): Date {
  const [now, setNow] = useState(() => new Date());
  useEffect(() => {
    const refresh = () => {
      if (document.visibilityState !== 'hidden') setNow(new Date());
    };
    const timer = setInterval(refresh, CLOCK_TICK_MS);
    document.addEventListener('visibilitychange', refresh);
    return () => {
      clearInterval(timer);
      document.removeEventListener('visibilitychange', refresh);
    };
  }, []);
  return now;
}
