import type { ShapedRun } from '../shaping/glyphShaper';
import { ShapedWord } from '../shaping/ShapedText';
import './memorize.css';

export interface VeiledWordProps {
  text: string;
  run: ShapedRun | null | undefined;
  hidden: boolean;
  /** The first letter to show on the veil, or empty for none. */
  hint?: string;
}

/**
 * A word of memorization mode. Hidden, it keeps its drawing in the line but unseen, so it is
 * exactly as wide as the word and the lines break where they will when it is shown; the veil
 * takes its place on screen and assistive technology skips it until then.
 */
export function VeiledWord({ text, run, hidden, hint }: VeiledWordProps) {
  if (!hidden) return <ShapedWord text={text} run={run} />;
  return (
    <span class="hifz-veil" aria-hidden="true" data-hidden-word="">
      <span class="hifz-ink">
        <ShapedWord text={text} run={run} />
      </span>
      {hint && <span class="hifz-hint">{hint}</span>}
    </span>
  );
}
