const VERSE_ATTR = 'data-active-verse';
const WORD_ATTR = 'data-active-word';

/**
 * The on-screen elements registered per verse and word key, and which of them carry the active
 * marks. Marking changes two attributes instead of re-rendering lists of hundreds of verses.
 */
export class ActiveMarks {
  readonly verseNodes = new Map<string, Element>();
  readonly wordNodes = new Map<string, Element>();
  currentVerseDomKey: string | null = null;
  currentWordDomKey: string | null = null;
  /** Benchmarks turn this off to time the lookup alone. */
  enabled = true;

  registerVerse(key: string, element: Element | null): void {
    register(this.verseNodes, key, element, this.enabled && key === this.currentVerseDomKey, VERSE_ATTR);
  }

  registerWord(key: string, element: Element | null): void {
    register(this.wordNodes, key, element, this.enabled && key === this.currentWordDomKey, WORD_ATTR);
  }

  /** Moves the verse mark; answers the newly marked element, if one is registered. */
  markVerse(key: string | null): Element | undefined {
    const marked = move(this.verseNodes, this.currentVerseDomKey, key, this.enabled, VERSE_ATTR);
    this.currentVerseDomKey = key;
    return marked;
  }

  /** Moves the word mark; answers the newly marked element, if one is registered. */
  markWord(key: string | null): Element | undefined {
    const marked = move(this.wordNodes, this.currentWordDomKey, key, this.enabled, WORD_ATTR);
    this.currentWordDomKey = key;
    return marked;
  }

  clear(): void {
    this.markVerse(null);
    this.markWord(null);
  }
}

function register(nodes: Map<string, Element>, key: string, element: Element | null, isActive: boolean, attribute: string): void {
  if (element === null) {
    nodes.delete(key);
    return;
  }
  const previous = nodes.get(key);
  nodes.set(key, element);
  if (!isActive) return;
  if (previous && previous !== element) previous.removeAttribute(attribute);
  element.setAttribute(attribute, 'true');
}

function move(
  nodes: Map<string, Element>,
  from: string | null,
  to: string | null,
  enabled: boolean,
  attribute: string,
): Element | undefined {
  if (!enabled) return undefined;
  if (from !== null) nodes.get(from)?.removeAttribute(attribute);
  const el = to === null ? undefined : nodes.get(to);
  el?.setAttribute(attribute, 'true');
  return el;
}
