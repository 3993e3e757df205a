import type { JSX } from 'preact';
import { brandMarkShapes } from './brandMark';

// Line icons on a 24-unit grid, drawn in the current text colour.
const paths = {
  home: <path d="M3 10.5 12 3l9 7.5M5.5 8.5V20h13V8.5M10 20v-6h4v6" />,
  book: <path d="M12 6.5C10 5 7.5 4.5 4 4.5v14c3.5 0 6 .5 8 2 2-1.5 4.5-2 8-2v-14c-3.5 0-6 .5-8 2Zm0 0v14" />,
  headphones: <path d="M4 15v-3a8 8 0 0 1 16 0v3M4 15a2 2 0 0 1 2-2h1v7H6a2 2 0 0 1-2-2v-3Zm16 0a2 2 0 0 0-2-2h-1v7h1a2 2 0 0 0 2-2v-3Z" />,
  beads: (
    <>
      <circle cx="12" cy="5" r="1.6" />
      <circle cx="18.1" cy="8.5" r="1.6" />
      <circle cx="18.1" cy="15.5" r="1.6" />
      <circle cx="12" cy="19" r="1.6" />
      <circle cx="5.9" cy="15.5" r="1.6" />
      <circle cx="5.9" cy="8.5" r="1.6" />
    </>
  ),
  compass: (
    <>
      <circle cx="12" cy="12" r="9" />
      <path d="m15.5 8.5-2 5-5 2 2-5 5-2Z" />
    </>
  ),
  user: (
    <>
      <circle cx="12" cy="8" r="4" />
      <path d="M4.5 20.5c.8-4 3.8-6 7.5-6s6.7 2 7.5 6" />
    </>
  ),
  download: <path d="M12 3.5v12m0 0-4.5-4.5M12 15.5l4.5-4.5M4.5 20h15" />,
  check: <path d="m5 12.5 4.5 4.5L19 7.5" />,
  search: (
    <>
      <circle cx="11" cy="11" r="6.5" />
      <path d="m16 16 4.5 4.5" />
    </>
  ),
  play: <path d="M7 4.5v15l12-7.5-12-7.5Z" />,
  pause: (
    <>
      <rect x="6.5" y="5" width="3.5" height="14" rx="1" fill="currentColor" />
      <rect x="14" y="5" width="3.5" height="14" rx="1" fill="currentColor" />
    </>
  ),
  skipBack: <path d="M6 5v14M18.5 5.5 9 12l9.5 6.5v-13Z" />,
  skipForward: <path d="M18 5v14M5.5 5.5 15 12l-9.5 6.5v-13Z" />,
  bookmark: <path d="M6.5 3.5h11v17L12 16.5l-5.5 4v-17Z" />,
  message: <path d="M4 5.5h16v10H9.5L5 19.5v-4H4v-10Z" />,
  copy: (
    <>
      <rect x="8.5" y="8.5" width="11" height="11" rx="2" />
      <path d="M15.5 8.5V6a1.5 1.5 0 0 0-1.5-1.5H6A1.5 1.5 0 0 0 4.5 6v8A1.5 1.5 0 0 0 6 15.5h2.5" />
    </>
  ),
  repeat: <path d="M17 3.5 20 6.5l-3 3M4 11.5v-1a4 4 0 0 1 4-4h12M7 20.5l-3-3 3-3m13-2v1a4 4 0 0 1-4 4H4" />,
  bell: <path d="M6 16.5V11a6 6 0 0 1 12 0v5.5l1.5 2h-15l1.5-2ZM10 20.5a2 2 0 0 0 4 0" />,
  trash: <path d="M4.5 6.5h15M9.5 6.5V4h5v2.5M6.5 6.5l1 13.5h9l1-13.5M10 10.5v6m4-6v6" />,
  close: <path d="m6 6 12 12M18 6 6 18" />,
  volume: <path d="M4 9.5h3.5L12 5.5v13l-4.5-4H4v-5ZM15.5 9a4 4 0 0 1 0 6m2.5-8.5a7.5 7.5 0 0 1 0 11" />,
  plus: <path d="M12 5v14M5 12h14" />,
  gear: (
    <>
      <circle cx="12" cy="12" r="3" />
      <path d="M12 2.8v2.4m0 13.6v2.4M2.8 12h2.4m13.6 0h2.4M5.5 5.5l1.7 1.7m9.6 9.6 1.7 1.7m0-13-1.7 1.7m-9.6 9.6-1.7 1.7" />
    </>
  ),
  chevronDown: <path d="m6 9 6 6 6-6" />,
  eye: (
    <>
      <path d="M2.5 12S6 5.5 12 5.5 21.5 12 21.5 12 18 18.5 12 18.5 2.5 12 2.5 12Z" />
      <circle cx="12" cy="12" r="2.8" />
    </>
  ),
  spinner: <path d="M20.5 12A8.5 8.5 0 1 1 12 3.5" />,
} satisfies Record<string, JSX.Element>;

export type IconName = keyof typeof paths;

export interface IconProps {
  name: IconName;
  /** Pixels; 18 unless given. */
  size?: number;
  className?: string;
}

/** A line icon, hidden from assistive technology; the spinner turns by itself. */
export function Icon({ name, size = 18, className }: IconProps) {
  const classes = ['icon', name === 'spinner' ? 'icon-spin' : '', className ?? ''].filter(Boolean).join(' ');
  return (
    <svg
      class={classes}
      width={size}
      height={size}
      viewBox="0 0 24 24"
      fill="none"
      stroke="currentColor"
      stroke-width="1.75"
      stroke-linecap="round"
      stroke-linejoin="round"
      aria-hidden="true"
      focusable="false"
      data-icon={name}
    >
      {paths[name]}
    </svg>
  );
}

/** The brand mark: two rounded squares, one turned by 45 degrees, over a centre dot. */
export function BrandMark({ size = 24, className }: { size?: number; className?: string }) {
  return (
    <svg
      class={['brand-mark', className ?? ''].filter(Boolean).join(' ')}
      width={size}
      height={size}
      viewBox="0 0 32 32"
      fill="none"
      stroke="currentColor"
      stroke-width="2"
      aria-hidden="true"
      focusable="false"
    >
      {brandMarkShapes.map((s, i) =>
        s.tag === 'rect' ? (
          <rect key={i} {...s.attrs} />
        ) : (
          <circle key={i} {...s.attrs} {...(s.solid ? { fill: 'currentColor', stroke: 'none' } : {})} />
        ),
      )}
    </svg>
  );
}
