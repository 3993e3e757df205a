// Any document the backup importer accepts, found in storage at start-up or restored through the
// account view, opens every view without a fault, and the app starts again from what it saved.
import 'fake-indexeddb/auto';
import { act, cleanup, render, screen, waitFor, within } from '@testing-library/preact';
import fc from 'fast-check';
import { afterEach, describe, expect, it } from 'vitest';
import { parseBackup } from '../accounts/backup';
import { hasBuiltInData, withContentService } from '../content/testing/clientHarness';
import { AppShell } from './AppShell';
import { RecoveryBoundary } from './RecoveryBoundary';
import { freshStores, shellWorld } from './testing/shellWorld';
import { en } from '../i18n/strings';
import { profileFieldNames } from '../accounts/testing/damagedFields';

afterEach(cleanup);

const settingsFields = [
  'uiLanguage',
  'readerMode',
  'selectedTranslationIds',
  'selectedReciterId',
  'arabicFontSize',
  'ambientVolume',
  'showTranslations',
  'palette',
];
const anyField = fc.jsonValue({ maxDepth: 2 });
// Values of the right outer shape with anything inside, as an old or damaged backup has them.
const nested = fc.oneof(
  anyField,
  fc.array(
    fc.oneof(anyField, fc.dictionary(fc.constantFrom('verseKey', 'chapterId', 'verseNumber', 'text', 'id', 'kind', 'enabled'), anyField)),
  ),
  fc.dictionary(fc.constantFrom(...settingsFields, '1:1', '2026-12-20', 'chapterId', 'verseNumber', 'offsets', 'latitude'), anyField),
);
const profile = fc.dictionary(fc.constantFrom(...profileFieldNames), nested, { maxKeys: 10 });
const acceptedText = fc
  .record({
    activeProfileId: fc.string({ minLength: 1, maxLength: 4 }),
    profiles: fc.array(fc.oneof(profile, anyField), { minLength: 1, maxLength: 3 }),
  })
  .map((doc) => JSON.stringify(doc))
  .filter((text) => parseBackup(text) !== null);

const views = ['Quran', 'Listening', 'Adhkar & Tasbih', 'Prayer & Azan', 'Account', 'Home'];

describe.skipIf(!hasBuiltInData)('documents the importer accepts', () => {
  const service = withContentService();

  async function openEveryView(): Promise<void> {
    const world = shellWorld(service.fake, service.app);
    const { unmount } = render(<AppShell services={world.services} />);
    const nav = await screen.findByRole('navigation', { name: 'Workspace navigation' });
    for (const name of views) {
      act(() => within(nav).getByRole('button', { name }).click());
      await waitFor(() => expect(document.querySelector('.shell-column')?.childElementCount).toBeGreaterThan(0));
      expect(document.querySelector('.shell-recovery')?.textContent ?? null).toBeNull();
    }
    unmount();
  }

  it('open every view, and again after a restart', async () => {
    await fc.assert(
      fc.asyncProperty(acceptedText, async (text) => {
        freshStores();
        localStorage.setItem('miraq:accounts_v1', text);
        await openEveryView();
        const saved = localStorage.getItem('miraq:accounts_v1');
        expect(parseBackup(saved ?? '')).not.toBeNull();
        await openEveryView();
      }),
      { numRuns: 25 },
    );
  }, 280_000);
});

describe('the recovery panel', () => {
  function Broken({ fail }: { fail: boolean }) {
    if (fail) throw new Error('bookmarks[0] is null');
    return <p>drawn</p>;
  }

  it('replaces a view that fails to draw, once, and tries again when the view changes', () => {
    let homes = 0;
    let exports = 0;
    const panel = (fail: boolean, resetKey: string) => (
      <RecoveryBoundary strings={en} resetKey={resetKey} onExport={() => exports++} onGoHome={() => homes++}>
        <Broken fail={fail} />
      </RecoveryBoundary>
    );
    const { rerender } = render(panel(true, 'quran:1'));
    const alert = screen.getByRole('alert');
    expect(alert.textContent).toContain(en.recoveryTitle);
    expect(alert.textContent).toContain('bookmarks[0] is null');
    act(() => screen.getByRole('button', { name: en.recoveryExport }).click());
    act(() => screen.getByRole('button', { name: en.recoveryHome }).click());
    expect([exports, homes]).toEqual([1, 1]);
    // Same view: still the panel, drawn once, no retry loop.
    rerender(panel(false, 'quran:1'));
    expect(screen.queryByText('drawn')).toBeNull();
    rerender(panel(false, 'home:1'));
    expect(screen.getByText('drawn')).toBeTruthy();
  });
});
