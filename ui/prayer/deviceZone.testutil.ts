// Runs a block of tests with the device clock in a given IANA zone. Node
// re-reads TZ on assignment, so this works inside one worker process; the
// guard below fails loudly if a runner ever stops honouring it.
import { afterAll, beforeAll, expect } from 'vitest';

export function useDeviceZone(zone: string, offsetJanuaryMin: number, offsetJulyMin = offsetJanuaryMin): void {
  let saved: string | undefined;
  beforeAll(() => {
    saved = process.env.TZ;
    process.env.TZ = zone;
    const offsets = [0, 6].map((month) => 0 - new Date(2025, month, 1, 12).getTimezoneOffset());
    expect(offsets, `device zone ${zone} not applied`).toEqual([offsetJanuaryMin, offsetJulyMin]);
  });
  afterAll(() => {
    if (saved === undefined) delete process.env.TZ;
    else process.env.TZ = saved;
  });
}

/** Local HH:MM of an instant on the device, or "invalid". */
export function localClock(d: Date): string {
  if (Number.isNaN(d.getTime())) return 'invalid';
  return `${String(d.getHours()).padStart(2, '0')}:${String(d.getMinutes()).padStart(2, '0')}`;
}

/** Local YYYY-MM-DD HH:MM:SS of an instant on the device. */
export function localStamp(d: Date): string {
  if (Number.isNaN(d.getTime())) return 'invalid';
  const p = (n: number) => String(n).padStart(2, '0');
  return `${d.getFullYear()}-${p(d.getMonth() + 1)}-${p(d.getDate())} ${p(d.getHours())}:${p(d.getMinutes())}:${p(d.getSeconds())}`;
}
