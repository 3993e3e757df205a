import type { RefObject, TargetedEvent, TargetedMouseEvent } from 'preact';
import { useEffect, useRef } from 'preact/hooks';

export interface ModalDialogProps {
  ref: RefObject<HTMLDialogElement | null>;
  onCancel: (event: TargetedEvent<HTMLDialogElement, Event>) => void;
  onClick: (event: TargetedMouseEvent<HTMLDialogElement>) => void;
  onPointerDown: (event: TargetedEvent<HTMLDialogElement, PointerEvent>) => void;
  onKeyDown: (event: TargetedEvent<HTMLDialogElement, KeyboardEvent>) => void;
}

/**
 * Keeps a `<dialog>` opened modally while `open` holds and closed otherwise. Escape and a click
 * on the backdrop only ask `onClose`: the owner's flag decides, so the dialog stays in step with
 * it. A press that begins inside (selecting text, say) and is let go over the backdrop is not a
 * backdrop click. Escape is taken on its way up from the focused element, before a search
 * field's own handling (which clears the field, and in WebKit also keeps the key from the
 * dialog), so one press closes and what was typed stays. A control that uses Escape itself (an
 * open select menu) stops it first. Spread the result onto the `<dialog>`; `focusRef`, when
 * given, gets the focus on opening.
 */
export function useModalDialog(open: boolean, onClose: () => void, focusRef?: RefObject<HTMLElement | null>): ModalDialogProps {
  const ref = useRef<HTMLDialogElement>(null);
  const pressedInside = useRef(false);

  useEffect(() => {
    const dialog = ref.current;
    if (!dialog) return;
    if (open && !dialog.open) {
      dialog.showModal();
      focusRef?.current?.focus();
    } else if (!open && dialog.open) {
      dialog.close();
    }
  }, [open, focusRef]);

  return {
    ref,
    onCancel: (event) => {
      event.preventDefault();
      onClose();
    },
    onKeyDown: (event) => {
      if (event.key !== 'Escape' || event.defaultPrevented || event.isComposing) return;
      event.preventDefault();
      onClose();
    },
    onPointerDown: (event) => {
      pressedInside.current = event.target !== event.currentTarget;
    },
    onClick: (event) => {
      const startedInside = pressedInside.current;
      pressedInside.current = false;
      if (event.target === event.currentTarget && !startedInside) onClose();
    },
  };
}
