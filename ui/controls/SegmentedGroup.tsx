import './segmented.css';

export interface SegmentedOption<T extends string> {
  value: T;
  label: string;
}

export interface SegmentedGroupProps<T extends string> {
  /** Names the group; shown above it unless `hideLabel`. */
  label: string;
  hideLabel?: boolean;
  options: readonly SegmentedOption<T>[];
  value: T;
  onChange: (value: T) => void;
}

/** A row of buttons of which one is pressed. */
export function SegmentedGroup<T extends string>({ label, hideLabel, options, value, onChange }: SegmentedGroupProps<T>) {
  return (
    <div class="segmented-field">
      {hideLabel ? null : <span class="segmented-label">{label}</span>}
      <div class="segmented" role="group" aria-label={label}>
        {options.map((option) => (
          <button
            key={option.value}
            type="button"
            class="segmented-button"
            aria-pressed={option.value === value}
            onClick={() => onChange(option.value)}
          >
            {option.label}
          </button>
        ))}
      </div>
    </div>
  );
}
