#!/usr/bin/env bash
# Plays the reaction table with two races a cell on the shipped levels and checks its rows and cells; a
# runner that is not there is refused with one line and status 1.
#   tests/scripts/balance_by_reaction_test.sh STONESPRINT_EXECUTABLE
set -uo pipefail

runner="$1"
script="$(dirname "$0")/../../scripts/balance_by_reaction.sh"
failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

table="$(STONESPRINT_RUNNER="${runner}" RACES=2 SEED=3 JOBS=2 REACTIONS="0.2 0.8" "${script}")"
status=$?
[[ ${status} -eq 0 ]] || fail "the script ended with status ${status}"

expect_line() {
    grep -qxF -- "$1" <<<"${table}" || fail "no line \"$1\" in:"$'\n'"${table}"
}
expect_line "Win rate % (95 % interval), 2 races per cell, seeds 3 onward"
expect_line "| bot | reaction s | level 1 | level 2 | level 3 | level 4 | level 5 |"
expect_line "|---|---|---|---|---|---|---|"
# Never touching the joystick wins nothing: 0 of 2, whose Wilson interval reaches 66 %.
expect_line "| idle | 0.25 (default) | 0 % (0-66) | 0 % (0-66) | 0 % (0-66) | 0 % (0-66) | 0 % (0-66) |"

cell='(0|50|100) % \([0-9]+-[0-9]+\)'
for row in "careful \| 0\.2" "careful \| 0\.8" "careful \| 0\.25 \(default\)" "reckless \| 0\.25 \(default\)" \
    "timid \| 0\.25 \(default\)"; do
    grep -qE "^\| ${row} \| ${cell} \| ${cell} \| ${cell} \| ${cell} \| ${cell} \|$" <<<"${table}" ||
        fail "no row \"${row}\" with five cells in:"$'\n'"${table}"
done
[[ "$(grep -c '^| ' <<<"${table}")" -eq 7 ]] || fail "not a header and six rows in:"$'\n'"${table}"

missing="$(STONESPRINT_RUNNER=/nonexistent/stonesprint "${script}" 2>&1)"
status=$?
[[ ${status} -eq 1 ]] || fail "a missing runner ended with status ${status}, not 1"
[[ "${missing}" == "balance_by_reaction.sh: no runner at /nonexistent/stonesprint; build first" ]] ||
    fail "a missing runner said \"${missing}\""

[[ ${failures} -eq 0 ]]
