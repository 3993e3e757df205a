import type { ReciterRecord } from './types';
import { DEFAULT_RECITER_ID, DEFAULT_TAFSIR_ID } from './defaults';

/** Reciters listed first in the reciter catalogue, in this order. */
export const pinnedReciterIds: readonly number[] = [DEFAULT_RECITER_ID, 97, 2, 1, 6, 3, 4, 10, 5];
/** Translations listed first in the translation catalogue, in this order. */
export const preferredTranslationIds: readonly number[] = [85, 20, 149, 84, 19];
/** Tafsirs listed first in the tafsir catalogue, in this order. */
export const preferredTafsirIds: readonly number[] = [DEFAULT_TAFSIR_ID, 16, 94, 93, 14];

function collator(language: string): Intl.Collator {
  return new Intl.Collator(language === 'ar' ? 'ar' : 'en');
}

/**
 * The reciter catalogue as shown: a repeated id keeps its first record, the pinned reciters
 * come first in pinned order, the rest follow by name.
 */
export function orderReciters<T extends ReciterRecord>(records: readonly T[], language = 'en'): T[] {
  const seen = new Set<number>();
  const unique = records.filter((r) => {
    if (seen.has(r.id)) return false;
    seen.add(r.id);
    return true;
  });
  const byId = new Map(unique.map((r) => [r.id, r]));
  const pinned = pinnedReciterIds.flatMap((id) => byId.get(id) ?? []);
  const compare = collator(language);
  const rest = unique.filter((r) => !pinnedReciterIds.includes(r.id)).sort((a, b) => compare.compare(a.name ?? '', b.name ?? ''));
  return [...pinned, ...rest];
}

interface CatalogEntry {
  id: number;
  name: string;
  language_name: string;
}

/**
 * A catalogue as shown: preferred ids first in their order, then the others by language
 * name and, within a language, by name.
 */
export function orderCatalog<T extends CatalogEntry>(entries: readonly T[], preferred: readonly number[], language = 'en'): T[] {
  const compare = collator(language);
  return [...entries].sort((a, b) => {
    const ia = preferred.indexOf(a.id);
    const ib = preferred.indexOf(b.id);
    if (ia >= 0 && ib >= 0) return ia - ib;
    if (ia >= 0) return -1;
    if (ib >= 0) return 1;
    return compare.compare(a.language_name ?? '', b.language_name ?? '') || compare.compare(a.name ?? '', b.name ?? '');
  });
}
