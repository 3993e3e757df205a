import { createContentClient } from './contentClient';
import { loadBuiltInChapter } from './builtIn';
import { getOfflineSurah, getOfflineTextChapter, getSavedChapterVerses } from '../storage/storage';

// The page's one content client: the service named by the build's origins, the offline vault
// and the built-in text as fallbacks, caches that live as long as the page.

/** `quranApiBase`, fixed at build time. */
export const quranApiBase: string = __MIRAQ_ORIGINS__.quranApiBase;

export const contentClient = createContentClient({
  apiBase: quranApiBase,
  getOfflineSurah,
  getSavedChapterVerses,
  getOfflineTextChapter,
  loadBuiltInChapter,
});

export const {
  loadChapterList,
  loadChapterVerses,
  loadChapterAudio,
  loadReciters,
  loadTranslationCatalog,
  loadTafsirCatalog,
  loadTafsirText,
  loadFootnote,
  searchVerses,
} = contentClient;

export { splitTranslationText, htmlToText } from './html';
