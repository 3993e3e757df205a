import type { TranslationResource } from '../content/types';
import { Icon } from '../controls/Icon';
import { toggledTranslation, visibleTranslations } from './translationFilter';
import { fixedEnglish } from '../i18n/fixedEnglish';

export interface TranslationsTabProps {
  catalog: readonly TranslationResource[];
  selectedIds: readonly number[];
  filter: string;
  onFilter: (text: string) => void;
  onChange: (ids: number[]) => void;
}

export function TranslationsTab({ catalog, selectedIds, filter, onFilter, onChange }: TranslationsTabProps) {
  const entries = visibleTranslations(catalog, filter);
  return (
    <div class="settings-stack">
      <label class="dialog-search">
        <Icon name="search" size={16} />
        <input
          type="search"
          value={filter}
          placeholder={fixedEnglish.filterTranslations}
          aria-label={fixedEnglish.filterTranslations}
          onInput={(event) => onFilter(event.currentTarget.value)}
        />
      </label>
      <ul class="settings-translations">
        {entries.map((entry) => (
          <li key={entry.id}>
            <label class="settings-translation">
              <input
                type="checkbox"
                checked={selectedIds.includes(entry.id)}
                onChange={() => onChange(toggledTranslation(selectedIds, entry.id))}
              />
              <span>
                <strong>{entry.name}</strong>
                {` · ${entry.author_name} (${entry.language_name})`}
              </span>
            </label>
          </li>
        ))}
      </ul>
    </div>
  );
}
