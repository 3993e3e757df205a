import { cleanup, fireEvent, render } from '@testing-library/preact';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { useModalDialog } from './useModalDialog';

function Dialog({ onClose }: { onClose: () => void }) {
  const modal = useModalDialog(true, onClose);
  return (
    <dialog {...modal}>
      <textarea aria-label="note" />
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
});
