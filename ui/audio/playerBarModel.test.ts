import { describe, expect, it } from 'vitest';
import { en } from '../i18n/strings';
import { formatClock, nextRepeatCount, reciterOptions, repeatLabel, sleepOptions, sleepSelectValue } from './playerBarModel';

describe('formatClock', () => {
  it.each([
    { ms: 0, text: '00:00' },
    { ms: -5, text: '00:00' },
    { ms: Number.NaN, text: '00:00' },
    { ms: Number.POSITIVE_INFINITY, text: '00:00' },
    { ms: 999, text: '00:00' },
    { ms: 61_500, text: '01:01' },
    { ms: 65 * 60_000, text: '65:00' },
    { ms: 75 * 60_000 + 9_999, text: '75:09' },
    { ms: 100 * 60_000, text: '100:00' },
  ])('$ms ms reads $text', ({ ms, text }) => expect(formatClock(ms)).toBe(text));
});

describe('repetition cycle', () => {
  it('walks 1 → 2 → 3 → 5 → 0 → 1 with its labels', () => {
    const seen: [number, string][] = [];
    let count = 1;
    for (let i = 0; i < 6; i++) {
      seen.push([count, repeatLabel(count)]);
      count = nextRepeatCount(count);
    }
    expect(seen).toEqual([
      [1, ''],
      [2, '2×'],
      [3, '3×'],
      [5, '5×'],
      [0, '∞'],
      [1, ''],
    ]);
  });

  it('goes to 1 from a count outside the cycle', () => expect(nextRepeatCount(4)).toBe(1));
});

describe('sleep select', () => {
  it.each([
    { left: null, value: 0 },
    { left: 600, value: 10 },
    { left: 599, value: 10 },
    { left: 540, value: 9 },
    { left: 1, value: 1 },
  ])('with $left s left has the value $value', ({ left, value }) => expect(sleepSelectValue(left)).toBe(value));

  it('names a running countdown that matches no choice instead of showing Off', () => {
    expect(sleepOptions(en, 0).map((o) => o.label)).toEqual([
      'Sleep timer: Off',
      '10m timer',
      '20m timer',
      '30m timer',
      '45m timer',
      '60m timer',
    ]);
    expect(sleepOptions(en, 20).map((o) => o.value)).toEqual(['0', '10', '20', '30', '45', '60']);
    const running = sleepOptions(en, 7);
    expect(running[1]).toEqual({ value: '7', label: '7m left', disabled: true });
    expect(running).toHaveLength(7);
  });
});

describe('reciter options', () => {
  const reciters = [
    { id: 7, name: 'Reciter A', style: { name: 'Murattal' } },
    { id: 3, name: 'Reciter B', style: null },
  ];
  it('disables unsaved reciters offline only', () => {
    expect(reciterOptions(reciters, true, new Set())).toEqual([
      { value: '7', label: 'Reciter A', sublabel: 'Murattal', disabled: undefined },
      { value: '3', label: 'Reciter B', sublabel: undefined, disabled: undefined },
    ]);
    expect(reciterOptions(reciters, false, new Set([3]))).toEqual([
      { value: '7', label: 'Reciter A', sublabel: 'Not saved offline', disabled: true },
      { value: '3', label: 'Reciter B', sublabel: undefined, disabled: undefined },
    ]);
  });
});
