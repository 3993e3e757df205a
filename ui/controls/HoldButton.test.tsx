import { act, cleanup, fireEvent, render, screen } from '@testing-library/preact';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { HoldButton } from './HoldButton';

beforeEach(() => vi.useFakeTimers());
afterEach(() => {
  cleanup();
  vi.useRealTimers();
});

function setup(holdMs?: number) {
  const onConfirm = vi.fn();
  render(<HoldButton label="Clear" holdingLabel="Hold" holdMs={holdMs} ariaLabel="Hold to clear" onConfirm={onConfirm} />);
  return { onConfirm, button: screen.getByRole('button', { name: 'Hold to clear' }) };
}

const advance = (ms: number) =>
  act(() => {
    vi.advanceTimersByTime(ms);
  });

describe('HoldButton', () => {
  it('does nothing when released after 899 ms, and confirms once at 900 ms', () => {
    const { onConfirm, button } = setup();
    fireEvent.pointerDown(button, { button: 0 });
    expect(button.textContent).toBe('Hold');
    advance(899);
    fireEvent.pointerUp(button);
    advance(5000);
    expect(onConfirm).not.toHaveBeenCalled();
    expect(button.textContent).toBe('Clear');

    fireEvent.pointerDown(button, { button: 0 });
    advance(900);
    expect(onConfirm).toHaveBeenCalledTimes(1);
    expect(button.textContent).toBe('Clear');
  });

  it('confirms once however long Space is held', () => {
    const { onConfirm, button } = setup(800);
    fireEvent.keyDown(button, { key: ' ' });
    for (let i = 0; i < 40; i++) {
      advance(100);
      fireEvent.keyDown(button, { key: ' ', repeat: true });
    }
    fireEvent.keyUp(button, { key: ' ' });
    expect(onConfirm).toHaveBeenCalledTimes(1);
  });

  const pointerDown = (b: HTMLElement) => fireEvent.pointerDown(b, { button: 0 });
  it.each([
    ['the pointer leaving', pointerDown, (b: HTMLElement) => fireEvent.pointerLeave(b)],
    ['a cancelled pointer', pointerDown, (b: HTMLElement) => fireEvent.pointerCancel(b)],
    [
      'releasing Enter',
      (b: HTMLElement) => fireEvent.keyDown(b, { key: 'Enter' }),
      (b: HTMLElement) => fireEvent.keyUp(b, { key: 'Enter' }),
    ],
  ])('cancels on %s', (_, begin, end) => {
    const { onConfirm, button } = setup();
    begin(button);
    advance(500);
    end(button);
    advance(1000);
    expect(onConfirm).not.toHaveBeenCalled();
  });

  it('cancels the timer when it goes away', () => {
    const { onConfirm, button } = setup();
    fireEvent.pointerDown(button, { button: 0 });
    cleanup();
    advance(2000);
    expect(onConfirm).not.toHaveBeenCalled();
  });

  it('does not start while disabled', () => {
    const onConfirm = vi.fn();
    render(<HoldButton label="Clear" disabled onConfirm={onConfirm} />);
    const button = screen.getByRole('button', { name: 'Clear' });
    fireEvent.pointerDown(button, { button: 0 });
    advance(2000);
    expect(onConfirm).not.toHaveBeenCalled();
  });
});
