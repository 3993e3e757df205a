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
  timeout 300 "$wine_bin" wineboot --init >/dev/null 2>&1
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
run "shell tests under Wine" "$wine_bin" "$win_dir/host/miraq_shell_tests.exe" --gtest_brief=1
# Built only where the official IDL is beside the repository (../shared).
if [ -f "$win_dir/host/miraq_webview2_abi_tests.exe" ]; then
  run "WebView2 declarations against the IDL" "$wine_bin" \
    "$win_dir/host/miraq_webview2_abi_tests.exe" --gtest_brief=1
else
  echo "==> WebView2 declarations against the IDL: skipped (no ../shared/fixtures/webview2)" >&2
fi

# Wine has no WebView2 runtime: the app must stop through its fatal path, with the reason, and
# abort (exit status 3).
echo "==> miraq.exe without the WebView2 runtime" >&2
set +e
message="$(timeout 120 "$wine_bin" "$win_dir/miraq.exe" 2>&1 >/dev/null)"
status=$?
set -e
message="${message//$'\r'/}"  # the C runtime's text mode ends lines with CR LF
expected="error while running Miraq: the WebView2 runtime is not installed"
if [ "$status" -ne 3 ] || [ "$message" != "$expected" ]; then
  echo "miraq.exe exited with $status and said: $message" >&2
  echo "expected exit 3 and: $expected" >&2
  failed=1
fi

# A runtime that is installed but refuses to start (a stand-in library at the runtime's place):
# the window opens (under Xvfb), the runtime's entry point is called and its refusal ends the run
# through the same fatal path.
echo "==> miraq.exe with a runtime that refuses" >&2
client_key='HKCU\Software\Microsoft\EdgeUpdate\Clients\{F3017226-FE2A-4295-8BDF-00C3A9A7E4C5}'
local_app_data="$("$wine_bin" cmd /c 'echo %LOCALAPPDATA%' 2>/dev/null | tr -d '\r')"
runtime_root="$("$wine_bin" winepath -u "$local_app_data" 2>/dev/null)/Microsoft/EdgeWebView"
case "$runtime_root" in
  "$WINEPREFIX"/*) ;;
  *) echo "the prefix's local app data folder was not found: $runtime_root" >&2; exit 1 ;;
esac
runtime_dir="$runtime_root/Application/120.0.2210.91/EBWebView/x64"
mkdir -p "$runtime_dir"
cp "$win_dir/host/fake_webview_runtime.dll" "$runtime_dir/EmbeddedBrowserWebView.dll"
"$wine_bin" reg add "$client_key" /v pv /t REG_SZ /d 120.0.2210.91 /f >/dev/null 2>&1
# Runs miraq.exe under Xvfb with the environment given as arguments; sets `output` (standard
# error, without CRs) and `status`.
run_windowed() {
  # The prefix's running server holds the display-less desktop of the programs before (reg
  # too); a new one takes Xvfb's.
  /usr/lib/wine/wineserver -k >/dev/null 2>&1 || true
  /usr/lib/wine/wineserver -w >/dev/null 2>&1 || true
  set +e
  output="$(env "$@" timeout 120 xvfb-run -a "$wine_bin" "$win_dir/miraq.exe" 2>&1 >/dev/null)"
  status=$?
  set -e
  output="${output//$'\r'/}"
}
run_windowed
# Only the program's own line: Xvfb's shutdown notes share the stream.
message="$(printf '%s\n' "$output" | grep '^error while running Miraq' || true)"
# The reason is the system's text for the refusal (E_ACCESSDENIED).
expected="error while running Miraq: the WebView2 environment cannot be created: "
if [ "$status" -ne 3 ] || [ "${message#"$expected"}" = "$message" ] ||
  [ -z "${message#"$expected"}" ]; then
  echo "miraq.exe exited with $status and said: $output" >&2
  echo "expected exit 3 and: $expected<the system's reason>" >&2
  failed=1
fi

# The same stand-in giving a view whose page's process crashes twice at once after it opened:
# the page is loaded again the first time only, and closing the window still ends the app well.
echo "==> miraq.exe when the page's process crashes" >&2
run_windowed MIRAQ_FAKE_WEBVIEW=crash
"$wine_bin" reg delete "$client_key" /f >/dev/null 2>&1 || true
rm -rf "$runtime_root"
expected="fake runtime: navigate https://miraq.localhost/index.html
Miraq: warning: the page's process crashed (exit code 1); loading the page again
fake runtime: navigate https://miraq.localhost/index.html
Miraq: warning: the page's process crashed (exit code 1); it crashed again at once, so it stays closed"
message="$(printf '%s\n' "$output" | grep -e '^fake runtime: ' -e '^Miraq: ' -e '^error ' || true)"
if [ "$status" -ne 0 ] || [ "$message" != "$expected" ]; then
  echo "miraq.exe exited with $status and said: $output" >&2
  echo "expected exit 0 and: $expected" >&2
  failed=1
fi

# The prefix's server would otherwise linger for a few seconds after the last program.
/usr/lib/wine/wineserver -k >/dev/null 2>&1 || true
exit "$failed"
