import { cleanup, fireEvent, render } from '@testing-library/preact';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { useModalDialog } from './useModalDialog';

function Dialog({ onClose }: { onClose: () => void }) {
  const modal = useModalDialog(true, onClose);
  return (
    <dialog {...modal}>
      <textarea aria-label="note" />
      <input type="search" aria-label="filter" />
      <div onKeyDown={(event) => event.key === 'Escape' && event.stopPropagation()}>
        <input type="text" aria-label="menu filter" />
      </div>
    </dialog>
  );
}

describe('useModalDialog', () => {
  afterEach(() => cleanup());

  it('closes on a press and release on the backdrop, not on a drag that began inside', () => {
    const onClose = vi.fn();
    const { container, getByLabelText } = render(<Dialog onClose={onClose} />);
    const dialog = container.querySelector('dialog')!;

    fireEvent.pointerDown(getByLabelText('note'));
    fireEvent.click(dialog);
    expect(onClose).not.toHaveBeenCalled();

    fireEvent.pointerDown(dialog);
    fireEvent.click(dialog);
    expect(onClose).toHaveBeenCalledTimes(1);
  });

  it('closes on one Escape from its search field, keeping what was typed, unless an inner control took the key', () => {
    const onClose = vi.fn();
    const { getByLabelText } = render(<Dialog onClose={onClose} />);
    const field = getByLabelText('filter') as HTMLInputElement;
    field.value = 'kahf';

    const escape = new KeyboardEvent('keydown', { key: 'Escape', bubbles: true, cancelable: true });
    field.dispatchEvent(escape);
    expect(onClose).toHaveBeenCalledTimes(1);
    // Cancelled, so neither the field's clearing nor the engine's own cancel runs as well.
    expect(escape.defaultPrevented).toBe(true);
    expect(field.value).toBe('kahf');

    fireEvent.keyDown(getByLabelText('menu filter'), { key: 'Escape' });
    fireEvent.keyDown(field, { key: 'Enter' });
    expect(onClose).toHaveBeenCalledTimes(1);
  });
});
