import { useState } from 'preact/hooks';
import type { VerseRecord } from '../content/types';
import { Icon } from '../controls/Icon';
import { SleekSelect } from '../controls/SleekSelect';
import type { StringTable } from '../i18n/strings';
import { gapOptions, orderedRange, roundOptions, speedOptions, verseOptions } from './listeningControlsModel';
import { validVerseGap } from './verseGap';
import type { PlaybackState } from './types';

export interface StageListeningControlsProps {
  table: StringTable;
  chapterId: number;
  verses: readonly VerseRecord[];
  /** Verse number the pickers start at: the shown verse. */
  shownVerseNumber: number;
  /** Where the range starts when the user came from "Repeat from here". */
  rangeFromHint?: number | null;
  playbackSpeed: number;
  /** The profile's pause between verses. */
  verseGap: number;
  playback: PlaybackState;
  onChangeSpeed(rate: number): void;
  onChangeVerseGap(gap: number): void;
  onPlayFromVerse(verseKey: string): void;
  onRepeatRange(from: number, to: number, rounds: number): void;
  onClearRange(): void;
}

/** Speed, "play from" and "repeat from — to" under the stage's verse. */
export function StageListeningControls(props: StageListeningControlsProps) {
  const { table, verses, playback, chapterId } = props;
  const [startVerse, setStartVerse] = useState<number | null>(null);
  const [rangeFrom, setRangeFrom] = useState<number | null>(props.rangeFromHint ?? null);
  const [rangeTo, setRangeTo] = useState<number | null>(null);
  const [rounds, setRounds] = useState(1);
  const options = verseOptions(verses);
  const last = verses[verses.length - 1]?.verse_number ?? 1;
  const start = startVerse ?? props.shownVerseNumber;
  const from = rangeFrom ?? props.shownVerseNumber;
  const to = rangeTo ?? Math.min(last, from + 2);
  const rangeOn = playback.rangeStartVerse !== null && playback.rangeEndVerse !== null && playback.chapterId === chapterId;
  const startKey = `${chapterId}:${start}`;

  return (
    <div class="stage-listening">
      <div class="stage-listening-row">
        <SleekSelect
          ariaLabel={table.playbackSpeed}
          value={String(props.playbackSpeed)}
          options={speedOptions()}
          onChange={(v) => props.onChangeSpeed(Number(v))}
          compact
        />
        <SleekSelect
          ariaLabel={table.pauseBetweenVerses}
          value={String(validVerseGap(props.verseGap))}
          options={gapOptions(table)}
          onChange={(v) => props.onChangeVerseGap(Number(v))}
          compact
        />
        <SleekSelect
          ariaLabel={table.playFromVerse}
          value={String(start)}
          options={options}
          onChange={(v) => setStartVerse(Number(v))}
          compact
          searchable
        />
        <button type="button" class="btn stage-play-from" onClick={() => props.onPlayFromVerse(startKey)}>
          <Icon name="play" size={14} />
          <span>{`${table.playFromVerse} ${startKey}`}</span>
        </button>
      </div>
      <div class="stage-listening-row" role="group" aria-label={table.repeatRange}>
        <span class="stage-listening-label">{table.repeatRange}</span>
        <SleekSelect
          ariaLabel={table.rangeFrom}
          value={String(from)}
          options={options}
          onChange={(v) => setRangeFrom(Number(v))}
          compact
          searchable
        />
        <span aria-hidden="true">—</span>
        <SleekSelect
          ariaLabel={table.rangeTo}
          value={String(to)}
          options={options}
          onChange={(v) => setRangeTo(Number(v))}
          compact
          searchable
        />
        <SleekSelect
          ariaLabel={table.rangeRounds}
          value={String(rounds)}
          options={roundOptions(table)}
          onChange={(v) => setRounds(Number(v))}
          compact
          searchable
        />
        {rangeOn ? (
          <button type="button" class="btn stage-range" aria-pressed="true" onClick={() => props.onClearRange()}>
            <Icon name="repeat" size={14} />
            <span>{`${table.stopRange} (${playback.rangeStartVerse}–${playback.rangeEndVerse})`}</span>
          </button>
        ) : (
          <button
            type="button"
            class="btn stage-range"
            onClick={() => {
              const range = orderedRange(from, to);
              props.onRepeatRange(range.from, range.to, rounds);
            }}
          >
            <Icon name="repeat" size={14} />
            <span>{table.startRange}</span>
          </button>
        )}
      </div>
    </div>
  );
}
