export interface ChapterCellProps {
  chapterId: number;
  title: string;
  note: string;
  /** The Arabic name; the cell leaves it out when there is none. */
  arabic?: string;
  onClick: () => void;
}

/** One chapter in a dashboard grid: number, name, a note below it, the Arabic name. */
export function ChapterCell({ chapterId, title, note, arabic, onClick }: ChapterCellProps) {
  return (
    <button type="button" class="home-chapter-cell" onClick={onClick}>
      <span class="home-chapter-number">{chapterId}</span>
      <span class="home-chapter-text">
        <span class="home-chapter-title">{title}</span>
        <span class="home-chapter-note">{note}</span>
      </span>
      {arabic ? (
        <span class="home-chapter-arabic" dir="rtl" lang="ar">
          {arabic}
        </span>
      ) : null}
    </button>
  );
}
