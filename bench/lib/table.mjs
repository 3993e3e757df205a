// Reads benchmark output on stdin and prints one table of every "BENCH {...}" line in it.
import { readFileSync } from 'node:fs';

const lines = readFileSync(0, 'utf8')
  .split('\n')
  .filter((l) => l.startsWith('BENCH '))
  .map((l) => {
    try {
      return JSON.parse(l.slice(6));
    } catch {
      return null;
    }
  })
  .filter(Boolean);

const num = (v) => {
  if (typeof v !== 'number') return String(v);
  const a = Math.abs(v);
  return a >= 100 ? v.toFixed(0) : a >= 10 ? v.toFixed(1) : a >= 1 ? v.toFixed(2) : v.toFixed(3);
};
const withUnit = (v, u) => (u ? `${num(v)} ${u}` : num(v));
const rows = lines.map((l) => [
  l.name,
  withUnit(l.value, l.unit),
  l.baseline ? `${l.baseline.label}: ${withUnit(l.baseline.value, l.baseline.unit ?? l.unit)}` : '-',
  typeof l.ratio === 'number' ? `${num(l.ratio)}x` : '-',
  l.target || '-',
  l.met === true ? 'met' : l.met === false ? 'NOT MET' : l.note ? 'see note' : '-',
]);
const head = ['Benchmark', 'Figure', 'Baseline', 'Ratio', 'Target', 'Met'];
const widths = head.map((h, i) => Math.max(h.length, ...rows.map((r) => r[i].length)));
const fmt = (r) => `| ${r.map((c, i) => c.padEnd(widths[i])).join(' | ')} |`;
console.log('');
console.log(fmt(head));
console.log(`|${widths.map((w) => '-'.repeat(w + 2)).join('|')}|`);
for (const r of rows) console.log(fmt(r));
const notes = lines.filter((l) => l.note);
for (const l of notes) console.log(`  ${l.name}: ${l.note}`);
const missed = lines.filter((l) => l.met === false).length;
console.log(`\n${lines.length} figures, ${lines.filter((l) => l.met === true).length} targets met, ${missed} not met`);
