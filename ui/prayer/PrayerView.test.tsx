import { act, cleanup, fireEvent, render, screen, within } from '@testing-library/preact';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { PrayerView, type PrayerViewProps } from './PrayerView';
import { defaultPrayerConfig, makeDefaultReminders, type PrayerConfig } from './types';
import { useDeviceZone } from './deviceZone.testutil';

useDeviceZone('Asia/Riyadh', 180);

let visibility: DocumentVisibilityState = 'visible';
beforeEach(() => {
  visibility = 'visible';
  Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => visibility });
  vi.useFakeTimers({ toFake: ['Date', 'setInterval', 'clearInterval'] });
  vi.setSystemTime(new Date(2025, 0, 1, 15, 0, 0));
});
afterEach(() => {
  cleanup();
  vi.unstubAllGlobals();
  vi.useRealTimers();
});

function mount(over: Partial<PrayerViewProps> = {}) {
  const props: PrayerViewProps = {
    uiLanguage: 'en',
    prayerConfig: { ...defaultPrayerConfig, offsets: { ...defaultPrayerConfig.offsets } },
    reminders: makeDefaultReminders(),
    onChangePrayerConfig: vi.fn(),
    onChangeReminders: vi.fn(),
    onToast: vi.fn(),
    ...over,
  };
  const view = render(<PrayerView {...props} />);
  return { props, view };
}

const rowTime = (key: string) => document.querySelector(`[data-prayer="${key}"] .prayer-row-time`)?.textContent;
const tile = (name: string) => document.querySelector(`[data-tile="${name}"]`) as HTMLElement;
const countdown = () => tile('next').querySelector('.prayer-countdown')?.textContent;
const nextRows = () => [...document.querySelectorAll('[data-next="true"]')].map((r) => r.getAttribute('data-prayer'));

describe('PrayerView times', () => {
  it('shows the default place with its six times, tiles and the next-prayer mark', () => {
    mount({ prayerConfig: undefined, reminders: undefined });
    const times = ['fajr', 'sunrise', 'dhuhr', 'asr', 'maghrib', 'isha'].map(rowTime);
    expect(times.map((s) => s?.replace(/\s/g, ' '))).toEqual(['05:37 AM', '06:59 AM', '12:24 PM', '03:29 PM', '05:50 PM', '07:20 PM']);
    expect(nextRows()).toEqual(['asr']);
    expect(within(tile('next')).getByText('Asr')).toBeTruthy();
    expect(countdown()).toBe('00:29:00');
    expect(tile('qibla').textContent).toContain('325°');
    expect(tile('qibla').textContent).toContain('Makkah, Saudi Arabia');
    expect(tile('night').textContent?.replace(/\s/g, ' ')).toBe('Last third of night01:42 AMMidnight: 11:44 PM');
    expect(screen.getByRole('region', { name: 'Prayer & Azan Times' })).toBeTruthy();
  });

  it('speaks Arabic with Arabic-Indic digits and Arabic prayer names', () => {
    mount({ uiLanguage: 'ar' });
    expect(rowTime('fajr')).toMatch(/^٠٥:٣٧\sص$/);
    expect(document.querySelector('[data-next="true"] .prayer-row-label')?.textContent).toBe('العصر');
    expect(within(tile('next')).getByText('العصر')).toBeTruthy();
    expect(countdown()).toBe('00:29:00');
  });

  it('after Isha counts down to the next morning while the list marks Fajr', () => {
    vi.setSystemTime(new Date(2025, 0, 1, 21, 0, 0));
    mount();
    expect(nextRows()).toEqual(['fajr']);
    expect(within(tile('next')).getByText('Fajr')).toBeTruthy();
    expect(countdown()).toBe('08:38:00'); // 05:38 on 2 January
  });

  it('ticks every second while visible, pauses while hidden and catches up on return', () => {
    mount();
    act(() => void vi.advanceTimersByTime(1000));
    expect(countdown()).toBe('00:28:59');
    visibility = 'hidden';
    act(() => void vi.advanceTimersByTime(5000));
    expect(countdown()).toBe('00:28:59');
    visibility = 'visible';
    act(() => void document.dispatchEvent(new Event('visibilitychange')));
    expect(countdown()).toBe('00:28:54');
  });

  it('moves the mark at the exact minute of a time', () => {
    vi.setSystemTime(new Date(2025, 0, 1, 15, 28, 59));
    mount();
    expect(nextRows()).toEqual(['asr']);
    act(() => void vi.advanceTimersByTime(1000));
    expect(nextRows()).toEqual(['maghrib']);
    expect(within(tile('next')).getByText('Maghrib')).toBeTruthy();
  });

  it('shows times that cannot be computed as dashes and keeps working', () => {
    vi.setSystemTime(new Date(2025, 5, 21, 22, 0, 0)); // 21:00 in Tromsø, past Asr
    const polar: PrayerConfig = {
      ...defaultPrayerConfig,
      cityName: 'Custom (70.00, 20.00)',
      latitude: 70,
      longitude: 20,
      method: 'MuslimWorldLeague',
    };
    mount({ prayerConfig: polar });
    expect(['fajr', 'sunrise', 'maghrib', 'isha'].map(rowTime)).toEqual(['--:--', '--:--', '--:--', '--:--']);
    expect(rowTime('dhuhr')).not.toBe('--:--');
    expect(nextRows()).toEqual(['maghrib']);
    expect(countdown()).toBe('--:--:--');
    expect(tile('night').textContent).toContain('--:--');
  });
});

describe('PrayerView qibla dial', () => {
  it('draws the fixed rose with the needle turned by the unrounded bearing', () => {
    mount({
      prayerConfig: {
        ...defaultPrayerConfig,
        cityName: 'London, United Kingdom',
        latitude: 51.5074,
        longitude: -0.1278,
        method: 'MuslimWorldLeague',
      },
    });
    const svg = tile('qibla').querySelector('svg')!;
    expect([svg.getAttribute('width'), svg.getAttribute('height'), svg.getAttribute('viewBox'), svg.getAttribute('aria-hidden')]).toEqual([
      '58',
      '58',
      '0 0 64 64',
      'true',
    ]);
    const circle = svg.querySelector('circle')!;
    expect(['cx', 'cy', 'r', 'fill', 'stroke', 'stroke-width'].map((a) => circle.getAttribute(a))).toEqual([
      '32',
      '32',
      '28',
      'none',
      'var(--color-border-strong)',
      '2',
    ]);
    const g = svg.querySelector('g')!;
    const m = /^rotate\(([\d.]+) 32 32\)$/.exec(g.getAttribute('transform') ?? '');
    expect(Number(m?.[1])).toBeCloseTo(118.99, 1);
    expect(m?.[1]).not.toBe('119');
    const polygons = [...g.querySelectorAll('polygon')].map((p) => [p.getAttribute('points'), p.getAttribute('fill')]);
    expect(polygons).toEqual([
      ['32,8 37,32 32,28 27,32', 'var(--color-accent-solid)'],
      ['32,56 36,32 32,36 28,32', 'var(--color-text-muted)'],
    ]);
    expect(tile('qibla').textContent).toContain('119°');
  });
});

describe('PrayerView settings', () => {
  const openSelect = (name: string) => {
    fireEvent.click(screen.getByRole('combobox', { name }));
    return screen.getAllByRole('option').map((o) => o.textContent);
  };

  it('lists the 24 presets, plus the custom place first only when it is not one', () => {
    mount();
    const presets = openSelect('Location');
    expect(presets).toHaveLength(24);
    cleanup();
    mount({ prayerConfig: { ...defaultPrayerConfig, cityName: 'Custom (51.51, -0.13)', latitude: 51.5074, longitude: -0.1278 } });
    const withCustom = openSelect('Location');
    expect(withCustom).toHaveLength(25);
    expect(withCustom[0]).toBe('Custom (51.51, -0.13)');
  });

  it('takes place and method from a chosen preset and keeps the school', () => {
    const { props } = mount({ prayerConfig: { ...defaultPrayerConfig, madhab: 'hanafi', highLatitudeRule: 'SeventhOfTheNight' } });
    openSelect('Location');
    fireEvent.click(screen.getByRole('option', { name: 'London, United Kingdom' }));
    expect(props.onChangePrayerConfig).toHaveBeenCalledWith({
      ...defaultPrayerConfig,
      cityName: 'London, United Kingdom',
      latitude: 51.5074,
      longitude: -0.1278,
      method: 'MuslimWorldLeague',
      madhab: 'hanafi',
      highLatitudeRule: 'SeventhOfTheNight',
    });
  });

  it('changes nothing when the current custom place is chosen again', () => {
    const custom = { ...defaultPrayerConfig, cityName: 'Custom (1.00, 2.00)', latitude: 1, longitude: 2 };
    const { props } = mount({ prayerConfig: custom });
    openSelect('Location');
    fireEvent.click(screen.getByRole('option', { name: 'Custom (1.00, 2.00)' }));
    expect(props.onChangePrayerConfig).not.toHaveBeenCalled();
  });

  it('changes only the method, and shows the first method for one it does not list', () => {
    const { props, view } = mount();
    expect(openSelect('Calculation method')).toHaveLength(11);
    fireEvent.click(screen.getByRole('option', { name: 'Egyptian General Authority' }));
    expect(props.onChangePrayerConfig).toHaveBeenCalledWith({ ...defaultPrayerConfig, method: 'Egyptian' });
    view.rerender(<PrayerView {...props} prayerConfig={{ ...defaultPrayerConfig, method: 'Tehran' }} />);
    expect(screen.getByRole('combobox', { name: 'Calculation method' }).textContent).toContain('Umm al-Qura University, Makkah');
  });

  it('presses the current Asr school and passes the other one', () => {
    const { props } = mount();
    const group = screen.getByRole('group', { name: 'Asr school' });
    const [shafi, hanafi] = within(group).getAllByRole('button');
    expect([shafi.textContent, shafi.getAttribute('aria-pressed'), hanafi.textContent, hanafi.getAttribute('aria-pressed')]).toEqual([
      'Shafi / Standard',
      'true',
      'Hanafi',
      'false',
    ]);
    fireEvent.click(hanafi);
    expect(props.onChangePrayerConfig).toHaveBeenCalledWith({ ...defaultPrayerConfig, madhab: 'hanafi' });
  });
});

describe('PrayerView device location', () => {
  const press = () => fireEvent.click(screen.getByRole('button', { name: 'Use device location' }));

  it('says so when there is no geolocation interface', () => {
    vi.stubGlobal('navigator', { ...navigator, geolocation: undefined });
    const { props } = mount();
    press();
    expect(props.onToast).toHaveBeenCalledWith('Geolocation unavailable in this environment');
    expect(props.onChangePrayerConfig).not.toHaveBeenCalled();
  });

  it('names the place by its position and keeps method and school', () => {
    const getCurrentPosition = vi.fn((ok: PositionCallback) =>
      ok({ coords: { latitude: 51.5074, longitude: -0.1278 } } as GeolocationPosition),
    );
    vi.stubGlobal('navigator', { ...navigator, geolocation: { getCurrentPosition } });
    const config = { ...defaultPrayerConfig, madhab: 'hanafi' };
    const { props } = mount({ prayerConfig: config });
    press();
    expect(getCurrentPosition).toHaveBeenCalledTimes(1);
    expect(getCurrentPosition.mock.calls[0]).toHaveLength(2); // platform default options
    expect(props.onChangePrayerConfig).toHaveBeenCalledWith({
      ...config,
      cityName: 'Custom (51.51, -0.13)',
      latitude: 51.5074,
      longitude: -0.1278,
    });
    expect(props.onToast).toHaveBeenCalledWith('Location updated');
  });

  it('reports a refusal and leaves the record alone', () => {
    const getCurrentPosition = vi.fn((_ok: PositionCallback, fail: PositionErrorCallback) =>
      fail({ code: 1, message: 'denied' } as GeolocationPositionError),
    );
    vi.stubGlobal('navigator', { ...navigator, geolocation: { getCurrentPosition } });
    const { props } = mount();
    press();
    expect(props.onToast).toHaveBeenCalledWith('Location permission denied; select a city instead');
    expect(props.onChangePrayerConfig).not.toHaveBeenCalled();
  });
});
