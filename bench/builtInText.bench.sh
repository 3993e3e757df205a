#!/usr/bin/env bash
# Built-in text load in the real browser engine; see bench/builtInText.browser.mjs.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
exec node bench/builtInText.browser.mjs "$@"
