#!/usr/bin/env bash
# The native command benchmarks (bench/host/commands_bench.cpp), built with the host.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
bin=build/host/miraq_core_bench
cmake --build build --target miraq_core_bench >/dev/null
echo "native commands:"
"$bin"
