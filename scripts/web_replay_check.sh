#!/usr/bin/env bash
# Records a headless race on the desktop build (stonesprint --record) and replays it in the browser build
# in headless chromium; the race lines must agree (web/test/replay_test.mjs).
#   scripts/web_replay_check.sh path/to/desktop/stonesprint [seed] [bot]
set -euo pipefail
cd "$(dirname "$0")/.."
desktop=$1
seed=${2:-7}
bot=${3:-reckless}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
"$desktop" --headless --seed "$seed" --bot "$bot" --json --data-dir "$scratch/data" \
  --record "$scratch/run.jsonl" > "$scratch/desktop.txt"
line=$(grep -m 1 '^{"level"' "$scratch/desktop.txt")
node web/test/replay_test.mjs build/web "$scratch/run.jsonl" "$line"
