#!/usr/bin/env bash
# Builds the app against the local fake content service into build/e2e (site and host), so the
# normal build in build/ stays on the real service origins. The fake's port is fixed at build
# time because the origins are compiled in: MIRAQ_E2E_FAKE_PORT, 47873 unless set.
set -euo pipefail
cd "$(dirname "$0")/.."
port="${MIRAQ_E2E_FAKE_PORT:-47873}"
origin="http://127.0.0.1:${port}"
out="$PWD/build/e2e"

export MIRAQ_QURAN_API_BASE="${origin}/api/v4"
export MIRAQ_WORD_AUDIO_BASE="${origin}"
export MIRAQ_MUSHAF_FONT_BASE="${origin}"
export MIRAQ_AUDIO_CDN_DOMAIN="${origin}"
export MIRAQ_WEB_FONT_CSS_HOST="${origin}"
export MIRAQ_WEB_FONT_FILE_HOST="${origin}"

node tools/quran-data/build.mjs >/dev/null
npx vite build --outDir "${out}/site" --emptyOutDir --logLevel warn
cmake -S . -B "${out}" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMIRAQ_SITE_DIR="${out}/site" >/dev/null
cmake --build "${out}" --target miraq-app
