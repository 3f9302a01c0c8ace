#!/usr/bin/env bash
# The browser test of make test: builds build/web/ (make web), installs puppeteer-core into web/test/
# (pinned in its package-lock.json; no browser download: it drives Debian's chromium), then plays the page
# in headless chromium (web/test/browser_test.mjs) and replays a desktop recording in it
# (scripts/web_replay_check.sh). Exit status 77, which ctest counts as a skip, only where emscripten is not
# installed or chromium cannot start; everything else that goes wrong fails.
set -euo pipefail
cd "$(dirname "$0")/.."

if ! command -v emcmake >/dev/null 2>&1; then
  echo "SKIP: emscripten is not installed (scripts/setup.sh installs it as root); the browser build was not tested"
  exit 77
fi
bash scripts/build_web.sh
bash scripts/web_test_modules.sh
node web/test/browser_test.mjs build/web
if [ $# -ge 1 ]; then
  bash scripts/web_replay_check.sh "$1"
fi
