import { useEffect } from 'preact/hooks';

const families = [
  'family=Amiri+Quran',
  'family=Noto+Naskh+Arabic:wght@400;500;600;700',
  'family=Noto+Nastaliq+Urdu:wght@400;700',
  'family=Plus+Jakarta+Sans:wght@400;500;600;700',
  'family=Scheherazade+New:wght@400;700',
];

/** The web-font style sheet URL; its host is a build setting. */
export function webFontHref(cssHost: string = __MIRAQ_ORIGINS__.webFontCssHost): string {
  const base = cssHost.includes('://') ? cssHost : `https://${cssHost}`;
  return `${base}/css2?${families.join('&')}&display=swap`;
}

/** Adds the web-font link once; an existing link marked data-miraq-fonts is left alone. */
export function useWebFontLink(): void {
  useEffect(() => {
    if (document.head.querySelector('link[data-miraq-fonts]')) return;
    const link = document.createElement('link');
    link.rel = 'stylesheet';
    link.href = webFontHref();
    link.setAttribute('data-miraq-fonts', '1');
    document.head.appendChild(link);
  }, []);
}
