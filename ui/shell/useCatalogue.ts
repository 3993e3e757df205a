import { useEffect, useState } from 'preact/hooks';
import type { ChapterRecord, TafsirResource, TranslationResource } from '../content/types';
import type { UiLanguage } from '../i18n/strings';
import type { ReciterLike, ShellServices } from './services.types';

export interface Catalogue {
  surahs: ChapterRecord[];
  /** The service's reciters; empty until they arrive (a first start offline never has them). */
  reciters: ReciterLike[];
  translations: TranslationResource[];
  tafsirs: TafsirResource[];
}

type CatalogueServices = Pick<ShellServices, 'loadChapterList' | 'loadReciters' | 'loadTranslationCatalog' | 'loadTafsirCatalog'>;

/** The service's lists in the interface language; a failed refresh keeps the old list. */
export function useCatalogue(services: CatalogueServices, uiLanguage: UiLanguage): Catalogue {
  const [surahs, setSurahs] = useState<ChapterRecord[]>([]);
  const [reciters, setReciters] = useState<ReciterLike[]>([]);
  const [translations, setTranslations] = useState<TranslationResource[]>([]);
  const [tafsirs, setTafsirs] = useState<TafsirResource[]>([]);

  useEffect(() => {
    services.loadChapterList(uiLanguage).then(setSurahs, () => undefined);
    services.loadReciters(uiLanguage).then(setReciters, () => undefined);
    services.loadTranslationCatalog(uiLanguage).then(setTranslations, () => undefined);
    services.loadTafsirCatalog(uiLanguage).then(setTafsirs, () => undefined);
  }, [services, uiLanguage]);

  return { surahs, reciters, translations, tafsirs };
}
