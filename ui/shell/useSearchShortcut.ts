/**
 * Ctrl+K or Meta+K, either case, anywhere in the window. Under an Arabic (or any non-Latin)
 * keyboard layout the key reports that layout's letter, so the physical K key counts too.
 */
export function isSearchShortcut(event: Pick<KeyboardEvent, 'key' | 'code' | 'ctrlKey' | 'metaKey'>): boolean {
  return (event.ctrlKey || event.metaKey) && (event.key?.toLowerCase() === 'k' || event.code === 'KeyK');
}
