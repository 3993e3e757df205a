#!/usr/bin/env bash
# Reader render of chapter 2 in Chromium; see bench/readerRender.browser.mjs.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
exec node bench/readerRender.browser.mjs "$@"
