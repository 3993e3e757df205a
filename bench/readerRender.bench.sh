#!/usr/bin/env bash
# Reader render of chapter 2 in Chromium and WebKitGTK; see bench/readerRender.browser.mjs.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
if [ -z "${DISPLAY:-}" ] && command -v xvfb-run >/dev/null; then
  exec xvfb-run -a node bench/readerRender.browser.mjs "$@"
fi
exec node bench/readerRender.browser.mjs "$@"
