/** A fixed north-up rose whose needle points along the qibla bearing. */
export function QiblaDial({ degrees }: { degrees: number }) {
  const rotation = Number.isFinite(degrees) ? degrees : 0;
  return (
    <svg class="qibla-dial" width="58" height="58" viewBox="0 0 64 64" aria-hidden="true">
      <circle cx="32" cy="32" r="28" fill="none" stroke="var(--color-border-strong)" stroke-width="2" />
      <g transform={`rotate(${rotation} 32 32)`}>
        <polygon points="32,8 37,32 32,28 27,32" fill="var(--color-accent-solid)" />
        <polygon points="32,56 36,32 32,36 28,32" fill="var(--color-text-muted)" />
      </g>
    </svg>
  );
}
