#!/usr/bin/env bash
# clang-format and clang-tidy over the host's own sources; any finding fails.
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t files < <(git ls-files -co --exclude-standard 'host/*.cpp' 'host/*.hpp')
[ ${#files[@]} -gt 0 ] || exit 0
clang-format --dry-run -Werror "${files[@]}"
# clang-tidy sees each translation unit with the build that compiles it: the Linux build's, and
# the Windows cross-build's for the files only it compiles.
mapfile -t sources < <(printf '%s\n' "${files[@]}" | grep '\.cpp$' |
  while read -r f; do grep -qF "/$f\"" build/compile_commands.json && echo "$f"; done)
# Each translation unit once, spread over the machine's cores.
if [ ${#sources[@]} -gt 0 ]; then
  printf '%s\n' "${sources[@]}" | xargs -P "$(nproc)" -n 4 clang-tidy -p build --quiet
fi
win_db=build/win/compile_commands.json
[ -f "$win_db" ] || exit 0
mapfile -t win_sources < <(printf '%s\n' "${files[@]}" | grep '\.cpp$' |
  while read -r f; do
    grep -qF "/$f\"" build/compile_commands.json || ! grep -qF "/$f\"" "$win_db" || echo "$f"
  done)
[ ${#win_sources[@]} -gt 0 ] || exit 0
# clang takes the target from the cross compiler's name but not its C++ library: give it the
# cross compiler's C++ and mingw-w64 header folders (not GCC's own intrinsics, which clang has).
win_args=(--extra-arg=-nostdinc++)
while read -r dir; do
  win_args+=("--extra-arg=-isystem$(realpath "$dir")")
done < <(x86_64-w64-mingw32-g++-posix -E -x c++ - -v </dev/null 2>&1 |
  sed -n '/#include <...> search starts here:/,/End of search list./s/^ //p' |
  grep -v -e '/include$' -e '/include-fixed$'; echo /usr/x86_64-w64-mingw32/include)
printf '%s\n' "${win_sources[@]}" |
  xargs -P "$(nproc)" -n 4 clang-tidy -p build/win --quiet "${win_args[@]}"
