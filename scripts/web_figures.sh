#!/usr/bin/env bash
# The browser build's figures, for the README: the page's download size (raw and gzip), navigation to the
# first frame and level 5's frame times during a look in headless chromium (software WebGL 2: Mesa's
# llvmpipe through ANGLE, the desktop's renderer, then chromium's own SwiftShader), and, in the same run,
# the desktop build's frame benchmark of the same level under llvmpipe (bench/gl, release). A measurement,
# not a test: it prints the figures and the machine's load.
#   scripts/web_figures.sh [seconds of play in the browser, default 30]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-30}
page=build/web
[ -f "$page/stonesprint.wasm" ] || bash scripts/build_web.sh
bash scripts/web_test_modules.sh

raw=0
zipped=0
for file in stonesprint.wasm stonesprint.js stonesprint.data index.html; do
  size=$(stat -c %s "$page/$file")
  packed=$(gzip -9 -c "$page/$file" | wc -c)
  printf '%-18s %9d bytes raw %9d gzip\n' "$file" "$size" "$packed"
  raw=$((raw + size))
  zipped=$((zipped + packed))
done
printf '%-18s %9d bytes raw %9d gzip (%.2f MB / %.2f MB)\n' total "$raw" "$zipped" \
  "$(echo "$raw / 1048576" | bc -l)" "$(echo "$zipped / 1048576" | bc -l)"

echo "load before: $(uptime)"
for renderer in llvmpipe swiftshader; do
  echo "browser (headless chromium, $renderer, 540 x 1170, level 5, reckless bot):"
  node web/test/figures.mjs "$page" "$seconds" "$renderer"
done
# DESKTOP_BENCH names another build's gl_bench (the release one is built when it is not given).
bench=${DESKTOP_BENCH:-}
if [ -z "$bench" ]; then
  cmake --preset release >/dev/null
  cmake --build --preset release --target gl_bench -j "${WEB_JOBS:-6}" >/dev/null
  bench=build/release/bench/gl/gl_bench
fi
echo "desktop ($bench, Mesa llvmpipe, 540 x 1170, level 5, 300 frames):"
"$bench" --benchmark_counters_tabular=true 2>/dev/null | grep -E 'Gameplay|median|Benchmark' || true
echo "load after: $(uptime)"
