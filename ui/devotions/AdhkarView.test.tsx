import { act, cleanup, fireEvent, render, screen, within } from '@testing-library/preact';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { FakeAudioContext, installFakeAudioContext } from '../audio/testing/FakeAudioContext';
import { tasbihPresets } from './adhkar';
import { AdhkarView } from './AdhkarView';

/** Frequencies of the chimes played so far, oldest first. */
const tones = () => FakeAudioContext.instances.map((ctx) => ctx.oscillators[0].frequency.value);

function renderView(totalTasbihCount = 0) {
  const onIncrementTasbih = vi.fn();
  const onCompleteZikr = vi.fn();
  const view = render(
    <AdhkarView
      uiLanguage="en"
      totalTasbihCount={totalTasbihCount}
      onIncrementTasbih={onIncrementTasbih}
      onCompleteZikr={onCompleteZikr}
    />,
  );
  return { ...view, onIncrementTasbih, onCompleteZikr, countButton: () => screen.getByTestId('tasbih-count') };
}

const pressSpace = () => fireEvent.keyDown(window, { key: ' ', code: 'Space' });

describe('AdhkarView', () => {
  let restoreAudio: () => void;
  beforeEach(() => {
    vi.useFakeTimers();
    restoreAudio = installFakeAudioContext();
  });
  afterEach(() => {
    cleanup();
    restoreAudio();
    vi.useRealTimers();
  });

  it('pulses and chimes 660 Hz on the 34th "akbar" tap, 440 Hz on the 33rd, and counts on past the target', () => {
    const { countButton, onIncrementTasbih } = renderView();
    fireEvent.click(screen.getByRole('button', { name: tasbihPresets[2].en }));
    for (let i = 0; i < 33; i++) fireEvent.click(countButton());
    expect(tones().at(-1)).toBe(440);
    expect(countButton().classList.contains('confirm-pulse')).toBe(false);
    fireEvent.click(countButton());
    expect(tones().at(-1)).toBe(660);
    expect(tones().filter((hz) => hz === 660)).toHaveLength(1);
    expect(countButton().classList.contains('confirm-pulse')).toBe(true);
    act(() => {
      vi.advanceTimersByTime(380);
    });
    expect(countButton().classList.contains('confirm-pulse')).toBe(false);
    fireEvent.click(countButton());
    expect(countButton().textContent).toBe('35/ 34');
    // Every tap is its own progress event.
    expect(onIncrementTasbih).toHaveBeenCalledTimes(35);
    expect(onIncrementTasbih.mock.calls.every(([n]) => n === 1)).toBe(true);
  });

  it('resets the counter when the phrase changes, never the account total', () => {
    const { countButton, rerender, onIncrementTasbih, onCompleteZikr } = renderView(100);
    for (let i = 0; i < 20; i++) fireEvent.click(countButton());
    expect(countButton().textContent).toBe('20/ 33');
    rerender(<AdhkarView uiLanguage="en" totalTasbihCount={120} onIncrementTasbih={onIncrementTasbih} onCompleteZikr={onCompleteZikr} />);
    fireEvent.click(screen.getByRole('button', { name: tasbihPresets[1].en }));
    expect(countButton().textContent).toBe('0/ 33');
    expect(screen.getByText('Tasbih total: 120')).toBeTruthy();
    fireEvent.click(countButton());
    fireEvent.click(screen.getByRole('button', { name: 'Reset' }));
    expect(countButton().textContent).toBe('0/ 33');
    expect(onIncrementTasbih).toHaveBeenCalledTimes(21);
  });

  it('completes "m-4" on the seventh tap with one chime and ignores the eighth', () => {
    const { container, onCompleteZikr, onIncrementTasbih } = renderView();
    const card = container.querySelector<HTMLElement>('[data-zikr-id="m-4"]')!;
    const counter = () => within(card).getByRole('button');
    for (let i = 0; i < 6; i++) fireEvent.click(counter());
    expect(tones()).toEqual([]);
    expect(counter().classList.contains('btn-primary')).toBe(true);
    fireEvent.click(counter());
    expect(onCompleteZikr).toHaveBeenCalledTimes(1);
    expect(tones()).toEqual([660]);
    expect(counter().textContent).toBe('7 / 7');
    expect(counter().classList.contains('btn-primary')).toBe(false);
    expect(counter().querySelector('[data-icon="check"]')).not.toBeNull();
    fireEvent.click(counter());
    expect(counter().textContent).toBe('7 / 7');
    expect(onCompleteZikr).toHaveBeenCalledTimes(1);
    expect(onIncrementTasbih).not.toHaveBeenCalled();
  });

  it('counts Space anywhere except with a dialog open or a form control focused', () => {
    const { countButton, onIncrementTasbih, container } = renderView();
    pressSpace();
    expect(countButton().textContent).toBe('1/ 33');

    const dialog = document.createElement('dialog');
    dialog.setAttribute('open', '');
    document.body.append(dialog);
    pressSpace();
    dialog.remove();

    const field = document.createElement('input');
    document.body.append(field);
    field.focus();
    fireEvent.keyDown(field, { key: ' ', code: 'Space' });
    field.remove();

    const sound = container.querySelector<HTMLInputElement>('input[type="checkbox"]')!;
    sound.focus();
    pressSpace();
    sound.blur();

    expect(onIncrementTasbih).toHaveBeenCalledTimes(1);
    const event = new KeyboardEvent('keydown', { key: ' ', code: 'Space', cancelable: true, bubbles: true });
    act(() => {
      document.body.dispatchEvent(event);
    });
    expect(event.defaultPrevented).toBe(true);
    expect(countButton().textContent).toBe('2/ 33');
  });

  it('plays no tone with the sound off but still pulses on a completed cycle', () => {
    const { countButton, container } = renderView();
    fireEvent.click(container.querySelector('input[type="checkbox"]')!);
    for (let i = 0; i < 33; i++) fireEvent.click(countButton());
    expect(countButton().classList.contains('confirm-pulse')).toBe(true);
    expect(tones()).toEqual([]);
  });

  it('starts afresh on every mount and stops listening for Space once unmounted', () => {
    const first = renderView(5);
    fireEvent.click(screen.getByRole('button', { name: tasbihPresets[3].en }));
    fireEvent.click(first.countButton());
    fireEvent.click(screen.getByRole('button', { name: 'Evening' }));
    const card = first.container.querySelector<HTMLElement>('[data-zikr-id="e-1"]')!;
    fireEvent.click(within(card).getByRole('button'));
    first.unmount();
    pressSpace();
    expect(first.onIncrementTasbih).toHaveBeenCalledTimes(1);

    const second = renderView(6);
    expect(second.countButton().textContent).toBe('0/ 33');
    expect(screen.getByRole('button', { name: tasbihPresets[0].en }).getAttribute('aria-pressed')).toBe('true');
    expect(screen.getByRole('button', { name: 'Morning' }).getAttribute('aria-pressed')).toBe('true');
    expect(second.container.querySelector('[data-zikr-id="e-1"]')).toBeNull();
    expect(second.container.querySelectorAll('.zikr-card')).toHaveLength(5);
    expect(second.container.querySelector<HTMLInputElement>('input[type="checkbox"]')!.checked).toBe(true);
  });

  it('labels the phrases in Arabic in the Arabic interface', () => {
    render(<AdhkarView uiLanguage="ar" totalTasbihCount={0} onIncrementTasbih={() => {}} onCompleteZikr={() => {}} />);
    for (const preset of tasbihPresets) expect(screen.getAllByText(preset.ar).length).toBeGreaterThan(0);
  });
});
