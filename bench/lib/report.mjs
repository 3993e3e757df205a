// The one line every benchmark prints per figure; bench/run.sh gathers these lines into the
// closing table. A figure without a target (met: null) is shown for information.
//
//   report({ name, value, unit, baseline: { label, value, unit }, target, met, note })
//
// `ratio` defaults to value / baseline.value when both are numbers.
export function report({ name, value, unit = '', baseline = null, ratio, target = '', met = null, note = '' }) {
  const r = ratio ?? (baseline && typeof value === 'number' && baseline.value > 0 ? value / baseline.value : null);
  const line = { name, value, unit, baseline, ratio: r, target, met, note };
  console.log(`BENCH ${JSON.stringify(line)}`);
  return line;
}
