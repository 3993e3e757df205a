import { useId } from 'preact/hooks';
import { Icon } from '../controls/Icon';
import { useModalDialog } from '../controls/useModalDialog';
import '../controls/dialog.css';
import { accessStringsFor } from '../i18n/accessStrings';
import { directionFor } from '../i18n/direction';
import type { UiLanguage } from '../i18n/strings';
import { tableFor } from '../i18n/t';
import { shortcutRows } from './keyboardShortcuts';

export interface ShortcutsDialogProps {
  uiLanguage: UiLanguage;
  open: boolean;
  onClose: () => void;
}

/** The list of the window's shortcuts, opened with "?". */
export function ShortcutsDialog({ uiLanguage, open, onClose }: ShortcutsDialogProps) {
  const texts = accessStringsFor(uiLanguage);
  const titleId = useId();
  const modal = useModalDialog(open, onClose);
  return (
    <dialog class="modal-dialog shortcuts-dialog" dir={directionFor(uiLanguage)} lang={uiLanguage} aria-labelledby={titleId} {...modal}>
      <div class="shortcuts-box">
        <header class="dialog-header">
          <h2 id={titleId} class="dialog-title">
            {texts.shortcutsTitle}
          </h2>
          <button type="button" class="icon-btn" aria-label={tableFor(uiLanguage).close} onClick={onClose}>
            <Icon name="close" />
          </button>
        </header>
        <p class="shortcuts-intro">{texts.shortcutsIntro}</p>
        <table class="shortcuts-table">
          <tbody>
            {shortcutRows.map((row) => (
              <tr key={row.does}>
                {/* Key names read left to right in both languages. */}
                <th scope="row" dir="ltr">
                  {row.keys.map((key, i) => (key === '…' ? <span key={i}> … </span> : <kbd key={i}>{key}</kbd>))}
                </th>
                <td>{texts[row.does]}</td>
              </tr>
            ))}
          </tbody>
        </table>
      </div>
    </dialog>
  );
}
