import type { ComponentChildren } from 'preact';
import { useEffect, useId, useMemo, useRef, useState } from 'preact/hooks';
import { Icon } from './Icon';
import { filterOptions, moveHighlight, type SelectOption } from './selectFilter';
import { fixedEnglish } from '../i18n/fixedEnglish';
import './controls.css';

export type { SelectOption } from './selectFilter';

export interface SleekSelectProps {
  value: string;
  options: readonly SelectOption[];
  onChange: (value: string) => void;
  ariaLabel: string;
  placement?: 'bottom' | 'top';
  align?: 'start' | 'end';
  searchable?: boolean;
  searchPlaceholder?: string;
  compact?: boolean;
  icon?: ComponentChildren;
  /** Any CSS width for the trigger. */
  width?: string | number;
}

/** A select with a styled menu, an optional filter field and full keyboard control. */
export function SleekSelect({
  value,
  options,
  onChange,
  ariaLabel,
  placement = 'bottom',
  align = 'start',
  searchable = false,
  searchPlaceholder = fixedEnglish.filterOptions,
  compact = false,
  icon,
  width,
}: SleekSelectProps) {
  const [isOpen, setOpen] = useState(false);
  const [search, setSearch] = useState('');
  const [highlight, setHighlight] = useState(0);
  const rootRef = useRef<HTMLDivElement>(null);
  const triggerRef = useRef<HTMLButtonElement>(null);
  const searchRef = useRef<HTMLInputElement>(null);
  const listRef = useRef<HTMLUListElement>(null);
  const baseId = useId();

  const visible = useMemo(() => filterOptions(options, search), [options, search]);
  const current = options.find((o) => o.value === value) ?? options[0];

  const open = () => {
    const index = visible.findIndex((o) => o.value === value);
    setHighlight(index < 0 ? 0 : index);
    setOpen(true);
  };
  const close = (refocus = false) => {
    setOpen(false);
    setSearch('');
    if (refocus) triggerRef.current?.focus();
  };
  const choose = (option: SelectOption | undefined) => {
    if (!option || option.disabled) return;
    onChange(option.value);
    close(true);
  };

  useEffect(() => {
    if (!isOpen) return;
    if (searchable) searchRef.current?.focus();
    const onPointerDown = (event: Event) => {
      if (rootRef.current && !rootRef.current.contains(event.target as Node)) close();
    };
    document.addEventListener('pointerdown', onPointerDown, true);
    return () => document.removeEventListener('pointerdown', onPointerDown, true);
    // Runs as the list opens and closes: the focus goes to the search field once, on opening.
    // eslint-disable-next-line react-hooks/exhaustive-deps -- a hand-kept list, as said above
  }, [isOpen]);

  // Long lists: keep the highlighted row in sight while the arrows move it.
  useEffect(() => {
    if (!isOpen) return;
    const row = listRef.current?.querySelector<HTMLElement>(`[data-index="${highlight}"]`);
    row?.scrollIntoView?.({ block: 'nearest' });
  }, [isOpen, highlight]);

  const onKeyDown = (event: KeyboardEvent) => {
    if (!isOpen) {
      if (['ArrowDown', 'ArrowUp', 'Enter', ' '].includes(event.key)) {
        event.preventDefault();
        open();
      }
      return;
    }
    switch (event.key) {
      case 'Escape':
        // An enclosing dialog must not close along with the menu.
        event.preventDefault();
        event.stopPropagation();
        close(true);
        break;
      case 'ArrowDown':
      case 'ArrowUp':
        event.preventDefault();
        setHighlight((h) => moveHighlight(h, event.key === 'ArrowDown' ? 1 : -1, visible.length));
        break;
      case 'Enter':
        event.preventDefault();
        if (visible[highlight] && !visible[highlight].disabled) choose(visible[highlight]);
        break;
      case 'Tab':
        close();
        break;
    }
  };

  const listId = `${baseId}-list`;
  const optionId = (index: number) => `${baseId}-option-${index}`;
  // The element with the focus names the highlighted option, so a screen reader follows the arrows.
  const activeDescendant = isOpen && visible[highlight] ? optionId(highlight) : undefined;

  const classes = ['sleek-select', compact ? 'is-compact' : '', isOpen ? 'is-open' : ''].filter(Boolean).join(' ');

  return (
    <div
      ref={rootRef}
      class={classes}
      data-placement={placement}
      data-align={align}
      style={width === undefined ? undefined : { width: typeof width === 'number' ? `${width}px` : width }}
      onKeyDown={onKeyDown}
    >
      <button
        ref={triggerRef}
        type="button"
        class="sleek-select-trigger"
        role="combobox"
        aria-label={ariaLabel}
        aria-haspopup="listbox"
        aria-expanded={isOpen}
        aria-controls={isOpen ? listId : undefined}
        aria-activedescendant={searchable ? undefined : activeDescendant}
        onClick={() => (isOpen ? close() : open())}
      >
        {icon ? <span class="sleek-select-icon">{icon}</span> : null}
        <span class="sleek-select-value">{current?.label ?? ''}</span>
        <span class="sleek-select-chevron">
          <Icon name="chevronDown" size={16} />
        </span>
      </button>
      {isOpen ? (
        <div class="sleek-select-menu">
          {searchable ? (
            <div class="sleek-select-search">
              <Icon name="search" size={16} />
              <input
                ref={searchRef}
                type="text"
                role="combobox"
                aria-expanded="true"
                aria-autocomplete="list"
                aria-controls={listId}
                aria-activedescendant={activeDescendant}
                value={search}
                placeholder={searchPlaceholder}
                aria-label={searchPlaceholder}
                onInput={(e) => {
                  setSearch((e.currentTarget as HTMLInputElement).value);
                  setHighlight(0);
                }}
              />
            </div>
          ) : null}
          {visible.length === 0 ? (
            <div class="sleek-select-empty">{fixedEnglish.noMatchingOptions}</div>
          ) : (
            <ul ref={listRef} id={listId} role="listbox" aria-label={ariaLabel} class="sleek-select-list">
              {visible.map((option, index) => {
                const isSelected = option.value === value;
                return (
                  <li
                    key={option.value}
                    role="option"
                    id={optionId(index)}
                    data-index={index}
                    aria-selected={isSelected}
                    aria-disabled={option.disabled ? true : undefined}
                    class={['sleek-select-option', index === highlight ? 'is-highlighted' : '', option.disabled ? 'is-disabled' : '']
                      .filter(Boolean)
                      .join(' ')}
                    onPointerMove={() => !option.disabled && setHighlight(index)}
                    onMouseEnter={() => !option.disabled && setHighlight(index)}
                    onClick={() => choose(option)}
                  >
                    <span class="sleek-select-text">
                      <span class="sleek-select-label">{option.label}</span>
                      {option.sublabel ? <span class="sleek-select-sublabel">{option.sublabel}</span> : null}
                    </span>
                    {isSelected ? <Icon name="check" size={16} className="sleek-select-check" /> : null}
                  </li>
                );
              })}
            </ul>
          )}
        </div>
      ) : null}
    </div>
  );
}
