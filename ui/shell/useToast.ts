import { useCallback, useEffect, useRef, useState } from 'preact/hooks';

/** How long a toast stays, in milliseconds. */
export const TOAST_MS = 3600;

/** One toast at a time: a new text replaces the shown one and restarts its full duration. */
export function useToast(): { toastMessage: string | null; showToast: (text: string) => void } {
  const [toastMessage, setToastMessage] = useState<string | null>(null);
  const timer = useRef<ReturnType<typeof setTimeout> | null>(null);

  const showToast = useCallback((text: string) => {
    setToastMessage(text);
    if (timer.current !== null) clearTimeout(timer.current);
    timer.current = setTimeout(() => {
      timer.current = null;
      setToastMessage(null);
    }, TOAST_MS);
  }, []);

  useEffect(
    () => () => {
      if (timer.current !== null) clearTimeout(timer.current);
    },
    [],
  );

  return { toastMessage, showToast };
}
