#!/usr/bin/env bash
# Runs the Windows build's tests under Wine, in a prefix of their own under build/win (made fresh
# when missing; no display needed).
#   tools/run-win-tests.sh [win_build_dir [linux_build_dir]]
# The download tests reach the HTTP and HTTPS servers of a native helper (audio_test_server, from
# the Linux build) on 127.0.0.1.
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
win_dir="${1:-$here/build/win}"
linux_dir="${2:-$here/build}"
wine_bin=/usr/lib/wine/wine64
export WINEPREFIX="$win_dir/wineprefix"
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="  # no prompts to install .NET or Gecko
unset DISPLAY WAYLAND_DISPLAY

if [ ! -f "$WINEPREFIX/system.reg" ]; then
  echo "==> making a Wine prefix in $WINEPREFIX" >&2
  rm -rf "$WINEPREFIX"
  timeout 300 wineboot --init >/dev/null 2>&1
fi

ports_file="$(mktemp)"
"$linux_dir/host/audio_test_server" >"$ports_file" &
helper_pid=$!
trap 'kill "$helper_pid" 2>/dev/null || true; rm -f "$ports_file"' EXIT
for _ in $(seq 100); do [ -s "$ports_file" ] && break; sleep 0.1; done
MIRAQ_TEST_AUDIO_SERVERS="$(head -n 1 "$ports_file")"
export MIRAQ_TEST_AUDIO_SERVERS
[ -n "$MIRAQ_TEST_AUDIO_SERVERS" ] || { echo "audio_test_server did not start" >&2; exit 1; }

failed=0
run() {
  local name="$1"
  shift
  echo "==> $name" >&2
  if ! timeout 300 "$@"; then
    echo "==> $name failed" >&2
    failed=1
  fi
}

run "core tests under Wine" "$wine_bin" "$win_dir/host/miraq_core_tests.exe" --gtest_brief=1

# The prefix's server would otherwise linger for a few seconds after the last program.
WINEPREFIX="$WINEPREFIX" wineserver -k >/dev/null 2>&1 || true
exit "$failed"
