import { useEffect, useId, useMemo, useRef, useState } from 'preact/hooks';
import type { Bookmark, Note } from '../accounts/types';
import type { ReaderMode, SettingsRecord } from '../appearance/settings';
import { recitationPlayer } from '../audio/player';
import { loadFootnote as loadServiceFootnote, splitTranslationText } from '../content/client';
import type { ChapterRecord, VerseRecord } from '../content/types';
import type { UiLanguage } from '../i18n/strings';
import { tableFor } from '../i18n/t';
import { buildMushafPages } from './mushafPages';
import { ensurePageFont, isPageFontLoaded } from './pageFonts';
import { createPlayerNodes, type ReaderPlayer } from './playerNodes';
import { accessStringsFor } from '../i18n/accessStrings';
import { PageStack, VerseStream } from './ReaderBody';
import { ReaderHeader } from './ReaderHeader';
import { bismillahText, verseCopyText } from './readerText';
import { ShapedLine } from './shaping/ShapedText';
import { usePageFonts, type PageFontSource } from './usePageFonts';
import type { OpenFootnote, VerseRowActions } from './VerseRow';
import { fixedEnglish } from '../i18n/fixedEnglish';
import { revealStore as pageRevealStore, useRevealSnapshot, type RevealStore } from './memorize/revealStore';
import './ReaderView.css';

export interface ReaderViewProps {
  uiLanguage: UiLanguage;
  surah: ChapterRecord | null | undefined;
  verses: readonly VerseRecord[];
  loading: boolean;
  error: string | null;
  settings: SettingsRecord;
  activeVerseKey: string | null;
  bookmarks: readonly Pick<Bookmark, 'verseKey'>[];
  notes: Readonly<Record<string, Pick<Note, 'text'> | undefined>>;
  isPlayingCurrentChapter: boolean;
  isOfflineDownloaded: boolean;
  isDownloadingOffline: boolean;
  onChangeMode: (mode: ReaderMode) => void;
  onOpenSurahDrawer: () => void;
  onTogglePlaySurah: () => void;
  onPlayFromVerse: (verseKey: string) => void;
  /** Opens the range pickers at this verse. */
  onRepeatFromVerse?: (verseKey: string) => void;
  onDownloadOffline: () => void;
  onToggleBookmark: (verse: VerseRecord) => void;
  onOpenTafsir: (verse: VerseRecord) => void;
  onNavigateSurah: (chapterId: number) => void;
  onToast: (text: string) => void;
  /** Verse keys the profile marked as memorized. */
  memorizedAyahs?: readonly string[];
  onChangeMemorize?: (patch: Partial<Pick<SettingsRecord, 'memorize' | 'memorizeHints'>>) => void;
  /** Plays one verse and stops, for the user to recite it. */
  onListenThenReveal?: (verseKey: string) => void;
  onToggleMemorizedAyah?: (verseKey: string) => void;
  /** The verse heard by "Listen, then reveal" is now shown whole. */
  onRecited?: (verseKey: string) => void;
  /** The page's store of revealed words unless a test hands in its own. */
  revealStore?: RevealStore;
  /** The page's player, content client and font loader unless a test hands in its own. */
  player?: ReaderPlayer;
  loadFootnote?: (footnoteId: string) => Promise<string>;
  pageFonts?: PageFontSource;
  clipboard?: Pick<Clipboard, 'writeText'> | null;
}

const COPY_CONFIRM_MS = 1500;
const defaultPageFonts: PageFontSource = { ensurePageFont, isPageFontLoaded };

export function ReaderView(props: ReaderViewProps) {
  const { surah, settings, uiLanguage } = props;
  const strings = tableFor(uiLanguage);
  const mode = settings.readerMode;
  const isMushaf = mode === 'mushaf';
  const pageFonts = props.pageFonts ?? defaultPageFonts;

  const [footnote, setFootnote] = useState<OpenFootnote | null>(null);
  const [copiedVerseKey, setCopiedVerseKey] = useState<string | null>(null);

  // Handlers read the latest props, so the rows can keep one set for their whole life.
  const latest = useRef(props);
  latest.current = props;
  const footnoteRef = useRef(footnote);
  footnoteRef.current = footnote;
  const copyTimer = useRef<ReturnType<typeof setTimeout> | undefined>(undefined);

  const revealStore = props.revealStore ?? pageRevealStore;
  const reveals = useRevealSnapshot(revealStore);
  const keysHintId = useId();

  const player = props.player ?? recitationPlayer;
  const nodes = useMemo(() => createPlayerNodes(player), [player]);

  const actions = useMemo<VerseRowActions>(
    () => ({
      playFromVerse: (verseKey) => latest.current.onPlayFromVerse(verseKey),
      repeatFromVerse: (verseKey) => latest.current.onRepeatFromVerse?.(verseKey),
      toggleBookmark: (verse) => latest.current.onToggleBookmark(verse),
      openTafsir: (verse) => latest.current.onOpenTafsir(verse),
      split: splitTranslationText,
      revealStep: (verseKey, total, step) => {
        const wasHeard = revealStore.get().listening === verseKey;
        revealStore.step(verseKey, total, step);
        if (wasHeard && revealStore.get().listening === null) latest.current.onRecited?.(verseKey);
      },
      listenThenReveal: (verseKey) => {
        revealStore.listen(verseKey);
        latest.current.onListenThenReveal?.(verseKey);
      },
      toggleMemorized: (verseKey) => latest.current.onToggleMemorizedAyah?.(verseKey),
      closeFootnote: () => setFootnote(null),
      toggleFootnote: (verseKey, footnoteId, label) => {
        const open = footnoteRef.current;
        if (open && open.verseKey === verseKey && open.label === label) {
          setFootnote(null);
          return;
        }
        const opened = { verseKey, label, text: '...' };
        setFootnote(opened);
        const load = latest.current.loadFootnote ?? loadServiceFootnote;
        // Only the footnote still open takes the answer.
        const settle = (text: string) =>
          setFootnote((current) => (current && current.verseKey === verseKey && current.label === label ? { ...current, text } : current));
        load(footnoteId).then(settle, () => settle(fixedEnglish.footnoteOffline));
      },
      copyVerse: (verse) => {
        const { settings: current, clipboard, onToast } = latest.current;
        const text = verseCopyText(verse, current.arabicScript, splitTranslationText);
        const target = clipboard === undefined ? globalThis.navigator?.clipboard : clipboard;
        const refused = () => onToast(fixedEnglish.clipboardUnavailable);
        if (!target?.writeText) {
          refused();
          return;
        }
        target.writeText(text).then(() => {
          const table = tableFor(latest.current.uiLanguage);
          setCopiedVerseKey(verse.verse_key);
          clearTimeout(copyTimer.current);
          copyTimer.current = setTimeout(() => setCopiedVerseKey(null), COPY_CONFIRM_MS);
          latest.current.onToast(`${table.copied}: ${verse.verse_key}`);
        }, refused);
      },
    }),
    [revealStore],
  );
  useEffect(() => () => clearTimeout(copyTimer.current), []);

  const memorizing = settings.memorize && !isMushaf;
  const memorizedKeys = useMemo(() => new Set(props.memorizedAyahs ?? []), [props.memorizedAyahs]);
  const streamMemorize = useMemo(
    () =>
      memorizing
        ? {
            hints: settings.memorizeHints,
            revealed: reveals.revealed,
            memorized: memorizedKeys,
            listening: reveals.listening,
            keysHintId,
          }
        : null,
    [memorizing, settings.memorizeHints, reveals, memorizedKeys, keysHintId],
  );

  // A footnote belongs to its chapter.
  const chapterId = surah?.id;
  useEffect(() => setFootnote(null), [chapterId]);

  const pages = useMemo(() => (isMushaf ? buildMushafPages(props.verses) : []), [isMushaf, props.verses]);
  const pageNumbers = useMemo(() => pages.map((page) => page.pageNumber), [pages]);
  const fontVersion = usePageFonts(
    isMushaf && settings.arabicScript === 'uthmani' && !props.loading && !props.error,
    pageNumbers,
    pageFonts,
  );

  const bookmarkKeys = useMemo(() => new Set(props.bookmarks.map((b) => b.verseKey)), [props.bookmarks]);
  const noteKeys = useMemo(() => new Set(Object.keys(props.notes).filter((key) => Boolean(props.notes[key]?.text))), [props.notes]);
  const streamSettings = useMemo(
    () => ({
      arabicScript: settings.arabicScript,
      showWordByWord: settings.showWordByWord,
      showTransliteration: settings.showTransliteration,
      showTranslations: settings.showTranslations,
    }),
    [settings.arabicScript, settings.showWordByWord, settings.showTransliteration, settings.showTranslations],
  );

  if (!surah) {
    return (
      <section class="reader" data-font-ver={fontVersion}>
        <div class="reader-panel">{fixedEnglish.loadingSurahs}</div>
      </section>
    );
  }

  const isReady = !props.loading && !props.error;
  return (
    <section class="reader" data-mode={isMushaf ? 'mushaf' : 'study'} data-font-ver={fontVersion}>
      <ReaderHeader
        uiLanguage={uiLanguage}
        strings={strings}
        surah={surah}
        mode={mode}
        isPlayingCurrentChapter={props.isPlayingCurrentChapter}
        isOfflineDownloaded={props.isOfflineDownloaded}
        isDownloadingOffline={props.isDownloadingOffline}
        onChangeMode={props.onChangeMode}
        onOpenSurahDrawer={props.onOpenSurahDrawer}
        onTogglePlaySurah={props.onTogglePlaySurah}
        onDownloadOffline={props.onDownloadOffline}
        onNavigateSurah={props.onNavigateSurah}
        memorize={settings.memorize}
        memorizeHints={settings.memorizeHints}
        onChangeMemorize={
          props.onChangeMemorize &&
          ((patch) => {
            // Switched on, every verse starts hidden again.
            if (patch.memorize) revealStore.reset();
            props.onChangeMemorize?.(patch);
          })
        }
      />
      {memorizing && (
        <>
          <p id={keysHintId} class="visually-hidden">
            {strings.revealKeys}
          </p>
          <p class="visually-hidden" role="status">
            {reveals.listening && !props.isPlayingCurrentChapter ? `${strings.reciteThenReveal} (${reveals.listening})` : ''}
          </p>
        </>
      )}
      {!isMushaf && surah.bismillah_pre && (
        <p class="reader-bismillah" lang="ar" dir="rtl">
          <ShapedLine text={bismillahText} />
        </p>
      )}
      {props.loading && <VerseSkeletons label={fixedEnglish.loadingSurah(surah.name_simple)} />}
      {props.error && (
        <div class="reader-panel reader-error" role="alert">
          {props.error}
        </div>
      )}
      {isReady &&
        (isMushaf ? (
          <PageStack
            pages={pages}
            surah={surah}
            strings={strings}
            script={settings.arabicScript}
            activeVerseKey={props.activeVerseKey}
            fontVersion={fontVersion}
            isPageFontLoaded={pageFonts.isPageFontLoaded}
            nodes={nodes}
            onPlayFromVerse={actions.playFromVerse}
          />
        ) : (
          <VerseStream
            verses={props.verses}
            strings={strings}
            wordsLabel={accessStringsFor(uiLanguage).wordsOfVerse}
            settings={streamSettings}
            bookmarkKeys={bookmarkKeys}
            noteKeys={noteKeys}
            copiedVerseKey={copiedVerseKey}
            footnote={footnote}
            nodes={nodes}
            actions={actions}
            memorize={streamMemorize}
          />
        ))}
    </section>
  );
}

function VerseSkeletons({ label }: { label: string }) {
  return (
    <div class="verse-skeletons" aria-busy="true" aria-label={label} role="status">
      {[0, 1, 2, 3].map((i) => (
        <div key={i} class="verse-skeleton">
          <div class="skeleton-bar is-arabic" />
          <div class="skeleton-bar" />
          <div class="skeleton-bar is-short" />
        </div>
      ))}
    </div>
  );
}
