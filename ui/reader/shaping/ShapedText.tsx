import { Fragment } from 'preact';
import { useRef } from 'preact/hooks';
import type { ShapedRun } from './glyphShaper';
import { useShapedRuns } from './useShapedRuns';
import './shapedText.css';

/**
 * One word drawn from its shaped glyphs, as wide as the shaping makes it, so lines break where
 * the shaping puts them. The real text lies across the drawing, transparent and of no width:
 * find, copy, selection and screen readers use it; the drawing is hidden from them.
 */
export function ShapedWord({ text, run }: { text: string; run: ShapedRun | null | undefined }) {
  if (!run || run.advance <= 0) return <>{text}</>;
  return (
    <span class="shaped-word">
      <svg
        class="shaped-glyphs"
        aria-hidden="true"
        focusable="false"
        data-face={run.face}
        viewBox={`0 ${-run.upem} ${run.advance} ${run.upem}`}
        style={{ width: `${run.advance / run.upem}em` }}
      >
        <path d={run.path} />
      </svg>
      <span class="shaped-source">{text}</span>
    </span>
  );
}

/** A line of Arabic text, word by word, drawn from its own shaping where the engine needs it. */
export function ShapedLine({ text }: { text: string }) {
  const ref = useRef<HTMLSpanElement>(null);
  const words = text.split(' ');
  const runs = useShapedRuns(words, ref);
  return (
    <span ref={ref} class="shaped-line" data-shaped={runs ? 'true' : undefined}>
      {runs
        ? words.map((word, i) => (
            <Fragment key={i}>
              {i > 0 && ' '}
              <ShapedWord text={word} run={runs[i]} />
            </Fragment>
          ))
        : text}
    </span>
  );
}
