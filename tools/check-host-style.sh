#!/usr/bin/env bash
# clang-format and clang-tidy over the host's own sources; any finding fails.
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t files < <(git ls-files -co --exclude-standard 'host/*.cpp' 'host/*.hpp')
[ ${#files[@]} -gt 0 ] || exit 0
clang-format --dry-run -Werror "${files[@]}"
# clang-tidy only sees the translation units this platform builds (not platform/win on Linux).
mapfile -t sources < <(printf '%s\n' "${files[@]}" | grep '\.cpp$' |
  while read -r f; do grep -qF "/$f\"" build/compile_commands.json && echo "$f"; done)
[ ${#sources[@]} -gt 0 ] || exit 0
# Each translation unit once, spread over the machine's cores.
printf '%s\n' "${sources[@]}" | xargs -P "$(nproc)" -n 4 clang-tidy -p build --quiet
