#!/usr/bin/env bash
# Builds the app against the local fake content service into build/e2e (site and host); the
# rules, shared with every suite that needs that build, are in build-e2e-app.mjs.
set -euo pipefail
cd "$(dirname "$0")/.."
exec node tools/build-e2e-app.mjs
