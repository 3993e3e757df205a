// Test page (never shipped): the real player on a real audio element, a saved file served as
// a blob object URL, three verse elements, and the player bar wired as the shell would.
import { render } from 'preact';
import { useEffect, useState } from 'preact/hooks';
import fatiha from 'quran-json/dist/chapters/en/1.json';
import '../../../../ui/appearance/tokens.css';
import type { ChapterAudio, ChapterRecord } from '../../../../ui/content/types';
import { PlayerBar } from '../../../../ui/audio/PlayerBar';
import { RecitationPlayer } from '../../../../ui/audio/RecitationPlayer';
import { browserPlayerDeps } from '../../../../ui/audio/browserPlayerDeps';
import { readPlaybackSession } from '../../../../ui/audio/playbackSession';
import type { PlaybackState } from '../../../../ui/audio/types';

const params = new URLSearchParams(location.search);
const lang = params.get('lang') === 'ar' ? 'ar' : 'en';
document.documentElement.lang = lang;
document.documentElement.dir = lang === 'ar' ? 'rtl' : 'ltr';

/** Three one-second tones; verse n sounds from (n − 1) s, its two words half a second each. */
const audioData: ChapterAudio = {
  audio_url: `${location.origin}/tones.mp3`,
  file_size: 0,
  timestamps: [1, 2, 3].map((n) => {
    const from = (n - 1) * 1000;
    return {
      verse_key: `1:${n}`,
      timestamp_from: from,
      segments: [
        [1, from, from + 480],
        [2, from + 500, from + 980],
      ],
    };
  }),
};

const surah: ChapterRecord = {
  id: 1,
  revelation_place: 'makkah',
  revelation_order: 5,
  bismillah_pre: false,
  name_simple: fatiha.transliteration,
  name_complex: fatiha.transliteration,
  name_arabic: fatiha.name,
  verses_count: fatiha.total_verses,
  pages: [1, 1],
  translated_name: { language_name: lang === 'ar' ? 'arabic' : 'english', name: lang === 'ar' ? fatiha.name : fatiha.translation },
};

const created: string[] = [];
const revoked: string[] = [];
async function savedAudioUrl(): Promise<string | null> {
  const blob = await (await fetch('/tones.mp3')).blob();
  const url = URL.createObjectURL(blob);
  created.push(url);
  return url;
}
const deps = browserPlayerDeps(savedAudioUrl, location.origin);
const player = new RecitationPlayer({
  ...deps,
  revokeObjectUrl: (url) => {
    revoked.push(url);
    URL.revokeObjectURL(url);
  },
});

const verseMarks: string[] = [];
new MutationObserver((records) => {
  for (const r of records) {
    const el = r.target as HTMLElement;
    // Re-registering a marked element sets the attribute again; only a change counts.
    if (r.oldValue !== 'true' && el.getAttribute('data-active-verse') === 'true') verseMarks.push(el.dataset.verseKey ?? '');
  }
}).observe(document.body, { subtree: true, attributes: true, attributeFilter: ['data-active-verse'], attributeOldValue: true });

const renders = { verses: 0 };
function Verses() {
  renders.verses += 1;
  return (
    <div class="verses">
      {audioData.timestamps!.map((t) => (
        <p key={t.verse_key} data-verse-key={t.verse_key} ref={(el) => player.registerVerseNode(t.verse_key, el)}>
          {t.verse_key}
        </p>
      ))}
    </div>
  );
}

function Page() {
  const [playback, setPlayback] = useState<PlaybackState>(player.getSnapshot());
  const [sleepDemo] = useState(() => params.get('sleep'));
  useEffect(() => player.subscribe(setPlayback), []);
  useEffect(() => {
    if (sleepDemo) player.setSleepTimer(Number(sleepDemo));
  }, [sleepDemo]);
  return (
    <>
      <PlayerBar
        uiLanguage={lang}
        surah={surah}
        reciters={[
          { id: 7, name: 'Test Reciter', style: { name: 'Murattal' } },
          { id: 3, name: 'Second Reciter' },
        ]}
        settings={{ selectedReciterId: 7 }}
        playback={playback}
        isOnline={true}
        downloadedReciterIds={new Set([7])}
        isOfflineDownloaded={params.get('saved') === '1'}
        isDownloadingOffline={false}
        player={player}
        onTogglePlaySurah={() => void player.togglePlay()}
        onSelectReciter={() => undefined}
        onDownloadOffline={() => undefined}
      />
    </>
  );
}

// The verse list lives in its own root, as a reader's list does not follow the player's clock.
const app = document.getElementById('app')!;
const list = document.createElement('div');
const bar = document.createElement('div');
app.append(list, bar);
render(<Verses />, list);
render(<Page />, bar);

// What a restart does: a stored position above 0 is taken in and the chapter loads paused there.
const session = readPlaybackSession();
const resumed = session && session.currentTimeMs > 0 ? session : null;
if (resumed) {
  player.hydrateSession(resumed);
  void player.loadChapter(1, 7, audioData, surah.name_simple, 'Test Reciter', false, resumed.currentTimeMs);
}

Object.assign(window, {
  __test: {
    player,
    resumed,
    verseMarks,
    renders,
    created,
    revoked,
    play: () => player.loadChapter(1, 7, audioData, surah.name_simple, 'Test Reciter', true),
    state: () => player.getSnapshot(),
    position: () => player.audio.currentTime,
    session: () => readPlaybackSession(),
  },
});
