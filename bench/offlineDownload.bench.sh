#!/usr/bin/env bash
# Bulk offline download in the native window against curl; see bench/offlineDownload.bench.mjs.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
exec node bench/offlineDownload.bench.mjs "$@"
