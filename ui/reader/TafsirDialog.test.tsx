import { act, cleanup, fireEvent, render, screen, within } from '@testing-library/preact';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { createProfile } from '../accounts/profile';
import { updateNote } from '../accounts/profileEdits';
import type { TafsirResource } from '../content/types';
import { ReaderView } from './ReaderView';
import { TafsirDialog, type TafsirDialogProps } from './TafsirDialog';
import { builtInVerses, readerProps } from './testing/readerProps';

afterEach(cleanup);

const tafsirs: TafsirResource[] = [
  { id: 169, name: 'Ibn Kathir (Abridged)', language_name: 'english' },
  { id: 16, name: 'Tafsir Muyassar', language_name: 'Arabic' },
];

function deferred<T>() {
  let resolve!: (value: T) => void;
  let reject!: (reason: unknown) => void;
  const promise = new Promise<T>((res, rej) => {
    resolve = res;
    reject = rej;
  });
  return { promise, resolve, reject };
}

/** Answers held per "tafsirId:verseKey" until the test settles them. */
function heldTafsir() {
  const held = new Map<string, ReturnType<typeof deferred<string[]>>>();
  const load = vi.fn((tafsirId: number, verseKey: string) => {
    const d = deferred<string[]>();
    held.set(`${tafsirId}:${verseKey}`, d);
    return d.promise;
  });
  return { load, held };
}

function dialogProps(overrides: Partial<TafsirDialogProps> = {}): TafsirDialogProps {
  return {
    uiLanguage: 'en',
    verse: null,
    tafsirs,
    selectedTafsirId: 169,
    initialNote: '',
    onChangeTafsirId: vi.fn(),
    onSaveNote: vi.fn(),
    onClose: vi.fn(),
    loadTafsirText: vi.fn(() => Promise.resolve(['First paragraph.', 'Second paragraph.'])),
    ...overrides,
  };
}

const dialog = () => document.querySelector('dialog.tafsir-dialog') as HTMLDialogElement;
const tafsirText = () => document.querySelector('.tafsir-text') as HTMLElement;
const noteBox = () => screen.getByLabelText('Personal note') as HTMLTextAreaElement;

describe('TafsirDialog', () => {
  const v255 = () => builtInVerses(2)[254];
  const v256 = () => builtInVerses(2)[255];

  it('opens for a verse with its title, text and tafsir paragraphs, and closes when the verse goes', async () => {
    const props = dialogProps();
    const { rerender } = render(<TafsirDialog {...props} />);
    expect(dialog().open).toBe(false);
    rerender(<TafsirDialog {...props} verse={v255()} />);
    expect(dialog().open).toBe(true);
    expect(screen.getByRole('heading').textContent).toBe('Tafsir & Reflection · 2:255');
    expect(document.querySelector('.tafsir-verse')!.textContent).toBe(v255().text_uthmani);
    expect(tafsirText().textContent).toBe('Loading tafsir...');
    await act(async () => Promise.resolve());
    expect([...tafsirText().querySelectorAll('p')].map((p) => p.textContent)).toEqual(['First paragraph.', 'Second paragraph.']);
    expect(props.loadTafsirText).toHaveBeenCalledWith(169, '2:255');
    rerender(<TafsirDialog {...props} verse={null} />);
    expect(dialog().open).toBe(false);
  });

  it('drops an answer that arrives after the verse changed', async () => {
    const { load, held } = heldTafsir();
    const props = dialogProps({ loadTafsirText: load });
    const { rerender } = render(<TafsirDialog {...props} verse={v255()} />);
    rerender(<TafsirDialog {...props} verse={v256()} />);
    await act(async () => held.get('169:2:256')!.resolve(['About 2:256.']));
    await act(async () => held.get('169:2:255')!.resolve(['About 2:255.']));
    expect(tafsirText().textContent).toBe('About 2:256.');
  });

  it('turns the commentary right to left for an Arabic tafsir while open, keeping the edited note', async () => {
    const props = dialogProps({ verse: v255(), initialNote: 'saved' });
    const { rerender } = render(<TafsirDialog {...props} />);
    await act(async () => Promise.resolve());
    expect(tafsirText().getAttribute('dir')).toBe('ltr');
    expect(noteBox().value).toBe('saved');
    fireEvent.input(noteBox(), { target: { value: 'edited reflection' } });

    rerender(<TafsirDialog {...props} selectedTafsirId={16} />);
    await act(async () => Promise.resolve());
    expect(tafsirText().getAttribute('dir')).toBe('rtl');
    expect(props.loadTafsirText).toHaveBeenLastCalledWith(16, '2:255');
    expect(noteBox().value).toBe('edited reflection');

    // An id missing from the catalogue reads left to right.
    rerender(<TafsirDialog {...props} selectedTafsirId={999} />);
    expect(tafsirText().getAttribute('dir')).toBe('ltr');
    // A new saved note resets the editor.
    rerender(<TafsirDialog {...props} selectedTafsirId={999} initialNote="saved elsewhere" />);
    expect(noteBox().value).toBe('saved elsewhere');
  });

  it('shows the offline text when the tafsir cannot be loaded, and the note can still be saved', async () => {
    // An Arabic tafsir chosen: the English message still reads left to right.
    const props = dialogProps({ verse: v255(), selectedTafsirId: 16, loadTafsirText: () => Promise.reject(new Error('offline')) });
    render(<TafsirDialog {...props} />);
    expect(tafsirText().querySelector('p')!.getAttribute('dir')).toBe('ltr');
    await act(async () => Promise.resolve());
    expect(tafsirText().textContent).toBe('Tafsir could not be loaded while offline.');
    expect(tafsirText().querySelector('p')!.getAttribute('dir')).toBe('ltr');
    fireEvent.input(noteBox(), { target: { value: '  kept as typed ' } });
    fireEvent.click(screen.getByRole('button', { name: 'Save note' }));
    expect(vi.mocked(props.onSaveNote).mock.calls).toEqual([['2:255', '  kept as typed ']]);
    expect(props.onClose).toHaveBeenCalled();
  });

  it('reports every way of closing, and Escape leaves the dialog to the shell', () => {
    const props = dialogProps({ verse: v255() });
    render(<TafsirDialog {...props} />);
    const cancel = new Event('cancel', { cancelable: true });
    dialog().dispatchEvent(cancel);
    expect(cancel.defaultPrevented).toBe(true);
    fireEvent.click(dialog());
    const header = document.querySelector('.tafsir-header') as HTMLElement;
    fireEvent.click(within(header).getByRole('button', { name: 'Close' }));
    const footer = document.querySelector('.tafsir-footer') as HTMLElement;
    fireEvent.click(within(footer).getByRole('button', { name: 'Close' }));
    expect(props.onClose).toHaveBeenCalledTimes(4);
    expect(props.onSaveNote).not.toHaveBeenCalled();
  });

  it('stays open when a press inside (selecting note text) is let go over the backdrop', () => {
    const props = dialogProps({ verse: v255() });
    render(<TafsirDialog {...props} />);
    fireEvent.input(noteBox(), { target: { value: 'half a reflection' } });
    // The click of a drag lands on the nearest common ancestor: the dialog itself.
    fireEvent.pointerDown(noteBox());
    fireEvent.click(dialog());
    expect(props.onClose).not.toHaveBeenCalled();
    expect(noteBox().value).toBe('half a reflection');
    fireEvent.pointerDown(dialog());
    fireEvent.click(dialog());
    expect(props.onClose).toHaveBeenCalledTimes(1);
  });

  it('lists the catalogue in the select and reports the chosen id as a number', () => {
    const props = dialogProps({ verse: v255() });
    render(<TafsirDialog {...props} />);
    fireEvent.click(screen.getByRole('combobox', { name: 'Tafsir & Reflection' }));
    fireEvent.click(screen.getByRole('option', { name: /Tafsir Muyassar/ }));
    expect(vi.mocked(props.onChangeTafsirId).mock.calls).toEqual([[16]]);
  });

  it('saving a note of only spaces removes the note, and the reader no longer marks the verse', () => {
    let profile = updateNote(createProfile('Reader', 0), '1:1', 'an old reflection');
    const verse = builtInVerses(1)[0];
    const reader = () => readerProps(1, { notes: profile.notes });
    const { rerender } = render(<ReaderView {...reader()} />);
    const tafsirAction = () => screen.getAllByRole('button', { name: /^Tafsir & note / })[0];
    expect(tafsirAction().getAttribute('aria-pressed')).toBe('true');

    const props = dialogProps({
      verse,
      initialNote: profile.notes['1:1']?.text ?? '',
      onSaveNote: (verseKey, text) => {
        profile = updateNote(profile, verseKey, text);
      },
    });
    const dialogView = render(<TafsirDialog {...props} />);
    fireEvent.input(noteBox(), { target: { value: '   ' } });
    fireEvent.click(screen.getByRole('button', { name: 'Save note' }));
    dialogView.unmount();
    expect(profile.notes['1:1']).toBeUndefined();
    rerender(<ReaderView {...reader()} />);
    expect(tafsirAction().getAttribute('aria-pressed')).toBe('false');
  });
});
