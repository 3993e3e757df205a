import { Icon } from '../controls/Icon';
import type { ZikrEntry } from './adhkar';

export interface ZikrCardProps {
  entry: ZikrEntry;
  count: number;
  onTap: () => void;
}

/** One remembrance with its counter; a finished entry shows a check. */
export function ZikrCard({ entry, count, onTap }: ZikrCardProps) {
  const isDone = count >= entry.targetCount;
  return (
    <article class="zikr-card" data-zikr-id={entry.id}>
      <p class="zikr-arabic" dir="rtl" lang="ar">
        {entry.arabic}
      </p>
      <p class="zikr-transliteration" dir="ltr" lang="en">
        {entry.transliteration}
      </p>
      <p class="zikr-translation" dir="ltr" lang="en">
        {entry.translation}
      </p>
      <footer class="zikr-footer">
        <span class="zikr-reference adhkar-ltr" dir="ltr">
          {entry.reference}
        </span>
        <button type="button" class={isDone ? 'btn zikr-counter is-done' : 'btn btn-primary zikr-counter'} onClick={onTap}>
          {isDone && <Icon name="check" size={15} />}
          {/* Laid out as a left-to-right row so "3 / 7" never reads as "7 / 3" in Arabic. */}
          <span class="adhkar-ltr">
            <span>{count}</span>
            <span> / </span>
            <span>{entry.targetCount}</span>
          </span>
        </button>
      </footer>
    </article>
  );
}
