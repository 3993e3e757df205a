#!/usr/bin/env bash
# The native window's bridge, big-reply and start-up costs; see bench/nativeShell.bench.mjs.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
exec node bench/nativeShell.bench.mjs "$@"
