import { DataCredits } from '../content/DataCredits';
import { useEffect, useRef, useState } from 'preact/hooks';
import type { ChapterRecord } from '../content/types';
import { HoldButton } from '../controls/HoldButton';
import { Icon } from '../controls/Icon';
import type { UiLanguage } from '../i18n/strings';
import { tableFor } from '../i18n/t';
import { ActivityGrid } from './ActivityGrid';
import { BACKUP_EXPORTED, BACKUP_RESTORED, BACKUP_UNREADABLE, downloadBackup, parseBackup } from './backup';
import { todayKey } from './dateKey';
import { todayGoalPercent } from './progress';
import type { AccountsDocument, Profile } from './types';
import { fixedEnglish } from '../i18n/fixedEnglish';
import './AccountsView.css';
import { ShapedLine } from '../reader/shaping/ShapedText';

export interface AccountsViewProps {
  uiLanguage: UiLanguage;
  store: AccountsDocument;
  activeProfile: Profile;
  surahs: readonly Pick<ChapterRecord, 'id' | 'name_simple'>[];
  onSwitchProfile: (profileId: string) => void;
  /** Gets the trimmed, non-empty name. */
  onCreateProfile: (name: string) => void;
  onDeleteProfile: (profileId: string) => void;
  /** Gets the entered number (0 for an empty field); the shell keeps it at least 1. */
  onUpdateGoal: (ayahs: number) => void;
  onToggleMemorizedSurah: (chapterId: number) => void;
  onJumpToVerse: (chapterId: number, verseNumber?: number) => void;
  /** Gets a validated backup with every profile completed; this view shows the toasts. */
  onImportStore: (doc: AccountsDocument) => void;
  onToast: (text: string) => void;
  /** The clock; tests pin it. */
  now?: () => Date;
}

/**
 * The daily goal, committed when the field is (Enter or leaving it). What is typed is kept until
 * then: a render on the way (a save, a clock tick) must not put the stored goal back mid-word.
 */
function GoalField({ goal, onCommit }: { goal: number; onCommit: (ayahs: number) => void }) {
  const [draft, setDraft] = useState<string | null>(null);
  const field = useRef<HTMLInputElement>(null);
  const commit = useRef(onCommit);
  commit.current = onCommit;
  // The field's own change event (Enter, leaving the field, a step of its arrows), listened to
  // directly: the compatibility layer loaded for `memo` turns an `onChange` prop into an input
  // listener, which would apply a field emptied to type anew as the goal 1 and make "33" "133".
  useEffect(() => {
    const input = field.current!;
    const onChange = () => {
      const raw = input.value;
      setDraft(null);
      commit.current(raw === '' ? 0 : Number(raw));
    };
    input.addEventListener('change', onChange);
    return () => input.removeEventListener('change', onChange);
  }, []);
  return (
    <input
      ref={field}
      type="number"
      class="field"
      min={1}
      max={500}
      value={draft ?? goal}
      onInput={(e) => setDraft(e.currentTarget.value)}
    />
  );
}

/** The local accounts: profiles, progress, goal, bookmarks, memorised surahs and backups. */
export function AccountsView(props: AccountsViewProps) {
  const { uiLanguage, store, activeProfile: profile, surahs, now = () => new Date() } = props;
  const text = tableFor(uiLanguage);
  const [newName, setNewName] = useState('');
  const today = todayKey(now());
  const todayRead = profile.activityLog[today]?.ayahsRead ?? 0;
  const percent = todayGoalPercent(profile, now());
  const lastReadChapter = surahs.find((s) => s.id === profile.lastRead.chapterId);
  const canRemove = store.profiles.length > 1;

  const exportBackup = () => {
    downloadBackup(store, now());
    props.onToast(BACKUP_EXPORTED);
  };

  const importBackup = async (input: HTMLInputElement) => {
    const file = input.files?.[0];
    input.value = '';
    if (!file) return;
    let doc: AccountsDocument | null;
    try {
      doc = parseBackup(await file.text(), now());
    } catch {
      doc = null;
    }
    if (!doc) {
      props.onToast(BACKUP_UNREADABLE);
      return;
    }
    props.onImportStore(doc);
    props.onToast(BACKUP_RESTORED);
  };

  const createAccount = (event: Event) => {
    event.preventDefault();
    const name = newName.trim();
    if (!name) return;
    props.onCreateProfile(name);
    setNewName('');
  };

  const stats: Array<[string, string | number]> = [
    [text.streak, profile.streakDays],
    [text.ayahsRead, profile.totalAyahsRead],
    [text.minutesListened, profile.totalMinutesListened],
    [text.memorizedSurahs, `${profile.memorizedSurahs.length} / 114`],
    [text.memorizedAyahs, (profile.memorizedAyahs ?? []).length],
  ];

  return (
    <section class="accounts-view" aria-labelledby="accounts-title">
      <header class="accounts-header">
        <h1 id="accounts-title">{text.localAccounts}</h1>
        <div class="accounts-toolbar">
          <button type="button" class="btn" onClick={exportBackup}>
            {text.exportBackup}
          </button>
          <label class="btn accounts-import">
            {text.importBackup}
            <input
              type="file"
              accept="application/json"
              class="visually-hidden"
              onChange={(e) => void importBackup(e.currentTarget as HTMLInputElement)}
            />
          </label>
        </div>
      </header>

      <div class="accounts-panel accounts-profiles">
        {store.profiles.map((p) => {
          const isActive = p.id === profile.id;
          return (
            <div class="accounts-profile" key={p.id}>
              <button
                type="button"
                class={isActive ? 'btn btn-primary' : 'btn'}
                aria-pressed={isActive}
                onClick={() => props.onSwitchProfile(p.id)}
              >
                <span class="accounts-dot" style={isActive ? undefined : { background: p.avatarColor }} />
                {p.name}
              </button>
              {canRemove ? (
                <HoldButton
                  label=""
                  holdingLabel={fixedEnglish.hold}
                  holdMs={800}
                  className="icon-btn"
                  icon={<Icon name="trash" />}
                  ariaLabel={fixedEnglish.holdToRemove(p.name)}
                  onConfirm={() => props.onDeleteProfile(p.id)}
                />
              ) : null}
            </div>
          );
        })}
      </div>

      <form class="accounts-create" onSubmit={createAccount}>
        <input
          type="text"
          class="field"
          value={newName}
          placeholder={text.accountName}
          aria-label={text.accountName}
          onInput={(e) => setNewName((e.currentTarget as HTMLInputElement).value)}
        />
        <button type="submit" class="btn btn-primary">
          <Icon name="plus" />
          {text.createAccount}
        </button>
      </form>

      <div class="accounts-stats">
        {stats.map(([label, value]) => (
          <div class="accounts-stat" key={label}>
            <span class="accounts-stat-label">{label}</span>
            <strong class="accounts-stat-value">
              <bdi dir="ltr">{value}</bdi>
            </strong>
          </div>
        ))}
      </div>

      <div class="accounts-panel accounts-goal">
        <div class="accounts-goal-head">
          <h2>{text.khatmahTracker}</h2>
          <strong class="accounts-goal-percent">{percent}%</strong>
        </div>
        <progress max={100} value={percent} aria-label={text.todayGoal} />
        {/* Isolated runs keep "12 / 20" in reading order inside an Arabic line. */}
        <p class="accounts-goal-line">
          <bdi>{fixedEnglish.today}</bdi> <bdi dir="ltr">{`${todayRead} / ${profile.dailyGoalAyahs}`}</bdi> {text.verses}
        </p>
        <label class="accounts-goal-field">
          <span>
            {text.dailyGoal} ({text.verses})
          </span>
          <GoalField goal={profile.dailyGoalAyahs} onCommit={props.onUpdateGoal} />
        </label>
        <ActivityGrid profile={profile} today={today} />
        {lastReadChapter ? (
          <button
            type="button"
            class="btn btn-primary accounts-continue"
            onClick={() => props.onJumpToVerse(profile.lastRead.chapterId, profile.lastRead.verseNumber)}
          >
            <Icon name="book" />
            {`${text.continueReading}: ${lastReadChapter.name_simple} (${profile.lastRead.chapterId}:${profile.lastRead.verseNumber})`}
          </button>
        ) : null}
      </div>

      <div class="accounts-panel">
        <h2>{text.bookmarked}</h2>
        {profile.bookmarks.length === 0 ? (
          <div class="accounts-empty">
            <p>{text.noBookmarks}</p>
            <p class="accounts-hint">{text.noBookmarksHint}</p>
          </div>
        ) : (
          <ul class="accounts-bookmarks">
            {profile.bookmarks.map((b) => (
              <li key={b.verseKey}>
                <button type="button" class="accounts-bookmark" onClick={() => props.onJumpToVerse(b.chapterId, b.verseNumber)}>
                  <bdi class="accounts-bookmark-title">{`${b.surahName} · ${b.verseKey}`}</bdi>
                  <span class="accounts-bookmark-snippet" dir="rtl" lang="ar">
                    <ShapedLine text={b.arabicSnippet} />
                  </span>
                </button>
              </li>
            ))}
          </ul>
        )}
      </div>

      <div class="accounts-panel">
        <h2>{text.memorizedSurahs}</h2>
        <div class="accounts-memorized">
          {surahs.map((s) => (
            <label class="accounts-memorized-item" key={s.id}>
              <input type="checkbox" checked={profile.memorizedSurahs.includes(s.id)} onChange={() => props.onToggleMemorizedSurah(s.id)} />
              <bdi>{`${s.id}. ${s.name_simple}`}</bdi>
            </label>
          ))}
        </div>
      </div>
      <footer class="accounts-footer">
        <DataCredits uiLanguage={props.uiLanguage} />
      </footer>
    </section>
  );
}
