#!/usr/bin/env bash
# make web: the game for a phone's browser in build/web/ (index.html, stonesprint.js, .wasm and the packed
# assets in stonesprint.data). Needs Debian's emscripten (scripts/setup.sh installs it); the third-party
# libraries are built once by scripts/web_deps.sh and kept in ~/.cache/stonesprint/web-deps/.
set -euo pipefail
cd "$(dirname "$0")/.."

if ! command -v emcmake >/dev/null 2>&1; then
  echo "web: emscripten is not installed (scripts/setup.sh installs it as root)" >&2
  exit 1
fi
# Debian's emscripten finds its node modules only through NODE_PATH.
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
jobs=${WEB_JOBS:-6}
deps=$(bash scripts/web_deps.sh | tail -n 1)

objects=build/web-objects
emcmake cmake -S . -B "$objects" -G Ninja -DCMAKE_BUILD_TYPE=Release -DSTONESPRINT_WERROR=ON \
  -DSTONESPRINT_WEB_DEPS="$deps" >/dev/null
cmake --build "$objects" -j "$jobs" --target stonesprint -- ${WEB_NINJA_ARGS:-}

page=build/web
mkdir -p "$page"
for file in stonesprint.js stonesprint.wasm stonesprint.data; do
  cp "$objects/app/$file" "$page/$file.partial"
  mv "$page/$file.partial" "$page/$file"
done
cp web/index.html "$page/index.html"
echo "web: build/web/ is ready (make serve-web serves it)"
