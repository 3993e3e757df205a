// The brand mark's geometry: one source for the in-app mark and the site's icons, which the
// build renders from `brandIconSvg` (tools/site-web).

export interface MarkShape {
  tag: 'rect' | 'circle';
  attrs: Record<string, string>;
  /** Filled with the mark's colour rather than stroked. */
  solid?: boolean;
}

/** Drawn in a 32 by 32 box with a 2-unit stroke. */
export const brandMarkShapes: readonly MarkShape[] = [
  { tag: 'rect', attrs: { x: '6.5', y: '6.5', width: '19', height: '19', rx: '3' } },
  { tag: 'rect', attrs: { x: '6.5', y: '6.5', width: '19', height: '19', rx: '3', transform: 'rotate(45 16 16)' } },
  { tag: 'circle', attrs: { cx: '16', cy: '16', r: '3' }, solid: true },
];

/** The site's icon colours: the manifest's theme colour behind the light background colour. */
export const brandIconColours = { tile: '#116953', mark: '#f6f3ec' } as const;

function shapeMarkup(s: MarkShape, colour: string): string {
  const attrs = Object.entries(s.attrs)
    .map(([k, v]) => ` ${k}="${v}"`)
    .join('');
  const paint = s.solid ? ` fill="${colour}" stroke="none"` : '';
  return `<${s.tag}${attrs}${paint}/>`;
}

/**
 * The site icon: the mark on a rounded tile, scaled so it stays inside the safe circle of a
 * maskable icon (radius 40% of the tile).
 */
export function brandIconSvg(): string {
  const { tile, mark } = brandIconColours;
  const shapes = brandMarkShapes.map((s) => shapeMarkup(s, mark)).join('');
  return (
    '<svg xmlns="http://www.w3.org/2000/svg" width="32" height="32" viewBox="0 0 32 32">' +
    `<rect width="32" height="32" rx="7" fill="${tile}"/>` +
    `<g transform="translate(16 16) scale(0.7) translate(-16 -16)" fill="none" stroke="${mark}" stroke-width="2">` +
    shapes +
    '</g></svg>\n'
  );
}
