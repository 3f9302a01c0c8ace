#!/usr/bin/env bash
# Prints the careful bot's win rate by reaction time and level as a markdown table, with the other bots'
# rows at the default reaction below it. Every cell is a balance run's win rate with its 95 % (Wilson)
# interval; each reaction is one `--balance` run of every level, each race starting afresh from SEED + i.
#   scripts/balance_by_reaction.sh [build dir, default build/release]
#   RACES=100 SEED=1 JOBS=5 REACTIONS="0.2 0.3 0.4 0.5 0.6 0.8" scripts/balance_by_reaction.sh build/release
#   STONESPRINT_RUNNER=/path/to/stonesprint scripts/balance_by_reaction.sh   (a runner kept from another build)
#   ASSETS=/path/to/assets scripts/balance_by_reaction.sh   (another assets folder, such as a tuning copy)
set -euo pipefail

build_dir="${1:-build/release}"
runner="${STONESPRINT_RUNNER:-${build_dir}/app/stonesprint}"
races="${RACES:-50}"
seed="${SEED:-1}"
jobs="${JOBS:-5}"
reactions="${REACTIONS:-0.2 0.3 0.4 0.5 0.6 0.8}"
if [[ ! -x "${runner}" ]]; then
    echo "balance_by_reaction.sh: no runner at ${runner}; build first" >&2
    exit 1
fi
assets_option=()
if [[ -n "${ASSETS:-}" ]]; then
    assets_option=(--assets "${ASSETS}")
fi

scratch="$(mktemp -d)"
trap 'rm -rf "${scratch}"' EXIT

# One balance run: every level with every bot, one JSON row per level and bot, tagged with the reaction.
balance() {
    local label="$1"
    shift
    local data_dir
    data_dir="$(mktemp -d "${scratch}/data.XXXXXX")"
    "${runner}" --balance --races "${races}" --seed "${seed}" --jobs "${jobs}" --json "${assets_option[@]}" \
        --data-dir "${data_dir}" "$@" 2>/dev/null |
        sed -e "s/^{/{\"reaction\":\"${label}\",/"
}

for reaction in ${reactions}; do
    balance "${reaction}" --reaction "${reaction}"
done >"${scratch}/rows.jsonl"
balance default >>"${scratch}/rows.jsonl"
default_reaction="$("${runner}" --help 2>&1 | sed -n -E 's/^ *--reaction .*default ([0-9.]+).*/\1/p')"

python3 - "${scratch}/rows.jsonl" "${races}" "${seed}" "${reactions}" "${default_reaction:-default}" <<'PYTHON'
import json
import sys

rows_file, races, seed, reactions, default_reaction = sys.argv[1], sys.argv[2], sys.argv[3], sys.argv[4].split(), sys.argv[5]
cells = {}
levels = []
for line in open(rows_file):
    row = json.loads(line)
    cells[(row["reaction"], row["bot"], row["level"])] = row
    if row["level"] not in levels:
        levels.append(row["level"])
if not levels:
    sys.exit("balance_by_reaction.sh: the runner reported no rows")

def cell(key):
    row = cells.get(key)
    if row is None:
        return "-"
    return "{:.0f} % ({:.0f}-{:.0f})".format(100 * row["winRate"], 100 * row["winRateLow"], 100 * row["winRateHigh"])

print("Win rate % (95 % interval), {} races per cell, seeds {} onward".format(races, seed))
print()
print("| bot | reaction s | " + " | ".join("level {}".format(level) for level in levels) + " |")
print("|---|---|" + "---|" * len(levels))
for reaction in reactions:
    print("| careful | {} | ".format(reaction) + " | ".join(cell((reaction, "careful", level)) for level in levels) + " |")
for bot in ["careful", "reckless", "idle", "timid"]:
    if any((("default", bot, level) in cells) for level in levels):
        print("| {} | {} (default) | ".format(bot, default_reaction) + " | ".join(cell(("default", bot, level)) for level in levels) + " |")
PYTHON
