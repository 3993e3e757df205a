#!/usr/bin/env bash
# Runs every benchmark: front-end ones (bench/*.bench.ts, bundled for Node by
# bench/run-ts.mjs) and any executable bench/*.bench.sh. Each prints its own
# ratios against a baseline measured in the same process.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
cd "$here/.."
shopt -s nullglob
ts=(bench/*.bench.ts)
if [ ${#ts[@]} -gt 0 ]; then node bench/run-ts.mjs "${ts[@]}"; fi
for b in bench/*.bench.sh; do
  [ -x "$b" ] && "$b"
done
