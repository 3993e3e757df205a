import { describe, expect, it } from 'vitest';
import { isSearchShortcut } from './useSearchShortcut';

describe('search shortcut', () => {
  it.each([
    ['Ctrl+K', { key: 'k', code: 'KeyK', ctrlKey: true, metaKey: false }, true],
    ['Ctrl+Shift+K', { key: 'K', code: 'KeyK', ctrlKey: true, metaKey: false }, true],
    ['Meta+K', { key: 'k', code: 'KeyK', ctrlKey: false, metaKey: true }, true],
    ['Ctrl+K under an Arabic layout', { key: 'ن', code: 'KeyK', ctrlKey: true, metaKey: false }, true],
    ['K alone', { key: 'k', code: 'KeyK', ctrlKey: false, metaKey: false }, false],
    ['Ctrl+L', { key: 'l', code: 'KeyL', ctrlKey: true, metaKey: false }, false],
  ])('%s', (_name, event, expected) => {
    expect(isSearchShortcut(event)).toBe(expected);
  });
});
