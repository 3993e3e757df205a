// One tab stop per line of words: the arrows walk the words in reading order, Enter or Space acts
// on the focused one. A chapter has thousands of words, so they are not tab stops themselves.

const forwardKey = (isRtl: boolean) => (isRtl ? 'ArrowLeft' : 'ArrowRight');
const backwardKey = (isRtl: boolean) => (isRtl ? 'ArrowRight' : 'ArrowLeft');

export function handleWordKeys(event: KeyboardEvent, selector: string, act: (word: HTMLElement) => void): void {
  const line = event.currentTarget as HTMLElement | null;
  if (!line || event.altKey || event.ctrlKey || event.metaKey) return;
  const words = [...line.querySelectorAll<HTMLElement>(selector)];
  if (words.length === 0) return;
  const focused = words.indexOf(document.activeElement as HTMLElement);
  if (event.key === 'Enter' || event.key === ' ') {
    if (focused < 0) return;
    event.preventDefault();
    act(words[focused]);
    return;
  }
  const isRtl = getComputedStyle(line).direction === 'rtl';
  let next: number;
  if (event.key === forwardKey(isRtl)) next = focused < 0 ? 0 : Math.min(words.length - 1, focused + 1);
  else if (event.key === backwardKey(isRtl)) next = focused < 0 ? 0 : Math.max(0, focused - 1);
  else if (event.key === 'Home') next = 0;
  else if (event.key === 'End') next = words.length - 1;
  else return;
  event.preventDefault();
  const word = words[next];
  word.tabIndex = -1;
  word.focus();
}
