import { useEffect, useState } from 'preact/hooks';
import { Icon } from '../controls/Icon';
import type { StringTable } from '../i18n/strings';
import { fixedEnglish } from '../i18n/fixedEnglish';
import './ReaderListenDock.css';

export interface ReaderListenDockProps {
  table: StringTable;
  /** The reader's chapter is the one playing. */
  isPlaying: boolean;
  onTogglePlay(): void;
  onStepVerse(delta: number): void;
}

/**
 * Whether the reader's own play button is out of the window or under the fixed top bar (where
 * it is on screen but cannot be pressed); false where that cannot be told.
 */
function useHeaderPlayHidden(active: boolean): boolean {
  const [hidden, setHidden] = useState(false);
  useEffect(() => {
    const target = active ? document.querySelector('.reader-play') : null;
    if (!target || typeof IntersectionObserver === 'undefined') {
      setHidden(false);
      return undefined;
    }
    const bar = document.querySelector('.shell-topbar');
    const covered = bar ? Math.max(0, Math.ceil(bar.getBoundingClientRect().bottom)) : 0;
    const observer = new IntersectionObserver(([entry]) => setHidden(entry.intersectionRatio < 1), {
      rootMargin: `-${covered}px 0px 0px 0px`,
      threshold: [0, 1],
    });
    observer.observe(target);
    return () => observer.disconnect();
  }, [active]);
  return hidden;
}

/**
 * Pause and verse steps for listening in the reader, once the recitation has carried the
 * reader's own play button out of the window.
 */
export function ReaderListenDock(props: ReaderListenDockProps) {
  const { table } = props;
  const headerHidden = useHeaderPlayHidden(props.isPlaying);
  if (!props.isPlaying || !headerHidden) return null;
  return (
    <div class="reader-listen-dock" role="group" aria-label={table.listeningControls}>
      <button
        type="button"
        class="icon-btn"
        aria-label={fixedEnglish.previousVerse}
        title={fixedEnglish.previousVerse}
        onClick={() => props.onStepVerse(-1)}
      >
        <Icon name="skipBack" />
      </button>
      <button
        type="button"
        class="icon-btn reader-listen-dock-play"
        aria-label={table.pause}
        title={table.pause}
        onClick={() => props.onTogglePlay()}
      >
        <Icon name="pause" />
      </button>
      <button
        type="button"
        class="icon-btn"
        aria-label={fixedEnglish.nextVerse}
        title={fixedEnglish.nextVerse}
        onClick={() => props.onStepVerse(1)}
      >
        <Icon name="skipForward" />
      </button>
    </div>
  );
}
