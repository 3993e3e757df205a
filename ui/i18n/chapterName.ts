import type { UiLanguage } from './strings';

/** The two name fields a chapter entry carries, whatever its source. */
export interface NamedChapter {
  name_simple: string;
  translated_name?: { name?: string } | null;
}

/** A chapter named in the interface language: the translated name in Arabic, the transliteration in English. */
export function chapterDisplayName(lang: UiLanguage | string, chapter: NamedChapter): string {
  if (lang === 'ar') {
    const translated = chapter.translated_name?.name;
    if (translated) return translated;
  }
  return chapter.name_simple;
}
