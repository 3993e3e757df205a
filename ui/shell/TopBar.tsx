import { useRef } from 'preact/hooks';
import type { StringTable } from '../i18n/strings';
import { viewIds, type ViewId } from './shellState';
import { useNavPill } from './useNavPill';
import { NavIcon, BrandMark, GearIcon, SearchIcon } from './shellIcons';
import { fixedEnglish } from '../i18n/fixedEnglish';

const labelKeys = {
  home: 'navHome',
  quran: 'navQuran',
  listen: 'navListen',
  adhkar: 'navAdhkar',
  prayer: 'navPrayer',
  account: 'navAccount',
} as const satisfies Record<ViewId, keyof StringTable>;

export interface TopBarProps {
  strings: StringTable;
  view: ViewId;
  /** Anything whose change moves the current button: language, profile. */
  layoutKey: string;
  onNavigate: (view: ViewId) => void;
  onOpenSearch: () => void;
  onOpenSettings: () => void;
}

export function TopBar({ strings, view, layoutKey, onNavigate, onOpenSearch, onOpenSettings }: TopBarProps) {
  const barRef = useRef<HTMLElement | null>(null);
  const pill = useNavPill(barRef, [view, layoutKey]);
  return (
    <header class="shell-topbar">
      <button type="button" class="shell-brand" onClick={() => onNavigate('home')}>
        <BrandMark size={22} />
        <span>{strings.appName}</span>
      </button>
      <nav ref={barRef} class="shell-nav" aria-label={fixedEnglish.workspaceNavigation}>
        <span
          class="shell-nav-pill"
          aria-hidden="true"
          data-ready={pill.ready ? 'true' : 'false'}
          style={{ width: `${pill.width}px`, transform: `translateX(${pill.left}px)` }}
        />
        {viewIds.map((id) => (
          <button
            key={id}
            type="button"
            class="shell-nav-button"
            aria-current={id === view ? 'page' : undefined}
            onClick={() => onNavigate(id)}
          >
            <NavIcon view={id} />
            <span>{strings[labelKeys[id]]}</span>
          </button>
        ))}
      </nav>
      <div class="shell-actions">
        <button
          type="button"
          class="shell-search"
          // The key hint is visible text, so the name carries it too.
          aria-label={`${strings.searchPlaceholder}, ${strings.searchShortcut}`}
          aria-keyshortcuts="Control+K"
          onClick={onOpenSearch}
        >
          <SearchIcon />
          <kbd class="shell-key-hint">{strings.searchShortcut}</kbd>
        </button>
        {/* Named even where narrow windows hide the label and leave the gear alone. */}
        <button type="button" class="shell-settings" aria-label={strings.settings} onClick={onOpenSettings}>
          <GearIcon />
          <span class="shell-settings-label">{strings.settings}</span>
        </button>
      </div>
    </header>
  );
}
