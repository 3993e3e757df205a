// computePrayerSchedule runs once a second in two views, beside one clock
// formatting. Prints schedules per second and the cost ratio to that formatting.
import { computePrayerSchedule } from '../ui/prayer/schedule';
import { defaultPrayerConfig, type PrayerConfig } from '../ui/prayer/types';
import { report } from './lib/report.mjs';

function measure(label: string, fn: (i: number) => unknown, minMs = 1500): number {
  let sink = 0;
  for (let i = 0; i < 2000; i++) sink += fn(i) ? 1 : 0; // warm-up
  let n = 0;
  const start = performance.now();
  let elapsed = 0;
  while (elapsed < minMs) {
    for (let i = 0; i < 500; i++) sink += fn(n + i) ? 1 : 0;
    n += 500;
    elapsed = performance.now() - start;
  }
  const us = (elapsed * 1000) / n;
  console.log(`${label.padEnd(44)} ${(1e6 / us).toFixed(0).padStart(9)} /s  ${us.toFixed(2).padStart(7)} µs  (${sink > 0 ? 'ok' : ''})`);
  return us;
}

const formatter = new Intl.DateTimeFormat('en-US', { hour: '2-digit', minute: '2-digit' });
const base = Date.UTC(2025, 0, 1, 9);
const configs: PrayerConfig[] = [
  defaultPrayerConfig,
  { ...defaultPrayerConfig, cityName: 'London', latitude: 51.5074, longitude: -0.1278, method: 'MoonsightingCommittee' },
];

console.log(`prayer schedule (TZ=${process.env.TZ ?? 'system'}, node ${process.version})`);
const fmtUs = measure('baseline: Intl format of new Date()', () => formatter.format(new Date()).length);
const results = configs.map((c) =>
  measure(`computePrayerSchedule ${c.method}`, (i) => computePrayerSchedule(c, base + i * 1000).qiblaDegrees),
);
for (const [i, us] of results.entries()) {
  console.log(`  ${configs[i].method}: ${(us / fmtUs).toFixed(1)}× one formatting; target 50 µs: ${us < 50 ? 'met' : 'MISSED'}`);
  report({
    name: `prayer schedule, ${configs[i].method}`,
    value: us,
    unit: 'µs',
    baseline: { label: 'one Intl clock formatting', value: fmtUs },
    target: '< 50 µs',
    met: us < 50,
  });
}
