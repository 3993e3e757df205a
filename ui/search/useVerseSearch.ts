import { useEffect, useRef, useState } from 'preact/hooks';
import type { VerseSearchResult } from '../content/types';
import { VERSE_SEARCH_DELAY_MS, isVerseSearchQuery } from './searchQuery';

export interface VerseSearchState<R> {
  results: R[];
  isSearching: boolean;
}

interface Answer<R> {
  query: string;
  language: string;
  results: R[];
}

/**
 * Verse search behind a typing pause. Requests are never cancelled, so an
 * answer is kept only when it belongs to the latest request: a slow answer to
 * an older query never replaces or mixes with the current one.
 */
export function useVerseSearch<R extends VerseSearchResult>(
  query: string,
  language: string,
  searchVerses: (query: string, language: string) => Promise<R[]>,
): VerseSearchState<R> {
  const q = query.trim();
  const latestRequest = useRef(0);
  const [answer, setAnswer] = useState<Answer<R>>({ query: '', language, results: [] });
  const [searchingRequest, setSearchingRequest] = useState<number | null>(null);
  const searchRef = useRef(searchVerses);
  searchRef.current = searchVerses;

  useEffect(() => {
    const request = ++latestRequest.current;
    setSearchingRequest(null);
    if (!isVerseSearchQuery(q)) {
      setAnswer({ query: q, language, results: [] });
      return undefined;
    }
    const timer = setTimeout(() => {
      setSearchingRequest(request);
      searchRef.current(q, language).then(
        (results) => settle(request, results),
        () => settle(request, []),
      );
    }, VERSE_SEARCH_DELAY_MS);
    return () => clearTimeout(timer);

    function settle(request: number, results: R[]) {
      if (request !== latestRequest.current) return;
      setAnswer({ query: q, language, results });
      setSearchingRequest(null);
    }
  }, [q, language]);

  // Until the current query has its answer, older results are not shown.
  const isCurrent = answer.query === q && answer.language === language;
  return { results: isCurrent ? answer.results : [], isSearching: searchingRequest === latestRequest.current };
}
