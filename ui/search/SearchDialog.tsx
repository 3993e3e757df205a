import { useId, useMemo, useRef, useState } from 'preact/hooks';
import { htmlToText, searchVerses as searchServiceVerses } from '../content/client';
import type { ChapterRecord, VerseSearchResult } from '../content/types';
import { Icon } from '../controls/Icon';
import { useModalDialog } from '../controls/useModalDialog';
import '../controls/dialog.css';
import { chapterDisplayName } from '../i18n/chapterName';
import type { UiLanguage } from '../i18n/strings';
import { t } from '../i18n/t';
import { directJumpTarget, matchChapters, parseVerseKey } from './searchQuery';
import { useVerseSearch } from './useVerseSearch';
import { fixedEnglish } from '../i18n/fixedEnglish';
import './SearchDialog.css';
import { ShapedLine } from '../reader/shaping/ShapedText';

/**
 * Props of the search and jump dialog. The shell mounts it once for its whole
 * life (so the query and results survive closing) and wires `open` = its
 * `searchOpen` flag, `onClose` = clear that flag, `onJumpToVerse` =
 * jumpToVerse. `searchVerses` defaults to the content client's.
 */
export interface SearchDialogProps {
  uiLanguage: UiLanguage;
  open: boolean;
  surahs: ChapterRecord[];
  onClose: () => void;
  onJumpToVerse: (chapterId: number, verseNumber?: number) => void;
  searchVerses?: (query: string, language: string) => Promise<VerseSearchResult[]>;
}

export function SearchDialog({ uiLanguage, open, surahs, onClose, onJumpToVerse, searchVerses = searchServiceVerses }: SearchDialogProps) {
  const [query, setQuery] = useState('');
  const inputRef = useRef<HTMLInputElement>(null);
  const titleId = useId();

  const jump = useMemo(() => directJumpTarget(query, surahs), [query, surahs]);
  const chapters = useMemo(() => matchChapters(query, surahs), [query, surahs]);
  const { results, isSearching } = useVerseSearch(query, uiLanguage, searchVerses);

  const modal = useModalDialog(open, onClose, inputRef);

  const choose = (chapterId: number, verseNumber?: number) => {
    onJumpToVerse(chapterId, verseNumber);
    onClose();
  };

  return (
    <dialog class="modal-dialog search-dialog" aria-labelledby={titleId} {...modal}>
      <div class="search-box">
        <header class="dialog-header">
          <h2 id={titleId} class="dialog-title">
            {t(uiLanguage, 'searchPlaceholder')}
          </h2>
          <button type="button" class="icon-btn" aria-label={t(uiLanguage, 'close')} onClick={onClose}>
            <Icon name="close" />
          </button>
        </header>
        <label class="dialog-search search-field">
          <Icon name="search" />
          <input
            ref={inputRef}
            type="search"
            value={query}
            placeholder={fixedEnglish.searchExamples}
            aria-label={t(uiLanguage, 'searchPlaceholder')}
            onInput={(event) => setQuery(event.currentTarget.value)}
            onKeyDown={(event) => {
              if (event.key !== 'Enter') return;
              // Read from the field: a fast typist's Enter may come before the render of the last key.
              const target = directJumpTarget(event.currentTarget.value, surahs);
              if (target) choose(target.chapterId, target.verseNumber);
            }}
          />
        </label>
        {jump && (
          <button type="button" class="btn btn-primary search-jump" onClick={() => choose(jump.chapterId, jump.verseNumber)}>
            {fixedEnglish.jumpTo(jump.label)}
          </button>
        )}
        {chapters.length > 0 && (
          <section class="search-section" data-section="chapters">
            <h3 class="search-section-title">{t(uiLanguage, 'surahsTab')}</h3>
            <ul class="search-list">
              {chapters.map((chapter) => (
                <li key={chapter.id}>
                  <button type="button" class="search-row" onClick={() => choose(chapter.id)}>
                    <span class="search-chapter-number">{chapter.id}</span>
                    <span class="search-chapter-name">{chapterDisplayName(uiLanguage, chapter)}</span>
                    <span class="search-chapter-arabic" dir="rtl" lang="ar">
                      {chapter.name_arabic}
                    </span>
                  </button>
                </li>
              ))}
            </ul>
          </section>
        )}
        {isSearching && <p class="search-status">{fixedEnglish.searchingVerses}</p>}
        {results.length > 0 && (
          <section class="search-section" data-section="verses">
            <h3 class="search-section-title">{t(uiLanguage, 'navQuran')}</h3>
            <ul class="search-list">
              {results.map((result) => (
                <VerseResultRow key={`${result.verse_id}-${result.verse_key}`} result={result} onChoose={choose} />
              ))}
            </ul>
          </section>
        )}
      </div>
    </dialog>
  );
}

function VerseResultRow({ result, onChoose }: { result: VerseSearchResult; onChoose: (chapterId: number, verseNumber?: number) => void }) {
  const key = parseVerseKey(result.verse_key);
  const translation = result.translations?.[0]?.text;
  return (
    <li>
      <button type="button" class="search-row search-verse" disabled={!key} onClick={() => key && onChoose(key.chapterId, key.verseNumber)}>
        <span class="search-verse-key">{result.verse_key}</span>
        <span class="search-verse-text" dir="rtl" lang="ar">
          <ShapedLine text={htmlToText(result.text)} />
        </span>
        {translation && (
          <span class="search-verse-translation" dir="auto">
            {htmlToText(translation)}
          </span>
        )}
      </button>
    </li>
  );
}
