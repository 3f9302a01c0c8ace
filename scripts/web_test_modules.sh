#!/usr/bin/env bash
# puppeteer-core for the browser test and the figures, into web/test/node_modules at the version its
# package-lock.json pins. Puppeteer's own browser download is skipped: the tests drive Debian's chromium.
set -euo pipefail
cd "$(dirname "$0")/../web/test"
if [ -f node_modules/puppeteer-core/package.json ] &&
   [ "$(node -p 'require("./node_modules/puppeteer-core/package.json").version')" = \
     "$(node -p 'require("./package.json").dependencies["puppeteer-core"]')" ]; then
  exit 0
fi
PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error
