import { act, cleanup, fireEvent, render, screen, within } from '@testing-library/preact';
import { useState } from 'preact/hooks';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { defaultSettings, type SettingsRecord } from '../appearance/settings';
import type { TranslationResource } from '../content/types';
import { fixtureChapters } from '../search/chapterFixture.testutil';
import type { OfflineSurahMeta } from '../storage/types';
import { SettingsDialog, type SettingsDialogProps } from './SettingsDialog';

// 45 entries, so that the list's limit of 40 leaves some out.
const catalog: TranslationResource[] = Array.from({ length: 45 }, (_, i) => ({
  id: 1000 + i,
  name: `Rendering ${i + 1}`,
  author_name: i === 40 ? 'Zubair Quill' : `Author ${i + 1}`,
  language_name: i % 2 ? 'english' : 'urdu',
}));

const reciters = [
  { id: 7, name: 'Amir Salem', style: { name: 'Murattal' } },
  { id: 3, name: 'Bilal Haddad', style: { name: 'Mujawwad' } },
];

const meta = (chapterId: number): OfflineSurahMeta => ({
  key: `7_${chapterId}`,
  reciterId: 7,
  reciterName: 'Amir Salem',
  chapterId,
  surahName: fixtureChapters[chapterId - 1].name_simple,
  surahArabic: fixtureChapters[chapterId - 1].name_arabic,
  versesCount: fixtureChapters[chapterId - 1].verses_count,
  audioSizeBytes: 1000,
  downloadedAt: '1700000000',
});

function baseProps(overrides: Partial<SettingsDialogProps> = {}): SettingsDialogProps {
  return {
    open: true,
    settings: defaultSettings(),
    translationsCatalog: catalog,
    surahs: fixtureChapters,
    reciters,
    currentChapterId: 18,
    offlineItems: [],
    offlineTextCount: 114,
    isDownloadingOffline: false,
    offlineProgress: null,
    onUpdate: vi.fn(),
    onDownloadOfflineSelection: vi.fn(),
    onClearOfflineAudio: vi.fn(),
    onClose: vi.fn(),
    ...overrides,
  };
}

/** The dialog inside a holder that merges updates, as the shell does. */
function LiveDialog(props: Partial<SettingsDialogProps> & { updates?: Partial<SettingsRecord>[] }) {
  const [settings, setSettings] = useState(defaultSettings());
  const [open, setOpen] = useState(true);
  return (
    <>
      <button type="button" onClick={() => setOpen(true)}>
        reopen
      </button>
      <SettingsDialog
        {...baseProps(props)}
        open={open}
        settings={settings}
        onUpdate={(patch) => {
          props.updates?.push(patch);
          setSettings((s) => ({ ...s, ...patch }));
        }}
        onClose={() => setOpen(false)}
      />
    </>
  );
}

const tab = (name: string) => fireEvent.click(screen.getByRole('button', { name }));
const dialog = () => document.querySelector('dialog.settings-dialog') as HTMLDialogElement;
const pressedTab = () => dialog().querySelector('.settings-tab[aria-pressed="true"]')?.textContent;

afterEach(() => {
  cleanup();
  vi.useRealTimers();
});

describe('SettingsDialog frame', () => {
  it('opens on Appearance, and returns to the last tab after closing and reopening', () => {
    render(<LiveDialog />);
    expect(pressedTab()).toBe('Appearance');
    tab('Translations');
    fireEvent.click(within(dialog()).getAllByRole('button', { name: 'Close' }).at(-1)!);
    expect(dialog().open).toBe(false);
    fireEvent.click(screen.getByRole('button', { name: 'reopen', hidden: true }));
    expect(dialog().open).toBe(true);
    expect(pressedTab()).toBe('Translations');
    expect(screen.getByRole('searchbox')).toBeTruthy();
  });

  it('Escape, a click outside the box and both close buttons report closing', () => {
    const props = baseProps();
    render(<SettingsDialog {...props} />);
    fireEvent(dialog(), new Event('cancel', { cancelable: true }));
    fireEvent.click(dialog());
    for (const button of screen.getAllByRole('button', { name: 'Close' })) fireEvent.click(button);
    expect(props.onClose).toHaveBeenCalledTimes(4);
  });

  it('choosing Arabic flips the dialog to right to left at once and relabels the tabs', () => {
    const updates: Partial<SettingsRecord>[] = [];
    render(<LiveDialog updates={updates} />);
    expect(dialog().getAttribute('dir')).toBe('ltr');
    fireEvent.click(screen.getByRole('button', { name: 'العربية (RTL)' }));
    expect(updates).toEqual([{ uiLanguage: 'ar' }]);
    expect(dialog().getAttribute('dir')).toBe('rtl');
    const labels = [...dialog().querySelectorAll('.settings-tab')].map((b) => b.textContent);
    expect(labels).not.toContain('Appearance');
    expect(screen.getByRole('button', { name: 'English (LTR)' })).toBeTruthy();
    expect(screen.getByRole('button', { name: 'العربية (RTL)' }).getAttribute('aria-pressed')).toBe('true');
  });
});

describe('SettingsDialog appearance and script', () => {
  it.each([
    { button: 'Dark', patch: { colorScheme: 'dark' } },
    { button: 'System', patch: { colorScheme: 'light dark' } },
    { button: 'OLED Night', patch: { palette: 'oled' } },
    { button: 'Obsidian', patch: { accent: 'slate' } },
  ])('$button sends $patch', ({ button, patch }) => {
    const props = baseProps();
    render(<SettingsDialog {...props} />);
    fireEvent.click(screen.getByRole('button', { name: button }));
    expect(props.onUpdate).toHaveBeenCalledWith(patch);
  });

  it('marks the current value of each group as pressed', () => {
    render(<SettingsDialog {...baseProps()} />);
    const pressed = [...dialog().querySelectorAll('.settings-panel [aria-pressed="true"]')].map((b) => b.textContent);
    expect(pressed).toEqual(['System', 'Alabaster', 'Emerald', 'English (LTR)']);
  });

  it('labels the sliders with their values at the defaults', () => {
    render(<SettingsDialog {...baseProps()} />);
    tab('Arabic & Script');
    const labels = [...dialog().querySelectorAll('.settings-value')].map((l) => l.textContent);
    expect(labels).toEqual(['Arabic size: 2.05rem', 'Line height: 2.2', 'Translation size: 1.00rem']);
  });

  it('moving a slider updates its setting as a number, continuously, and the label follows', () => {
    const updates: Partial<SettingsRecord>[] = [];
    render(<LiveDialog updates={updates} />);
    tab('Arabic & Script');
    const slider = screen.getByRole('slider', { name: 'Line height' }) as HTMLInputElement;
    fireEvent.input(slider, { target: { value: '2.5' } });
    fireEvent.input(slider, { target: { value: '2.6' } });
    expect(updates).toEqual([{ arabicLineHeight: 2.5 }, { arabicLineHeight: 2.6 }]);
    expect(dialog().querySelectorAll('.settings-value')[1].textContent).toBe('Line height: 2.6');
  });

  it('the four switches in order, each flipping its own field', () => {
    const props = baseProps();
    render(<SettingsDialog {...props} />);
    tab('Arabic & Script');
    const switches = screen.getAllByRole('switch');
    expect(switches.map((s) => s.getAttribute('aria-label'))).toEqual([
      'Show verse translations',
      'Show word-by-word meanings',
      'Show word transliteration',
      'Follow active verse during audio',
    ]);
    switches.forEach((s) => fireEvent.click(s));
    expect(vi.mocked(props.onUpdate).mock.calls.map(([p]) => p)).toEqual([
      { showTranslations: false },
      { showWordByWord: true },
      { showTransliteration: false },
      { autoScroll: false },
    ]);
  });

  it('the script and font selects set their fields', () => {
    const props = baseProps();
    render(<SettingsDialog {...props} />);
    tab('Arabic & Script');
    fireEvent.click(screen.getByRole('combobox', { name: 'Script' }));
    fireEvent.click(screen.getByRole('option', { name: 'IndoPak' }));
    fireEvent.click(screen.getByRole('combobox', { name: 'Arabic font' }));
    fireEvent.click(screen.getByRole('option', { name: 'Noto Naskh Arabic' }));
    expect(vi.mocked(props.onUpdate).mock.calls.map(([p]) => p)).toEqual([{ arabicScript: 'indopak' }, { arabicFont: 'naskh' }]);
  });
});

describe('SettingsDialog translations', () => {
  const rows = () => [...dialog().querySelectorAll('.settings-translation')].map((r) => r.textContent);

  it('the 41st entry is reachable only by filtering', () => {
    render(<SettingsDialog {...baseProps()} />);
    tab('Translations');
    expect(rows()).toHaveLength(40);
    expect(rows().at(-1)).toBe('Rendering 40 · Author 40 (english)');
    expect(rows().some((r) => r?.includes('Zubair'))).toBe(false);
    fireEvent.input(screen.getByRole('searchbox'), { target: { value: '  zubair ' } });
    expect(rows()).toEqual(['Rendering 41 · Zubair Quill (urdu)']);
    fireEvent.input(screen.getByRole('searchbox'), { target: { value: 'URDU' } });
    expect(rows()).toHaveLength(23);
  });

  it('ticking appends in the order of choice; unticking the only one leaves none', () => {
    const updates: Partial<SettingsRecord>[] = [];
    render(<LiveDialog updates={updates} />);
    tab('Translations');
    const box = (name: string) => screen.getByRole('checkbox', { name: new RegExp(`^${name} ·`) });
    fireEvent.click(box('Rendering 3'));
    fireEvent.click(box('Rendering 1'));
    expect(updates.at(-1)).toEqual({ selectedTranslationIds: [85, 1002, 1000] });
    fireEvent.click(box('Rendering 3'));
    expect(updates.at(-1)).toEqual({ selectedTranslationIds: [85, 1000] });
    expect((box('Rendering 1') as HTMLInputElement).checked).toBe(true);
  });

  it('unticking the only selected translation saves an empty list', () => {
    const props = baseProps({ settings: { ...defaultSettings(), selectedTranslationIds: [1001] } });
    render(<SettingsDialog {...props} />);
    tab('Translations');
    fireEvent.click(screen.getByRole('checkbox', { name: /^Rendering 2 ·/ }));
    expect(props.onUpdate).toHaveBeenCalledWith({ selectedTranslationIds: [] });
  });
});

describe('SettingsDialog offline tab', () => {
  const downloadButton = () => dialog().querySelector('.settings-download') as HTMLButtonElement;
  const fill = () => (dialog().querySelector('.settings-download-fill') as HTMLElement).style.transform;

  it('shows the tiles, starts on the current chapter and the selected reciter, and hands over the choice', () => {
    const props = baseProps({ offlineItems: [meta(1), meta(2)] });
    render(<SettingsDialog {...props} />);
    tab('Offline');
    const tiles = [...dialog().querySelectorAll('.settings-tile')].map((t) => t.textContent);
    expect(tiles).toEqual(['114/114Reading (Text) · Pre-installed', '2Saved audio']);
    const scope = screen.getByRole('group', { name: 'Scope' });
    expect(within(scope).getByRole('button', { name: 'Specific Surah' }).getAttribute('aria-pressed')).toBe('true');
    expect(dialog().querySelector('.sleek-select-value')?.textContent).toBe(`18. ${fixtureChapters[17].name_simple}`);
    expect(downloadButton().textContent).toBe('Download for offline (Audio)');
    expect(fill()).toBe('scaleX(0)');
    fireEvent.click(downloadButton());
    expect(props.onDownloadOfflineSelection).toHaveBeenCalledWith({
      kind: 'audio',
      scope: 'surah',
      chapterId: 18,
      juzNumber: 30,
      reciterId: 7,
    });
  });

  it('the chapter follows the current one and the reciter the selected one; juz starts at 30', () => {
    const props = baseProps();
    const view = render(<SettingsDialog {...props} />);
    tab('Offline');
    view.rerender(<SettingsDialog {...props} currentChapterId={36} settings={{ ...props.settings, selectedReciterId: 3 }} />);
    const values = () => [...dialog().querySelectorAll('.sleek-select-value')].map((v) => v.textContent);
    expect(values()).toEqual([`36. ${fixtureChapters[35].name_simple}`, 'Bilal Haddad']);
    tab('Specific Juz');
    expect(values()).toEqual(['Juz 30', 'Bilal Haddad']);
    fireEvent.click(screen.getByRole('combobox', { name: 'Specific Juz' }));
    fireEvent.click(screen.getByRole('option', { name: 'Juz 29' }));
    tab('Appearance');
    tab('Offline');
    fireEvent.click(downloadButton());
    expect(props.onDownloadOfflineSelection).toHaveBeenCalledWith({
      kind: 'audio',
      scope: 'juz',
      chapterId: 36,
      juzNumber: 29,
      reciterId: 3,
    });
  });

  it('while a download runs the button is disabled, fills in proportion and names the chapter', () => {
    render(
      <SettingsDialog {...baseProps({ isDownloadingOffline: true, offlineProgress: { current: 9, total: 36, label: 'At-Takwir' } })} />,
    );
    tab('Offline');
    expect(downloadButton().disabled).toBe(true);
    expect(downloadButton().textContent).toBe('Saving... 9/36 (At-Takwir)');
    expect(fill()).toBe('scaleX(0.25)');
  });

  it('a single save shows the idle text, disabled', () => {
    render(<SettingsDialog {...baseProps({ isDownloadingOffline: true })} />);
    tab('Offline');
    expect(downloadButton().disabled).toBe(true);
    expect(downloadButton().textContent).toBe('Download for offline (Audio)');
  });

  it('the clear button shows only with saved surahs and clears only after 900 ms of holding', () => {
    vi.useFakeTimers();
    const props = baseProps();
    const view = render(<SettingsDialog {...props} />);
    tab('Offline');
    expect(screen.queryByRole('button', { name: 'Hold to clear saved audio' })).toBeNull();
    view.rerender(<SettingsDialog {...props} offlineItems={[meta(1)]} />);
    const clear = screen.getByRole('button', { name: 'Hold to clear saved audio' });
    fireEvent.pointerDown(clear, { button: 0 });
    act(() => {
      vi.advanceTimersByTime(899);
    });
    fireEvent.pointerUp(clear);
    act(() => {
      vi.advanceTimersByTime(2000);
    });
    expect(props.onClearOfflineAudio).not.toHaveBeenCalled();
    fireEvent.pointerDown(clear, { button: 0 });
    act(() => {
      vi.advanceTimersByTime(900);
    });
    expect(props.onClearOfflineAudio).toHaveBeenCalledTimes(1);
  });
});
