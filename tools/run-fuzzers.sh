#!/usr/bin/env bash
# Builds the libFuzzer targets in build/fuzz with clang and sanitizers, replays every kept
# regression input, then fuzzes each target for a bounded time (MIRAQ_FUZZ_SECONDS, default 20).
# A crash fails the run; its input is left in build/fuzz/crashes/ to be kept under
# host/tests/fuzz/regressions/<target>/.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${MIRAQ_FUZZ_SECONDS:-20}"
out=build/fuzz
targets=(fuzz_dispatch fuzz_meta fuzz_chapter_stem)
flags="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
cmake -S . -B "$out" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMIRAQ_FUZZ=ON \
  -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_CXX_FLAGS="$flags" \
  -DCMAKE_EXPORT_COMPILE_COMMANDS=OFF >/dev/null
cmake --build "$out" --target "${targets[@]}"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
mkdir -p "$out/crashes"
failed=0
for t in "${targets[@]}"; do
  seeds="host/tests/fuzz/corpus/$t"
  kept="host/tests/fuzz/regressions/$t"
  work="$out/corpus/$t"
  mkdir -p "$work"
  if compgen -G "$kept/*" >/dev/null; then
    echo "== $t: replaying $(ls "$kept" | wc -l) kept inputs"
    "$out/host/$t" "$kept"/* >"$out/$t.replay.log" 2>&1 || { tail -40 "$out/$t.replay.log"; failed=1; continue; }
  fi
  echo "== $t: fuzzing for $seconds s"
  if ! "$out/host/$t" -max_total_time="$seconds" -max_len=4096 -timeout=10 -print_final_stats=1 \
    -artifact_prefix="$out/crashes/$t-" "$work" "$seeds" >"$out/$t.log" 2>&1; then
    tail -40 "$out/$t.log"
    echo "fuzz target $t failed; keep its input from $out/crashes/ under $kept/"
    failed=1
  else
    grep -E '^stat::number_of_executed_units|^#[0-9]+.*DONE' "$out/$t.log" | tail -2
  fi
done
exit "$failed"
