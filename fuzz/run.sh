#!/usr/bin/env bash
# Builds the fuzz targets (build/fuzz, clang, AddressSanitizer and UndefinedBehaviorSanitizer) and runs each
# for FUZZ_SECONDS seconds (60 by default), at most FUZZ_JOBS at once (4). Any crash, hang, leak, sanitizer
# report or broken promise fails the run; its input is kept in build/fuzz/findings/<target>/ until the next
# run of that target. The corpus each target grows stays in build/fuzz/corpus/<target>/, so later runs
# start where earlier ones stopped.
#   FUZZ_SECONDS=20 fuzz/run.sh                   # what CI runs
#   FUZZ_TARGETS="material_fuzzer" fuzz/run.sh    # one target
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$root/build/fuzz"
seconds="${FUZZ_SECONDS:-60}"
jobs="${FUZZ_JOBS:-4}"
all_targets=(scene_file_fuzzer animator_controller_fuzzer material_fuzzer project_settings_fuzzer settings_store_fuzzer
    save_json_fuzzer save_binary_fuzzer replay_file_fuzzer level_validator_fuzzer
    input_script_fuzzer sound_parameters_fuzzer)
read -r -a targets <<< "${FUZZ_TARGETS:-${all_targets[*]}}"

CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DSTONESPRINT_FUZZ=ON -DSTONESPRINT_TESTS=OFF -DSTONESPRINT_BENCH=OFF >/dev/null
cmake --build "$build" -j6 --target stonesprint_fuzzers

# The targets write their inputs as files; in memory that costs no disk syncs.
if [ -z "${TMPDIR:-}" ] && [ -d /dev/shm ] && [ -w /dev/shm ]; then
    export TMPDIR=/dev/shm
fi
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1${UBSAN_OPTIONS:+:$UBSAN_OPTIONS}"

run_one() {
    local target="$1"
    local corpus="$build/corpus/$target" findings="$build/findings/$target"
    rm -rf "$findings"
    mkdir -p "$corpus" "$findings"
    "$build/fuzz/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
        -dict="$root/fuzz/dictionaries/${target%_fuzzer}.dict" -artifact_prefix="$findings/" \
        "$corpus" "$build/fuzz/seeds/$target" >"$build/$target.log" 2>&1
}

declare -A pids
running=0
for target in "${targets[@]}"; do
    if [ "$running" -ge "$jobs" ]; then
        wait -n || true
        running=$((running - 1))
    fi
    run_one "$target" &
    pids[$target]=$!
    running=$((running + 1))
done

failed=0
for target in "${targets[@]}"; do
    status=0
    wait "${pids[$target]}" || status=$?
    runs="$(grep -ao 'stat::number_of_executed_units: *[0-9]*' "$build/$target.log" | grep -o '[0-9]*$' || echo '?')"
    corpus_size="$(find "$build/corpus/$target" -type f | wc -l)"
    if [ "$status" -eq 0 ] && [ -z "$(ls -A "$build/findings/$target")" ]; then
        echo "fuzz: $target: ok, $runs runs in ${seconds}s, corpus of $corpus_size inputs"
    else
        failed=1
        echo "fuzz: $target: FAILED (status $status); log $build/$target.log, inputs in $build/findings/$target/" >&2
        grep -m1 -E "what\(\)|broken promise|runtime error|ERROR: (Address|Leak)Sanitizer" "$build/$target.log" >&2 ||
            grep -m1 -E "ERROR: " "$build/$target.log" >&2 || true
    fi
done
exit "$failed"
