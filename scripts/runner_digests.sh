#!/usr/bin/env bash
# Prints sha256 digests of the runner's output for fixed seeds: 20 headless races of each bot, and the
# balance table. Run it before and after a change that must not alter play; the lines must be identical.
# The headless summary's wall time is the one figure that differs from run to run: it is masked before
# the digest is taken, everything else is digested byte for byte.
#   scripts/runner_digests.sh [build dir, default build/dev]
#   STONESPRINT_RUNNER=/path/to/stonesprint scripts/runner_digests.sh   (a runner kept from another build)
set -euo pipefail

build_dir="${1:-build/dev}"
runner="${STONESPRINT_RUNNER:-${build_dir}/app/stonesprint}"
if [[ ! -x "${runner}" ]]; then
    echo "runner_digests.sh: no runner at ${runner}; build first" >&2
    exit 1
fi

scratch="$(mktemp -d)"
trap 'rm -rf "${scratch}"' EXIT

digest() {
    local label="$1"
    shift
    local data_dir
    data_dir="$(mktemp -d "${scratch}/data.XXXXXX")"
    local output
    output="$("${runner}" "$@" --data-dir "${data_dir}" |
        sed -E 's/ in [0-9]+(\.[0-9]+)? s of wall time/ in (masked) s of wall time/' | sha256sum | cut -d' ' -f1)"
    echo "${output}  ${label}"
}

for bot in reckless careful idle; do
    digest "--headless --bot ${bot} --races 20 --seed 7" --headless --bot "${bot}" --races 20 --seed 7
done
digest "--balance --races 10 --seed 1 --jobs 6" --balance --races 10 --seed 1 --jobs 6
