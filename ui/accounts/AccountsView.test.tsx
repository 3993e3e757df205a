// The app always has the compatibility layer loaded (the reader's `memo`), and it changes how
// input props are bound; the view is tested with it.
import 'preact/compat';
import { act, cleanup, fireEvent, render, screen, waitFor } from '@testing-library/preact';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { ar, en } from '../i18n/strings';
import { addProfile, freshDocument, updateActiveProfile } from './accountsDocument';
import { AccountsView, type AccountsViewProps } from './AccountsView';
import { backupText } from './backup';
import { activeProfileOf } from './accountsDocument';
import { applyProgress } from './progress';
import { makeBookmark, toggleBookmark } from './profileEdits';
import type { AccountsDocument } from './types';

const now = new Date(2026, 11, 20, 10);
const surahs = Array.from({ length: 114 }, (_, i) => ({ id: i + 1, name_simple: `Chapter ${i + 1}` }));

afterEach(() => {
  cleanup();
  vi.restoreAllMocks();
  vi.useRealTimers();
});

// The field's own change event, as Enter or leaving the field sends it (the library's `change`
// helper sends an input event where the compatibility layer is loaded).
function commitField(field: HTMLInputElement, value: string): void {
  field.value = value;
  act(() => {
    field.dispatchEvent(new Event('change', { bubbles: true }));
  });
}

function setup(doc: AccountsDocument, overrides: Partial<AccountsViewProps> = {}) {
  const handlers = {
    onSwitchProfile: vi.fn(),
    onCreateProfile: vi.fn(),
    onDeleteProfile: vi.fn(),
    onUpdateGoal: vi.fn(),
    onToggleMemorizedSurah: vi.fn(),
    onJumpToVerse: vi.fn(),
    onImportStore: vi.fn(),
    onToast: vi.fn(),
  };
  render(
    <AccountsView
      uiLanguage="en"
      store={doc}
      activeProfile={activeProfileOf(doc)}
      surahs={surahs}
      now={() => now}
      {...handlers}
      {...overrides}
    />,
  );
  return handlers;
}

function readerDoc() {
  let doc = freshDocument('Default Reader', now);
  doc = updateActiveProfile(doc, (p) => ({
    ...applyProgress({ ...p, dailyGoalAyahs: 20, lastRead: { chapterId: 18, verseNumber: 10, pageNumber: 294 } }, { ayahs: 5 }, now),
    memorizedSurahs: [1, 112],
    memorizedAyahs: ['2:255', '1:1', '1:2'],
  }));
  return doc;
}

describe('AccountsView', () => {
  it("shows statistics, today's goal, the grid and the continue button", () => {
    const handlers = setup(readerDoc());
    expect(screen.getByRole('heading', { name: 'Local Accounts' })).toBeTruthy();
    expect(screen.getByText('2 / 114')).toBeTruthy();
    const verseStat = screen.getByText(en.memorizedAyahs).closest('.accounts-stat');
    expect(verseStat?.querySelector('.accounts-stat-value')?.textContent).toBe('3');
    expect(screen.getByText('25%')).toBeTruthy();
    expect(document.querySelector('.accounts-goal-line')?.textContent).toBe('Today: 5 / 20 verses');
    const cells = screen.getByRole('img', { name: '14-day reading activity' }).children;
    expect(cells).toHaveLength(14);
    expect(cells[13].getAttribute('title')).toBe('2026-12-20: 5 ayahs');
    expect(cells[13].getAttribute('data-level')).toBe('1');
    expect(cells[0].getAttribute('title')).toBe('2026-12-07: 0 ayahs');
    fireEvent.click(screen.getByRole('button', { name: 'Continue reading: Chapter 18 (18:10)' }));
    expect(handlers.onJumpToVerse).toHaveBeenCalledWith(18, 10);
    expect(screen.getByText('No bookmarks yet')).toBeTruthy();
  });

  it('speaks Arabic from the Arabic table', () => {
    setup(readerDoc(), { uiLanguage: 'ar' });
    expect(screen.getByRole('heading', { name: ar.localAccounts })).toBeTruthy();
    expect(screen.getByRole('button', { name: `${ar.continueReading}: Chapter 18 (18:10)` })).toBeTruthy();
    expect(screen.getByPlaceholderText(ar.accountName)).toBeTruthy();
  });

  it('creates an account from a trimmed name and clears the field; a blank name does nothing', () => {
    const handlers = setup(readerDoc());
    const field = screen.getByRole('textbox', { name: en.accountName }) as HTMLInputElement;
    const submit = screen.getByRole('button', { name: en.createAccount });
    fireEvent.input(field, { target: { value: '   ' } });
    fireEvent.click(submit);
    expect(handlers.onCreateProfile).not.toHaveBeenCalled();
    fireEvent.input(field, { target: { value: '  Yusuf ' } });
    fireEvent.click(submit);
    expect(handlers.onCreateProfile).toHaveBeenCalledWith('Yusuf');
    expect(field.value).toBe('');
  });

  it('offers hold-to-remove only when there is more than one profile', () => {
    vi.useFakeTimers();
    const single = setup(readerDoc());
    expect(screen.queryByRole('button', { name: /Hold to remove/ })).toBeNull();
    cleanup();
    const doc = addProfile(readerDoc(), 'Maryam', now);
    const handlers = setup(doc);
    const remove = screen.getByRole('button', { name: 'Hold to remove Maryam' });
    fireEvent.pointerDown(remove, { button: 0 });
    expect(remove.textContent).toBe('Hold');
    act(() => {
      vi.advanceTimersByTime(800);
    });
    expect(handlers.onDeleteProfile).toHaveBeenCalledWith(doc.profiles[1].id);
    fireEvent.click(screen.getByRole('button', { name: 'Default Reader' }));
    expect(handlers.onSwitchProfile).toHaveBeenCalledWith(doc.profiles[0].id);
    expect(single.onDeleteProfile).not.toHaveBeenCalled();
  });

  it('reports the entered goal, 0 for a cleared field', () => {
    const handlers = setup(readerDoc());
    const field = screen.getByRole('spinbutton', { name: `${en.dailyGoal} (${en.verses})` }) as HTMLInputElement;
    commitField(field, '40');
    commitField(field, '');
    expect(handlers.onUpdateGoal.mock.calls).toEqual([[40], [0]]);
  });

  it('keeps what is typed in the goal field through a render before it is committed', () => {
    const doc = readerDoc();
    const onUpdateGoal = vi.fn();
    const view = (store: AccountsDocument) => (
      <AccountsView
        uiLanguage="en"
        store={store}
        activeProfile={activeProfileOf(store)}
        surahs={surahs}
        now={() => now}
        onSwitchProfile={vi.fn()}
        onCreateProfile={vi.fn()}
        onDeleteProfile={vi.fn()}
        onUpdateGoal={onUpdateGoal}
        onToggleMemorizedSurah={vi.fn()}
        onJumpToVerse={vi.fn()}
        onImportStore={vi.fn()}
        onToast={vi.fn()}
      />
    );
    const { rerender } = render(view(doc));
    const field = screen.getByRole('spinbutton', { name: `${en.dailyGoal} (${en.verses})` }) as HTMLInputElement;
    fireEvent.input(field, { target: { value: '3' } });
    // Another change of the profile draws the view again while the user is still typing.
    rerender(view(updateActiveProfile(doc, (p) => ({ ...p, totalTasbihCount: p.totalTasbihCount + 1 }))));
    expect(field.value).toBe('3');
    expect(onUpdateGoal).not.toHaveBeenCalled();
    commitField(field, '33');
    expect(onUpdateGoal.mock.calls).toEqual([[33]]);
  });

  it('lets the goal field be emptied and typed anew before it is committed', () => {
    const handlers = setup(readerDoc());
    const field = screen.getByRole('spinbutton', { name: `${en.dailyGoal} (${en.verses})` }) as HTMLInputElement;
    fireEvent.input(field, { target: { value: '' } });
    expect(field.value).toBe('');
    fireEvent.input(field, { target: { value: '33' } });
    expect(handlers.onUpdateGoal).not.toHaveBeenCalled();
    commitField(field, field.value);
    expect(handlers.onUpdateGoal.mock.calls).toEqual([[33]]);
  });

  it('lists bookmarks that jump to their verse, and toggles memorised surahs', () => {
    const doc = updateActiveProfile(readerDoc(), (p) =>
      toggleBookmark(p, makeBookmark({ verse: { verse_key: '2:255', verse_number: 255, text_uthmani: 'ب' }, chapter: surahs[1] }, now)),
    );
    const handlers = setup(doc);
    fireEvent.click(screen.getByRole('button', { name: /Chapter 2 · 2:255/ }));
    expect(handlers.onJumpToVerse).toHaveBeenCalledWith(2, 255);
    const box = screen.getByRole('checkbox', { name: '112. Chapter 112' }) as HTMLInputElement;
    expect(box.checked).toBe(true);
    fireEvent.click(screen.getByRole('checkbox', { name: '3. Chapter 3' }));
    expect(handlers.onToggleMemorizedSurah).toHaveBeenCalledWith(3);
  });

  it('exports the whole document as a dated JSON file', async () => {
    const doc = readerDoc();
    const blobs: Blob[] = [];
    vi.spyOn(URL, 'createObjectURL').mockImplementation((b) => {
      blobs.push(b as Blob);
      return 'blob:backup';
    });
    let downloaded = '';
    vi.spyOn(HTMLAnchorElement.prototype, 'click').mockImplementation(function (this: HTMLAnchorElement) {
      downloaded = this.download;
    });
    const handlers = setup(doc);
    fireEvent.click(screen.getByRole('button', { name: en.exportBackup }));
    expect(downloaded).toBe('miraq-backup-2026-12-20.json');
    expect(blobs[0].type).toBe('application/json');
    expect(await blobs[0].text()).toBe(backupText(doc));
    expect(handlers.onToast).toHaveBeenCalledWith('Backup exported');
  });

  it.each([
    { case: 'a valid backup', content: () => backupText(addProfile(readerDoc(), 'Other', now)), restored: true },
    { case: 'an empty profile list', content: () => '{"activeProfileId":"a","profiles":[]}', restored: false },
    { case: 'a file that is not JSON', content: () => 'hello', restored: false },
  ])('imports $case', async ({ content, restored }) => {
    const handlers = setup(readerDoc());
    const input = document.querySelector('input[type="file"]') as HTMLInputElement;
    expect(input.accept).toBe('application/json');
    const file = new File([content()], 'backup.json', { type: 'application/json' });
    Object.defineProperty(input, 'files', { value: [file], configurable: true });
    fireEvent.change(input);
    await waitFor(() => expect(handlers.onToast).toHaveBeenCalled());
    expect(handlers.onToast).toHaveBeenCalledWith(restored ? 'Backup restored' : 'Unable to read backup file');
    expect(handlers.onImportStore).toHaveBeenCalledTimes(restored ? 1 : 0);
    if (restored)
      expect(handlers.onImportStore.mock.calls[0][0].profiles.map((p: { name: string }) => p.name)).toEqual(['Default Reader', 'Other']);
  });
});
