#!/usr/bin/env bash
# Built-in text load in the real browser engine; see bench/builtInText.browser.mjs.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
if [ -z "${DISPLAY:-}" ] && command -v xvfb-run >/dev/null; then
  exec xvfb-run -a node bench/builtInText.browser.mjs "$@"
fi
exec node bench/builtInText.browser.mjs "$@"
