/** The player's operations the reader uses. */
export interface ReaderPlayer {
  registerVerseNode(verseKey: string, element: Element | null): void;
  registerWordNode(wordKey: string, element: Element | null): void;
  playWordClip(url: string | null | undefined): void;
}

type Kind = 'verse' | 'word';
/** A reference callback; the element types of every tag accept it. */
export type NodeRef = (element: Element | null) => void;

/**
 * Reference callbacks that register elements with the player. The player keeps one element per
 * key and forgets the key on any null, so an element leaving the page forgets its key only while
 * it is still the one registered: the word-by-word strip and a re-rendered row cannot undo the
 * registration of the element that replaced them. Callbacks are kept per key so an unchanged
 * element is not registered again on every render.
 */
export function createPlayerNodes(player: ReaderPlayer) {
  const owners = { verse: new Map<string, Element>(), word: new Map<string, Element>() };
  const refs = { verse: new Map<string, NodeRef>(), word: new Map<string, NodeRef>() };

  function register(kind: Kind, key: string, element: Element | null, self: { el: Element | null }) {
    const registerNode = kind === 'verse' ? player.registerVerseNode : player.registerWordNode;
    if (element) {
      self.el = element;
      owners[kind].set(key, element);
      registerNode.call(player, key, element);
      return;
    }
    const mine = self.el;
    self.el = null;
    if (mine && owners[kind].get(key) === mine) {
      owners[kind].delete(key);
      registerNode.call(player, key, null);
    }
  }

  // One callback per key and slot ("strip" or "line"), so two elements of one key never share one.
  function refFor(kind: Kind, key: string, slot: string): NodeRef {
    const id = `${slot}|${key}`;
    let ref = refs[kind].get(id);
    if (!ref) {
      const self = { el: null as Element | null };
      ref = (element: Element | null) => register(kind, key, element, self);
      refs[kind].set(id, ref);
    }
    return ref;
  }

  return {
    verseRef: (verseKey: string) => refFor('verse', verseKey, 'row'),
    wordRef: (wordKey: string, slot: string) => refFor('word', wordKey, slot),
    playWordClip: (url: string | null | undefined) => player.playWordClip(url),
  };
}

export type PlayerNodes = ReturnType<typeof createPlayerNodes>;
