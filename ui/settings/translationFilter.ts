import type { TranslationResource } from '../content/types';

/** How many catalogue entries the translations list shows at most. */
export const TRANSLATION_LIST_LIMIT = 40;

/** The first entries in catalogue order whose name, author or language contains the filter. */
export function visibleTranslations(catalog: readonly TranslationResource[], filter: string): TranslationResource[] {
  const needle = filter.trim().toLowerCase();
  const matching = needle
    ? catalog.filter((entry) =>
        [entry.name, entry.author_name, entry.language_name].some((text) => (text ?? '').toLowerCase().includes(needle)),
      )
    : catalog;
  return matching.slice(0, TRANSLATION_LIST_LIMIT);
}

/** Removes the id, or appends it so the list keeps the order of choice. */
export function toggledTranslation(selected: readonly number[], id: number): number[] {
  return selected.includes(id) ? selected.filter((x) => x !== id) : [...selected, id];
}
