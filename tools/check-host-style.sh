#!/usr/bin/env bash
# clang-format and clang-tidy over the host's own sources; any finding fails.
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t files < <(git ls-files -co --exclude-standard 'host/*.cpp' 'host/*.hpp')
[ ${#files[@]} -gt 0 ] || exit 0
clang-format --dry-run -Werror "${files[@]}"
mapfile -t sources < <(printf '%s\n' "${files[@]}" | grep '\.cpp$')
[ ${#sources[@]} -gt 0 ] || exit 0
# Each translation unit once, spread over the machine's cores.
printf '%s\n' "${sources[@]}" | xargs -P "$(nproc)" -n 4 clang-tidy -p build --quiet
