import type { SettingsRecord } from '../../appearance/settings';
import { Icon } from '../../controls/Icon';
import type { StringTable } from '../../i18n/strings';

export type MemorizePatch = Partial<Pick<SettingsRecord, 'memorize' | 'memorizeHints'>>;

export interface MemorizeTogglesProps {
  strings: StringTable;
  memorize: boolean;
  hints: boolean;
  onChange: (patch: MemorizePatch) => void;
}

/** The switch of memorization mode, and while it is on, the switch of its hints. */
export function MemorizeToggles({ strings, memorize, hints, onChange }: MemorizeTogglesProps) {
  return (
    <div class="memorize-toggles" role="group" aria-label={strings.memorizeMode}>
      {/* An icon while off, so the controls beside it keep their places. */}
      <button
        type="button"
        class={memorize ? 'btn memorize-toggle' : 'icon-btn memorize-toggle'}
        data-toggle="memorize"
        aria-pressed={memorize}
        aria-label={strings.memorizeMode}
        title={strings.memorizeMode}
        onClick={() => onChange({ memorize: !memorize })}
      >
        <Icon name="eye" size={16} />
        {memorize && <span>{strings.memorizeMode}</span>}
      </button>
      {memorize && (
        <button
          type="button"
          class="btn memorize-toggle"
          data-toggle="hints"
          aria-pressed={hints}
          onClick={() => onChange({ memorizeHints: !hints })}
        >
          {strings.memorizeHints}
        </button>
      )}
    </div>
  );
}
