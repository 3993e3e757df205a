/**
 * Registers the offline worker in the web runtime, after the page has loaded so that it never
 * competes with the first render. In the application (the command bridge is present) nothing
 * is registered, although the asset set holds the worker's file. A failed registration is ignored.
 */
export function registerServiceWorker(win: Window = window): void {
  const bridge = (win as Window & { miraqNative?: { invoke?: unknown } }).miraqNative;
  if (typeof bridge?.invoke === 'function') return;
  const container = win.navigator.serviceWorker;
  if (!container || typeof container.register !== 'function') return;
  const register = () => {
    container.register('/sw.js').catch(() => {});
  };
  if (win.document.readyState === 'complete') register();
  else win.addEventListener('load', register, { once: true });
}
