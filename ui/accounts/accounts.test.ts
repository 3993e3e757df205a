import { afterEach, describe, expect, it } from 'vitest';
import { defaultSettings } from '../appearance/settings';
import { defaultPrayerConfig, defaultReminders } from '../prayer/types';
import { installFakeBridge } from '../storage/testing/fakeBridge';
import { activeProfileOf, addProfile, deleteProfile, freshDocument, switchProfile, updateActiveProfile } from './accountsDocument';
import { loadAccounts } from './accountsStore';
import { backupFileName, backupText, parseBackup } from './backup';
import { createProfile, profileColors } from './profile';
import { makeBookmark, toggleBookmark, toggleMemorizedAyah, toggleMemorizedSurah, updateNote, withDailyGoal } from './profileEdits';

const now = new Date(2026, 11, 20, 10, 30);

afterEach(() => {
  delete window.miraqNative;
  localStorage.clear();
});

describe('profiles', () => {
  it('start with every initial value', () => {
    const p = createProfile('  Amina  ', 0, now);
    expect(p.id).toMatch(new RegExp(`^prof-${now.getTime()}-[0-9a-z]{5}$`));
    expect(p).toMatchObject({
      name: 'Amina',
      avatarColor: profileColors[0],
      createdAt: now.toISOString(),
      lastRead: { chapterId: 1, verseNumber: 1, pageNumber: 1 },
      dailyGoalAyahs: 20,
      dailyGoalMinutes: 15,
      streakDays: 1,
      lastActiveDate: '2026-12-20',
      totalAyahsRead: 0,
      memorizedSurahs: [],
      bookmarks: [],
      notes: {},
      activityLog: { '2026-12-20': { date: '2026-12-20', ayahsRead: 0, minutesListened: 0, adhkarCompleted: 0 } },
    });
    expect(p.settings).toEqual(defaultSettings());
    expect(p.prayerConfig).toEqual(defaultPrayerConfig);
    expect(p.reminders).toEqual(defaultReminders);
    expect(createProfile('   ', 0, now).name).toBe('Reader');
  });

  it('take colours in turn, the fifth one the first colour again', () => {
    let doc = freshDocument('Default Reader', now);
    for (const name of ['b', 'c', 'd', 'e']) doc = addProfile(doc, name, now);
    expect(doc.profiles.map((p) => profileColors.indexOf(p.avatarColor))).toEqual([0, 1, 2, 3, 0]);
    expect(activeProfileOf(doc).name).toBe('e');
  });
});

describe('the accounts document', () => {
  it('falls back to the first profile when the active id matches none', () => {
    const doc = addProfile(freshDocument('a', now), 'b', now);
    expect(activeProfileOf(switchProfile(doc, 'nobody')).name).toBe('a');
  });

  it('never deletes the last profile, and activates the first remaining when the active one goes', () => {
    const one = freshDocument('a', now);
    expect(deleteProfile(one, one.profiles[0].id)).toBe(one);
    const three = addProfile(addProfile(one, 'b', now), 'c', now);
    const afterActive = deleteProfile(three, activeProfileOf(three).id);
    expect(afterActive.profiles.map((p) => p.name)).toEqual(['a', 'b']);
    expect(activeProfileOf(afterActive).name).toBe('a');
    const b = three.profiles[1].id;
    expect(activeProfileOf(deleteProfile(three, b)).name).toBe('c');
  });

  it('updates only the active profile', () => {
    const doc = addProfile(freshDocument('a', now), 'b', now);
    const next = updateActiveProfile(doc, (p) => withDailyGoal(p, 40));
    expect(next.profiles.map((p) => p.dailyGoalAyahs)).toEqual([20, 40]);
  });
});

describe('profile edits', () => {
  const verse = (n: number) => ({ verse_key: `2:${n}`, verse_number: n, text_uthmani: 'ب'.repeat(80) });

  it('toggles bookmarks: a new one goes first, a bookmarked verse is removed', () => {
    let p = createProfile('a', 0, now);
    p = toggleBookmark(p, makeBookmark({ verse: verse(1), chapter: { id: 2, name_simple: 'Chapter Two' } }, now));
    p = toggleBookmark(p, makeBookmark({ verse: verse(2) }, now));
    expect(p.bookmarks.map((b) => [b.verseKey, b.surahName])).toEqual([
      ['2:2', 'Surah 2'],
      ['2:1', 'Chapter Two'],
    ]);
    expect(p.bookmarks[0].arabicSnippet).toHaveLength(64);
    p = toggleBookmark(p, makeBookmark({ verse: verse(1) }, now));
    expect(p.bookmarks.map((b) => b.verseKey)).toEqual(['2:2']);
  });

  it('sets a trimmed note and removes it for a text of only spaces', () => {
    let p = updateNote(createProfile('a', 0, now), '2:255', '  reflect  ', now);
    expect(p.notes['2:255']).toEqual({ verseKey: '2:255', text: 'reflect', updatedAt: now.toISOString() });
    p = updateNote(p, '2:255', '   ', now);
    expect(p.notes).toEqual({});
  });

  it.each([
    [0, 1],
    ['', 1],
    [-4, 1],
    [35, 35],
    ['12', 12],
  ])('daily goal %j becomes %i', (entered, goal) => {
    const p = withDailyGoal(createProfile('a', 0, now), entered);
    expect([p.dailyGoalAyahs, p.dailyGoalMinutes]).toEqual([goal, 15]);
  });

  it('toggles memorised surahs in marking order', () => {
    let p = createProfile('a', 0, now);
    for (const id of [36, 1, 67, 1]) p = toggleMemorizedSurah(p, id);
    expect(p.memorizedSurahs).toEqual([36, 67]);
  });

  it('toggles memorized verses in marking order, beside the surahs', () => {
    let p = createProfile('a', 0, now);
    expect(p.memorizedAyahs).toEqual([]);
    for (const key of ['2:255', '1:1', '2:255', '112:1']) p = toggleMemorizedAyah(p, key);
    expect(p.memorizedAyahs).toEqual(['1:1', '112:1']);
    expect(p.memorizedSurahs).toEqual([]);
  });
});

describe('memorized verses and memorization settings in stored documents', () => {
  const stored = (profile: Record<string, unknown>) => JSON.stringify({ activeProfileId: 'p1', profiles: [{ id: 'p1', ...profile }] });

  it('complete a document written before them from the defaults', () => {
    const doc = parseBackup(stored({ name: 'Old', memorizedSurahs: [1], settings: { uiLanguage: 'ar' } }), now)!;
    const [old] = doc.profiles;
    expect(old.memorizedAyahs).toEqual([]);
    expect(old.memorizedSurahs).toEqual([1]);
    expect(old.settings).toMatchObject({ memorize: false, memorizeHints: false, uiLanguage: 'ar' });
  });

  it.each([
    ['keys kept in order, each once', ['2:255', '1:1', '2:255'], ['2:255', '1:1']],
    ['keys of no chapter or no verse dropped', ['0:1', '115:1', '2:0', '2:255'], ['2:255']],
    ['other values dropped', [7, null, '2-255', { k: '1:1' }, '36:1'], ['36:1']],
    ['a list that is no list', '2:255', []],
  ])('repair the verse list: %s', (_name, memorizedAyahs, expected) => {
    expect(parseBackup(stored({ memorizedAyahs }), now)!.profiles[0].memorizedAyahs).toEqual(expected);
  });

  it('repair memorization flags of the wrong type and keep what a backup carries through a round trip', () => {
    const doc = parseBackup(stored({ memorizedAyahs: ['1:2'], settings: { memorize: 'yes', memorizeHints: true } }), now)!;
    expect(doc.profiles[0].settings).toMatchObject({ memorize: false, memorizeHints: true });
    const again = parseBackup(backupText(doc), now)!;
    expect(again.profiles[0].memorizedAyahs).toEqual(['1:2']);
    expect(again.profiles[0].settings.memorizeHints).toBe(true);
  });
});

describe('loadAccounts', () => {
  it('returns a stored document with profiles unchanged', async () => {
    const stored = freshDocument('Someone', now);
    localStorage.setItem('miraq:accounts_v1', JSON.stringify(stored));
    expect(await loadAccounts(now)).toEqual({ document: stored, saveError: null });
  });

  it.each([
    ['nothing stored', null],
    ['no profiles', '{"activeProfileId":"x","profiles":[]}'],
    ['not JSON', '{oops'],
  ])('creates and saves "Default Reader" when there is %s', async (_, stored) => {
    if (stored !== null) localStorage.setItem('miraq:accounts_v1', stored);
    const { document: doc } = await loadAccounts(now);
    expect(doc.profiles.map((p) => p.name)).toEqual(['Default Reader']);
    expect(doc.activeProfileId).toBe(doc.profiles[0].id);
    expect(doc.profiles[0].avatarColor).toBe(profileColors[0]);
    expect(JSON.parse(localStorage.getItem('miraq:accounts_v1') ?? 'null')).toEqual(doc);
  });

  it('waits for the native save of a new document', async () => {
    let saved = false;
    const bridge = installFakeBridge({
      load_app_json: () => null,
      save_app_json: () =>
        new Promise((resolve) =>
          setTimeout(() => {
            saved = true;
            resolve(null);
          }, 5),
        ),
    });
    await loadAccounts(now);
    expect(saved).toBe(true);
    expect(bridge.calls.map((c) => c.command)).toEqual(['load_app_json', 'save_app_json']);
  });
});

describe('backup', () => {
  it("is named after today's local date and round-trips the whole document", () => {
    let doc = addProfile(freshDocument('a', now), 'b', now);
    doc = updateActiveProfile(doc, (p) => updateNote(toggleMemorizedSurah(p, 18), '18:10', 'note', now));
    expect(backupFileName(now)).toBe('miraq-backup-2026-12-20.json');
    const text = backupText(doc);
    expect(text.split('\n')[1]).toMatch(/^ {2}"activeProfileId"/);
    expect(parseBackup(text, now)).toEqual(doc);
  });

  it.each([
    ['not JSON', '{"activeProfileId":'],
    ['an empty profile list', '{"activeProfileId":"a","profiles":[]}'],
    ['no active id', '{"profiles":[{"name":"x"}]}'],
    ['an empty active id', '{"activeProfileId":"","profiles":[{"name":"x"}]}'],
    ['profiles that are no list', '{"activeProfileId":"a","profiles":{"0":{}}}'],
    ['only non-object profiles', '{"activeProfileId":"a","profiles":[1,"x",null]}'],
    ['a bare list', '[1,2]'],
  ])('rejects %s', (_, text) => expect(parseBackup(text, now)).toBeNull());

  it('completes old or foreign profiles from the defaults and keeps what they have', () => {
    const text = JSON.stringify({
      activeProfileId: 'p1',
      profiles: [
        {
          id: 'p1',
          name: 'Old',
          streakDays: 7,
          settings: { uiLanguage: 'ar' },
          prayerConfig: { cityName: 'Cairo', offsets: { fajr: 2 } },
          extra: 'kept',
        },
        { name: 'No id' },
      ],
    });
    const doc = parseBackup(text, now);
    expect(doc).not.toBeNull();
    const [old, noId] = doc!.profiles;
    expect(old).toMatchObject({ id: 'p1', name: 'Old', streakDays: 7, bookmarks: [], notes: {}, memorizedSurahs: [], extra: 'kept' });
    expect(old.settings).toEqual({ ...defaultSettings(), uiLanguage: 'ar' });
    // A city without its coordinates would show another place's times: the place goes back whole.
    expect(old.prayerConfig).toEqual({ ...defaultPrayerConfig, offsets: { ...defaultPrayerConfig.offsets, fajr: 2 } });
    expect(old.reminders).toEqual(defaultReminders);
    expect(old.lastRead).toEqual({ chapterId: 1, verseNumber: 1, pageNumber: 1 });
    expect(noId.id).toMatch(/^prof-/);
  });
});
