#!/usr/bin/env bash
# Retakes the README's pictures at 1080 x 2340 from scripted races (seed 1), into docs/:
#   start.png     the start screen, before the tap
#   tutorial.png  just after the tap: the racers at the start, the ranking, the hint over the joystick
#   race.png      the watcher looking, its cone on the track
#   stone.png     the player caught: stone, with the break-free ring
#   win.png       a few frames after the finish: the place, the praise, NEXT and the confetti
#   lose.png      the race lost while stone: the place, its line and RETRY
#   scripts/readme_pictures.sh [build dir, default build/dev]
set -euo pipefail

build_dir="${1:-build/dev}"
game="${build_dir}/app/stonesprint"
if [[ ! -x "${game}" ]]; then
    echo "readme_pictures.sh: no game at ${game}; build first" >&2
    exit 1
fi

scratch="$(mktemp -d)"
trap 'rm -rf "${scratch}"' EXIT

# picture NAME FRAMES SCRIPT: each run gets a fresh data folder, so every picture starts from a new install.
picture() {
    local name="$1" frames="$2" script="$3"
    local data_dir
    data_dir="$(mktemp -d "${scratch}/data.XXXXXX")"
    "${game}" --screenshot "docs/${name}.png" --frames "${frames}" --script "${script}" --window 1080x2340 \
        --seed 1 --data-dir "${data_dir}"
}

picture start 33 docs/screenshot-race.txt
picture tutorial 60 docs/screenshot-race.txt
picture race 420 docs/screenshot-race.txt
picture stone 280 docs/screenshot-stone.txt
picture win 1240 docs/screenshot-race.txt
picture lose 2000 docs/screenshot-stone.txt
