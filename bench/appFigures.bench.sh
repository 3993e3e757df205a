#!/usr/bin/env bash
# Memory, saved-chapter, download and start-up figures of the running app; see bench/appFigures.bench.mjs.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
exec node bench/appFigures.bench.mjs "$@"
