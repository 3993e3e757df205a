import { describe, expect, it } from 'vitest';
import { accessStrings } from '../i18n/accessStrings';
import { shortcutFor, shortcutRows, type ShortcutContext, type ShortcutKey } from './keyboardShortcuts';
import { nextVerseGap, steppedSpeed } from './useKeyboardShortcuts';

const press = (key: string, extra: Partial<ShortcutKey> = {}): ShortcutKey => ({
  key,
  code: extra.code ?? (key.length === 1 && /[a-z]/i.test(key) ? `Key${key.toUpperCase()}` : key === ' ' ? 'Space' : key),
  ctrlKey: false,
  metaKey: false,
  altKey: false,
  shiftKey: false,
  repeat: false,
  isComposing: false,
  ...extra,
});

function focusOn(html: string): Element {
  document.body.innerHTML = html;
  return document.body.querySelector('[data-focus]') ?? document.body;
}

const context = (target: Element | null, extra: Partial<ShortcutContext> = {}): ShortcutContext => ({
  direction: 'ltr',
  target,
  dialogOpen: false,
  spaceIsTaken: false,
  ...extra,
});

describe('keyboard shortcuts', () => {
  it.each([
    ['Space on the page', press(' '), { kind: 'togglePlay' }],
    ['→ in English', press('ArrowRight'), { kind: 'stepVerse', delta: 1 }],
    ['← in English', press('ArrowLeft'), { kind: 'stepVerse', delta: -1 }],
    ['R', press('r'), { kind: 'repeat' }],
    ['B', press('b'), { kind: 'bookmark' }],
    ['M', press('m'), { kind: 'readerMode' }],
    ['B under an Arabic layout', press('لا', { code: 'KeyB' }), { kind: 'bookmark' }],
    ['?', press('?', { shiftKey: true, code: 'Slash' }), { kind: 'help' }],
    ['? under an Arabic layout', press('؟', { shiftKey: true, code: 'Slash' }), { kind: 'help' }],
    ['Alt+1', press('1', { altKey: true, code: 'Digit1' }), { kind: 'view', view: 'home' }],
    ['Alt+6', press('6', { altKey: true, code: 'Digit6' }), { kind: 'view', view: 'account' }],
    ['Alt+7', press('7', { altKey: true, code: 'Digit7' }), null],
    ['Ctrl+,', press(',', { ctrlKey: true, code: 'Comma' }), { kind: 'settings' }],
    ['Ctrl+K', press('k', { ctrlKey: true }), { kind: 'search' }],
    ['Ctrl+B (the browser’s)', press('b', { ctrlKey: true }), null],
    ['a held-down B', press('b', { repeat: true }), null],
    ['Shift+R', press('R', { shiftKey: true }), null],
    ['[', press('[', { code: 'BracketLeft' }), { kind: 'speed', delta: -1 }],
    ['] under an Arabic layout', press('د', { code: 'BracketRight' }), { kind: 'speed', delta: 1 }],
    ['G', press('g'), { kind: 'verseGap' }],
    ['H', press('h'), { kind: 'memorize' }],
    ['W', press('w'), { kind: 'reveal', whole: false }],
    ['V under an Arabic layout', press('ر', { code: 'KeyV' }), { kind: 'reveal', whole: true }],
    ['L', press('l'), { kind: 'listenReveal' }],
    ['a held-down W', press('w', { repeat: true }), null],
  ])('%s on the page', (_name, key, expected) => {
    expect(shortcutFor(key, context(focusOn('<p>text</p>')))).toEqual(expected);
  });

  it('turns the arrows round in a right-to-left interface', () => {
    const target = focusOn('<p>text</p>');
    expect(shortcutFor(press('ArrowLeft'), context(target, { direction: 'rtl' }))).toEqual({ kind: 'stepVerse', delta: 1 });
    expect(shortcutFor(press('ArrowRight'), context(target, { direction: 'rtl' }))).toEqual({ kind: 'stepVerse', delta: -1 });
  });

  it.each([
    ['a search field', '<input type="search" data-focus>', ['b', ' ', 'ArrowRight', '?']],
    ['a note', '<textarea data-focus></textarea>', ['r', ' ', 'ArrowLeft']],
    ['a slider', '<input type="range" data-focus>', [' ', 'ArrowRight']],
    ['a select’s list', '<ul role="listbox"><li role="option" data-focus>x</li></ul>', [' ', 'ArrowRight']],
    ['a word line', '<p data-own-arrows><span tabindex="-1" data-focus>w</span></p>', ['ArrowRight']],
    ['a line of hidden words', '<p data-own-arrows tabindex="0" data-focus></p>', ['ArrowRight', 'ArrowLeft']],
    ['a search field, for the newer keys', '<input type="search" data-focus>', ['h', 'w', '[']],
    ['a button', '<button data-focus>x</button>', [' ']],
    ['a switch', '<span role="switch" tabindex="0" data-focus></span>', [' ']],
  ])('leaves to %s the keys it uses itself', (_name, html, keys) => {
    const target = focusOn(html);
    for (const key of keys) expect(shortcutFor(press(key), context(target)), key).toBeNull();
  });

  it('steps verses from a focused button, which has no use for the arrows', () => {
    expect(shortcutFor(press('ArrowRight'), context(focusOn('<button data-focus>x</button>')))).toEqual({ kind: 'stepVerse', delta: 1 });
  });

  it('keeps to Ctrl+K while a dialog is open, and leaves Space to the tasbih counter', () => {
    const target = focusOn('<p>text</p>');
    expect(shortcutFor(press('b'), context(target, { dialogOpen: true }))).toBeNull();
    expect(shortcutFor(press('1', { altKey: true, code: 'Digit1' }), context(target, { dialogOpen: true }))).toBeNull();
    expect(shortcutFor(press('k', { ctrlKey: true }), context(target, { dialogOpen: true }))).toEqual({ kind: 'search' });
    expect(shortcutFor(press(' '), context(target, { spaceIsTaken: true }))).toBeNull();
    // Even inside a text field Ctrl+K opens search, as before.
    expect(shortcutFor(press('k', { ctrlKey: true }), context(focusOn('<input data-focus>')))).toEqual({ kind: 'search' });
  });

  it('describes every row of the help in both languages', () => {
    for (const row of shortcutRows) {
      expect(accessStrings.en[row.does]).toBeTruthy();
      expect(accessStrings.ar[row.does]).toBeTruthy();
    }
    expect(Object.keys(accessStrings.ar)).toEqual(Object.keys(accessStrings.en));
    for (const text of Object.values(accessStrings.ar)) expect(text).not.toMatch(/[0-9]/);
  });
});

describe('what the listening keys choose', () => {
  it.each([
    [1, 1, 1.25],
    [1, -1, 0.75],
    [2, 1, 2],
    [0.5, -1, 0.5],
    // A stored speed that is not offered plays at 1, so the keys step from 1.
    [1.1, 1, 1.25],
  ] as const)('speed %d with %d gives %d', (speed, delta, expected) => {
    expect(steppedSpeed(speed, delta)).toBe(expected);
  });

  it.each([
    [0, 1],
    [9, 10],
    [10, -1],
    [-1, 0],
    [42, 1],
  ])('gap %d steps to %d', (gap, expected) => {
    expect(nextVerseGap(gap)).toBe(expected);
  });
});
