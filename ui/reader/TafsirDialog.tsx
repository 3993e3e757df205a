import { useEffect, useId, useMemo, useRef, useState } from 'preact/hooks';
import { loadTafsirText as loadServiceTafsir } from '../content/client';
import type { TafsirResource, VerseRecord } from '../content/types';
import { Icon } from '../controls/Icon';
import { SleekSelect } from '../controls/SleekSelect';
import type { UiLanguage } from '../i18n/strings';
import { tableFor } from '../i18n/t';
import { fixedEnglish } from '../i18n/fixedEnglish';
import './TafsirDialog.css';

export interface TafsirDialogProps {
  uiLanguage: UiLanguage;
  /** The verse whose dialog is open; null keeps it closed. */
  verse: VerseRecord | null;
  tafsirs: readonly TafsirResource[];
  selectedTafsirId: number;
  initialNote: string;
  onChangeTafsirId: (id: number) => void;
  onSaveNote: (verseKey: string, text: string) => void;
  onClose: () => void;
  /** The content client's unless a test hands in its own. */
  loadTafsirText?: (tafsirId: number, verseKey: string) => Promise<string[]>;
}

/** Arabic commentary reads right to left; anything else, or an unknown tafsir, left to right. */
export function tafsirDirection(tafsirs: readonly TafsirResource[], tafsirId: number): 'rtl' | 'ltr' {
  const entry = tafsirs.find((t) => t.id === tafsirId);
  return entry?.language_name?.toLowerCase() === 'arabic' ? 'rtl' : 'ltr';
}

export function TafsirDialog(props: TafsirDialogProps) {
  const { verse, uiLanguage, selectedTafsirId, initialNote } = props;
  const strings = tableFor(uiLanguage);
  const dialogRef = useRef<HTMLDialogElement>(null);
  const titleId = useId();
  const noteId = useId();
  const [paragraphs, setParagraphs] = useState<string[]>([]);
  const [isLoading, setLoading] = useState(false);
  const [noteText, setNoteText] = useState('');
  const latest = useRef(props);
  latest.current = props;
  const pressedInside = useRef(false);

  const verseKey = verse?.verse_key ?? null;

  // A verse, or its saved note, arriving resets the editor and opens the dialog.
  useEffect(() => {
    const dialog = dialogRef.current;
    if (verse) {
      setNoteText(initialNote);
      if (dialog && !dialog.open) dialog.showModal();
    } else if (dialog?.open) {
      dialog.close();
    }
  }, [verse, initialNote]);

  useEffect(() => {
    if (!verseKey) return;
    let isCurrent = true;
    setLoading(true);
    const load = latest.current.loadTafsirText ?? loadServiceTafsir;
    load(selectedTafsirId, verseKey).then(
      (text) => {
        if (!isCurrent) return;
        setParagraphs(text);
        setLoading(false);
      },
      () => {
        if (!isCurrent) return;
        setParagraphs([fixedEnglish.tafsirOffline]);
        setLoading(false);
      },
    );
    // A later verse or tafsir makes this answer stale.
    return () => {
      isCurrent = false;
    };
  }, [verseKey, selectedTafsirId]);

  const options = useMemo(
    () => props.tafsirs.map((t) => ({ value: String(t.id), label: t.name, sublabel: t.language_name })),
    [props.tafsirs],
  );
  const direction = tafsirDirection(props.tafsirs, selectedTafsirId);

  const close = () => latest.current.onClose();

  return (
    <dialog
      ref={dialogRef}
      class="tafsir-dialog"
      aria-labelledby={titleId}
      onCancel={(event) => {
        // Escape: the shell's verse decides, so the dialog stays in step with it.
        event.preventDefault();
        close();
      }}
      onClose={() => {
        if (latest.current.verse) close();
      }}
      onPointerDown={(event) => {
        pressedInside.current = event.target !== event.currentTarget;
      }}
      onClick={(event) => {
        // A press that began inside (selecting note text, say) and was let go over the
        // backdrop is not a backdrop click: it must not close the dialog and drop the note.
        const startedInside = pressedInside.current;
        pressedInside.current = false;
        if (event.target === event.currentTarget && !startedInside) close();
      }}
    >
      <div class="tafsir-box">
        <header class="tafsir-header">
          <h2 id={titleId} class="tafsir-title">
            {strings.tafsirTitle} · {verseKey ?? ''}
          </h2>
          <button type="button" class="icon-btn" aria-label={strings.close} onClick={close}>
            <Icon name="close" />
          </button>
        </header>

        {verse && (
          <div class="tafsir-body">
            <p class="tafsir-verse" dir="rtl" lang="ar">
              {verse.text_uthmani}
            </p>
            <SleekSelect
              value={String(selectedTafsirId)}
              options={options}
              onChange={(value) => latest.current.onChangeTafsirId(Number(value))}
              ariaLabel={strings.tafsirTitle}
              searchable
              width="100%"
            />
            <div class="tafsir-text" dir={direction} lang={direction === 'rtl' ? 'ar' : 'en'} aria-busy={isLoading}>
              {/* The fixed English texts read left to right inside an Arabic commentary too. */}
              {isLoading ? (
                <p dir="ltr" lang="en">
                  {fixedEnglish.loadingTafsir}
                </p>
              ) : (
                paragraphs.map((paragraph, i) =>
                  paragraph === fixedEnglish.tafsirOffline ? (
                    <p key={i} dir="ltr" lang="en">
                      {paragraph}
                    </p>
                  ) : (
                    <p key={i}>{paragraph}</p>
                  ),
                )
              )}
            </div>
            <div class="tafsir-note">
              <label for={noteId}>{strings.personalNote}</label>
              <textarea
                id={noteId}
                rows={3}
                placeholder={strings.notePlaceholder}
                value={noteText}
                onInput={(event) => setNoteText((event.currentTarget as HTMLTextAreaElement).value)}
              />
            </div>
          </div>
        )}

        <footer class="tafsir-footer">
          <button type="button" class="btn" onClick={close}>
            {strings.close}
          </button>
          {verse && (
            <button
              type="button"
              class="btn btn-primary"
              onClick={() => {
                latest.current.onSaveNote(verse.verse_key, noteText);
                close();
              }}
            >
              {strings.saveNote}
            </button>
          )}
        </footer>
      </div>
    </dialog>
  );
}
