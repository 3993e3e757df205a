#!/usr/bin/env bash
# Runs every benchmark: front-end ones (bench/*.bench.ts, bundled for Node by
# bench/run-ts.mjs) and any executable bench/*.bench.sh. Each prints its own
# details and one "BENCH {...}" line per figure (bench/lib/report.mjs); the
# closing table gathers those lines.
set -uo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
cd "$here/.."
shopt -s nullglob
out="$(mktemp)"
trap 'rm -f "$out"' EXIT
failed=0
started=$SECONDS
ts=(bench/*.bench.ts)
if [ ${#ts[@]} -gt 0 ]; then node bench/run-ts.mjs "${ts[@]}" | tee -a "$out" || failed=1; fi
for b in bench/*.bench.sh; do
  [ -x "$b" ] || continue
  "$b" | tee -a "$out" || { echo "benchmark failed: $b"; failed=1; }
done
node bench/lib/table.mjs < "$out"
echo "all benchmarks took $((SECONDS - started)) s"
exit "$failed"
