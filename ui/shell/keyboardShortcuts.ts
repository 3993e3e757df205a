import { isSearchShortcut } from './useSearchShortcut';
import { viewIds, type ViewId } from './shellState';

/** What a shortcut asks the shell to do. */
export type ShortcutAction =
  | { kind: 'search' }
  | { kind: 'help' }
  | { kind: 'settings' }
  | { kind: 'togglePlay' }
  | { kind: 'stepVerse'; delta: 1 | -1 }
  | { kind: 'repeat' }
  | { kind: 'bookmark' }
  | { kind: 'readerMode' }
  | { kind: 'speed'; delta: 1 | -1 }
  | { kind: 'verseGap' }
  | { kind: 'memorize' }
  | { kind: 'reveal'; whole: boolean }
  | { kind: 'listenReveal' }
  | { kind: 'view'; view: ViewId };

export type ShortcutKey = Pick<KeyboardEvent, 'key' | 'code' | 'ctrlKey' | 'metaKey' | 'altKey' | 'shiftKey' | 'repeat' | 'isComposing'>;

export interface ShortcutContext {
  direction: 'ltr' | 'rtl';
  /** The focused element, or the event's target. */
  target: Element | null;
  /** A modal dialog is open: it owns the keyboard, apart from Ctrl+K. */
  dialogOpen: boolean;
  /** The adhkar view counts Space itself. */
  spaceIsTaken: boolean;
}

const textInputTypes = new Set(['', 'text', 'search', 'email', 'url', 'tel', 'password', 'number', 'date', 'time']);

/** Fields that take typed letters: no single-key shortcut may fire inside them. */
function isTextEntry(el: Element | null): boolean {
  if (!el) return false;
  if (el instanceof HTMLTextAreaElement || el instanceof HTMLSelectElement) return true;
  if (el instanceof HTMLInputElement) return textInputTypes.has(el.type);
  return el.closest('[contenteditable=""], [contenteditable="true"]') !== null;
}

/** Controls that Space activates or toggles. */
const takesSpace =
  'button, a[href], input, select, textarea, summary, [role="button"], [role="switch"], [role="checkbox"], [role="radio"], [role="tab"], [role="option"], [role="combobox"], [role="menuitem"]';
/** Controls that move something with the arrows (a plain button does not). */
const takesArrows =
  'input, select, textarea, [role="slider"], [role="listbox"], [role="option"], [role="combobox"], [role="tab"], [role="radio"], [role="menu"], [role="menuitem"], [data-own-arrows]';

const within = (el: Element | null, selector: string) => el?.closest(selector) != null;

/**
 * The physical letter under any layout: the typed letter when it is a Latin one, else the key's
 * position (an Arabic layout reports its own letters).
 */
function letterOf(event: ShortcutKey): string | null {
  if (/^[a-z]$/i.test(event.key)) return event.key.toLowerCase();
  const m = /^Key([A-Z])$/.exec(event.code);
  return m ? m[1].toLowerCase() : null;
}

function digitOf(event: ShortcutKey): number | null {
  const m = /^Digit([0-9])$/.exec(event.code) ?? /^([0-9])$/.exec(event.key);
  return m ? Number(m[1]) : null;
}

/** The shortcut a key press stands for in this context, or null to leave it alone. */
export function shortcutFor(event: ShortcutKey, context: ShortcutContext): ShortcutAction | null {
  if (event.isComposing) return null;
  if (isSearchShortcut(event)) return { kind: 'search' };
  if (context.dialogOpen) return null;
  const { target } = context;

  if (event.ctrlKey || event.metaKey) {
    const isComma = event.key === ',' || event.code === 'Comma';
    return isComma && !event.altKey && !event.shiftKey ? { kind: 'settings' } : null;
  }
  if (event.altKey) {
    if (event.shiftKey) return null;
    const digit = digitOf(event);
    return digit !== null && digit >= 1 && digit <= viewIds.length ? { kind: 'view', view: viewIds[digit - 1] } : null;
  }
  if (isTextEntry(target)) return null;

  if (event.key === '?' || event.key === '؟' || (event.shiftKey && event.code === 'Slash')) return { kind: 'help' };
  if (event.shiftKey) return null;

  if (event.key === ' ' || event.code === 'Space') {
    return context.spaceIsTaken || within(target, takesSpace) ? null : { kind: 'togglePlay' };
  }
  if (event.key === 'ArrowRight' || event.key === 'ArrowLeft') {
    if (within(target, takesArrows)) return null;
    // Next is the way the text runs.
    const forward = (event.key === 'ArrowRight') === (context.direction === 'ltr');
    return { kind: 'stepVerse', delta: forward ? 1 : -1 };
  }
  // The bracket keys by position: an Arabic layout types letters there.
  if (event.code === 'BracketLeft' || event.key === '[') return { kind: 'speed', delta: -1 };
  if (event.code === 'BracketRight' || event.key === ']') return { kind: 'speed', delta: 1 };
  if (event.repeat) return null;
  switch (letterOf(event)) {
    case 'r':
      return { kind: 'repeat' };
    case 'b':
      return { kind: 'bookmark' };
    case 'm':
      return { kind: 'readerMode' };
    case 'g':
      return { kind: 'verseGap' };
    case 'h':
      return { kind: 'memorize' };
    case 'w':
      return { kind: 'reveal', whole: false };
    case 'v':
      return { kind: 'reveal', whole: true };
    case 'l':
      return { kind: 'listenReveal' };
    default:
      return null;
  }
}

/** The rows of the help dialog: keys as shown, and the string key of what they do. */
export const shortcutRows = [
  { keys: ['Space'], does: 'shortcutPlayPause' },
  { keys: ['→', '←'], does: 'shortcutNextPrevious' },
  { keys: ['R'], does: 'shortcutRepeat' },
  { keys: ['B'], does: 'shortcutBookmark' },
  { keys: ['M'], does: 'shortcutReaderMode' },
  { keys: ['[', ']'], does: 'shortcutSpeed' },
  { keys: ['G'], does: 'shortcutVerseGap' },
  { keys: ['H'], does: 'shortcutMemorize' },
  { keys: ['W'], does: 'shortcutRevealWord' },
  { keys: ['V'], does: 'shortcutRevealVerse' },
  { keys: ['L'], does: 'shortcutListenReveal' },
  { keys: ['Alt+1', '…', 'Alt+6'], does: 'shortcutViews' },
  { keys: ['Ctrl+K'], does: 'shortcutSearch' },
  { keys: ['Ctrl+,'], does: 'shortcutSettings' },
  { keys: ['?'], does: 'shortcutHelp' },
  { keys: ['Esc'], does: 'shortcutClose' },
] as const;
