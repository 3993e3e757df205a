import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { applyAppearance, SWITCHING_CLASS } from './applyAppearance';
import { defaultSettings } from './settings';

const root = () => document.documentElement;

beforeEach(() => {
  document.head.innerHTML = '<meta name="color-scheme" content="light dark">';
  root().removeAttribute('style');
  root().className = '';
  localStorage.clear();
});
afterEach(() => vi.unstubAllGlobals());

describe('applyAppearance', () => {
  it('sets attributes, meta, custom properties and the mirror', () => {
    applyAppearance(
      { ...defaultSettings(), colorScheme: 'dark', palette: 'oled', accent: 'gold', uiLanguage: 'ar', arabicFont: 'naskh' },
      false,
    );
    expect(document.querySelector('meta[name="color-scheme"]')?.getAttribute('content')).toBe('dark');
    expect([root().dataset.palette, root().dataset.accent, root().lang, root().dir]).toEqual(['oled', 'gold', 'ar', 'rtl']);
    expect(root().style.getPropertyValue('--font-quran')).toBe("'Noto Naskh Arabic', 'Amiri Quran', 'Amiri', serif");
    expect(root().style.getPropertyValue('--text-quran-size')).toBe('2.05rem');
    expect(root().style.getPropertyValue('--leading-quran')).toBe('2.2');
    expect(root().style.getPropertyValue('--text-translation-size')).toBe('1rem');
    expect(['miraq-color-scheme', 'miraq-palette', 'miraq-accent', 'miraq-ui-lang'].map((k) => localStorage.getItem(k))).toEqual([
      'dark',
      'oled',
      'gold',
      'ar',
    ]);
    expect(root().classList.contains(SWITCHING_CLASS)).toBe(false);
  });

  it('writes English left to right', () => {
    applyAppearance({ ...defaultSettings(), uiLanguage: 'ar' }, false);
    applyAppearance(defaultSettings(), false);
    expect([root().lang, root().dir]).toEqual(['en', 'ltr']);
  });

  it('holds the switching class for exactly one frame when asked', () => {
    const frames: Array<() => void> = [];
    vi.stubGlobal('requestAnimationFrame', (cb: () => void) => frames.push(cb));
    applyAppearance({ ...defaultSettings(), palette: 'mushaf' }, true);
    expect(root().classList.contains(SWITCHING_CLASS)).toBe(true);
    expect(frames).toHaveLength(1);
    frames[0]();
    expect(root().classList.contains(SWITCHING_CLASS)).toBe(false);
  });

  it('keeps going when the mirror cannot be written', () => {
    vi.stubGlobal('localStorage', {
      setItem: () => {
        throw new Error('denied');
      },
    });
    expect(() => applyAppearance({ ...defaultSettings(), palette: 'medina' }, false)).not.toThrow();
    expect(root().dataset.palette).toBe('medina');
  });
});
