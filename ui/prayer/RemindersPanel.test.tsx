import { cleanup, fireEvent, render, screen, waitFor } from '@testing-library/preact';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { RemindersPanel, type RemindersPanelProps } from './RemindersPanel';
import { makeDefaultReminders } from './types';

afterEach(() => {
  cleanup();
  vi.unstubAllGlobals();
});

function mount(over: Partial<RemindersPanelProps> = {}) {
  const props: RemindersPanelProps = {
    uiLanguage: 'en',
    reminders: makeDefaultReminders(),
    onChangeReminders: vi.fn(),
    onToast: vi.fn(),
    ...over,
  };
  return { props, view: render(<RemindersPanel {...props} />) };
}

describe('RemindersPanel rows', () => {
  it('shows one switch per reminder and a time input for the fixed-time ones only', () => {
    mount();
    const switches = screen.getAllByRole('switch');
    expect(switches.map((s) => [s.getAttribute('aria-label'), s.getAttribute('aria-checked')])).toEqual([
      ['Azan alerts for daily prayers', 'true'],
      ['Morning Adhkar reminder', 'true'],
      ['Evening Adhkar reminder', 'true'],
      ['Daily Quran reading goal', 'false'],
      ['Friday Surah Al-Kahf reminder', 'true'],
    ]);
    const times = [...document.querySelectorAll<HTMLInputElement>('input[type="time"]')];
    expect(times.map((i) => [i.getAttribute('aria-label'), i.value])).toEqual([
      ['Morning Adhkar reminder', '06:30'],
      ['Evening Adhkar reminder', '17:30'],
      ['Daily Quran reading goal', '21:00'],
      ['Friday Surah Al-Kahf reminder', '10:30'],
    ]);
    expect(document.querySelector('[data-reminder="rem-azan"] input')).toBeNull();
  });

  it('labels the rows in Arabic', () => {
    mount({ uiLanguage: 'ar' });
    expect(screen.getByRole('switch', { name: 'تذكير الورد اليومي للقرآن' })).toBeTruthy();
    expect(screen.getByRole('region', { name: 'التذكيرات والتنبيهات' })).toBeTruthy();
  });

  it('passes a list in which only the switched reminder changed', () => {
    const { props } = mount();
    fireEvent.click(screen.getByRole('switch', { name: 'Daily Quran reading goal' }));
    const expected = makeDefaultReminders();
    expected[3].enabled = true;
    expect(props.onChangeReminders).toHaveBeenCalledWith(expected);
  });

  it('stores a new time, and the empty text when cleared, keeping the input', () => {
    const { props, view } = mount();
    const input = screen.getByLabelText('Morning Adhkar reminder', { selector: 'input' }) as HTMLInputElement;
    input.value = '07:05';
    fireEvent.change(input);
    expect((props.onChangeReminders as ReturnType<typeof vi.fn>).mock.calls[0][0][1].timeHHMM).toBe('07:05');
    input.value = '';
    fireEvent.change(input);
    const cleared = (props.onChangeReminders as ReturnType<typeof vi.fn>).mock.calls[1][0];
    expect(cleared[1]).toEqual({ ...makeDefaultReminders()[1], timeHHMM: '' });
    view.rerender(<RemindersPanel {...props} reminders={cleared} />);
    const after = screen.getByLabelText('Morning Adhkar reminder', { selector: 'input' }) as HTMLInputElement;
    expect(after.value).toBe('');
  });
});

describe('RemindersPanel system alerts button', () => {
  const press = () => fireEvent.click(screen.getByRole('button', { name: 'Enable system alerts' }));

  it('says notifications are unsupported without the interface', () => {
    vi.stubGlobal('Notification', undefined);
    const { props } = mount();
    press();
    expect(props.onToast).toHaveBeenCalledWith('System notifications unsupported; in-app alerts remain active');
  });

  it.each([
    { answer: 'granted', toast: 'System alerts enabled' },
    { answer: 'denied', toast: 'Notification permission declined' },
    { answer: 'default', toast: 'Notification permission declined' },
  ])('reports the answer $answer', async ({ answer, toast }) => {
    const requestPermission = vi.fn(async () => answer);
    vi.stubGlobal(
      'Notification',
      Object.assign(function Notification() {}, { permission: 'default', requestPermission }),
    );
    const { props } = mount();
    press();
    await waitFor(() => expect(props.onToast).toHaveBeenCalledWith(toast));
    expect(requestPermission).toHaveBeenCalledTimes(1);
  });
});
