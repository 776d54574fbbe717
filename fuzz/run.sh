#!/usr/bin/env bash
# Runs the fuzz targets of a fuzz build, each for a set time, as many at once as there are
# cores. Each target's corpus lives in BUILD/fuzz-corpus/<target> (seeded from its seeds the
# first time) and grows from run to run; a crash, hang or sanitizer report leaves the input in
# BUILD/fuzz-artifacts/<target>/ and makes the run fail.
# Usage: run.sh BUILD SECONDS [TARGET...]
# FUZZ_JOBS sets how many targets run at once; FUZZ_FLAGS adds libFuzzer flags (for instance
# "-fork=2 -ignore_crashes=1" to go on after a finding).
set -uo pipefail
build=$1 seconds=$2
shift 2
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "$build" && pwd)
jobs=${FUZZ_JOBS:-$(nproc 2>/dev/null || echo 2)}
# The targets' scratch files go to memory when there is room there: a run writes files for
# every input.
if [ -z "${TMPDIR:-}" ] && [ -d /dev/shm ] && [ -w /dev/shm ]; then export TMPDIR=/dev/shm; fi
list="$build/fuzz/targets.txt"
[ -f "$list" ] || { echo "run.sh: no fuzz targets in $build (configure with -DEARTHWORK_FUZZ=ON)" >&2; exit 2; }

seed() {  # copies the seeds of target $1 into its corpus, once
    local name=$1 corpus=$2
    shift 2
    mkdir -p "$corpus"
    [ -n "$(ls -A "$corpus")" ] && return
    local pattern file
    for pattern in "$@"; do
        if [[ $pattern == seeds:* ]]; then
            for file in "$build/fuzz-seeds/${pattern#seeds:}"/*; do [ -f "$file" ] && cp "$file" "$corpus/"; done
        else
            for file in $root/$pattern; do [ -f "$file" ] && cp "$file" "$corpus/$(basename "$file")"; done
        fi
    done
    [ -n "$(ls -A "$corpus")" ] || printf '\n' > "$corpus/empty"
}

fuzz_one() {  # runs target $1 for the set time, an input taking at most $2 seconds
    local name=$1 timeout=$2
    local corpus="$build/fuzz-corpus/$name" artifacts="$build/fuzz-artifacts/$name/" log="$build/fuzz-logs/$name.log"
    mkdir -p "$artifacts" "$(dirname "$log")"
    # shellcheck disable=SC2086
    "$build/fuzz/$name" -max_total_time="$seconds" -timeout="$timeout" -rss_limit_mb=2048 -print_final_stats=1 \
        -artifact_prefix="$artifacts" ${FUZZ_FLAGS:-} "$corpus" >"$log" 2>&1
    local status=$?
    # Going on after a finding (-fork with -ignore_crashes) can end with status 0: the inputs
    # left behind tell. Slow units are only reported.
    if [ $status -eq 0 ] && [ -n "$(find "$artifacts" -type f ! -name 'slow-unit-*' | head -1)" ]; then status=1; fi
    local runs
    runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$')
    # With -fork the inputs are counted on the progress lines.
    [ -n "$runs" ] || runs=$(grep -o '^#[0-9]*' "$log" | tail -1 | tr -d '#')
    if [ $status -eq 0 ]; then
        echo "fuzz $name: ${seconds} s, $runs inputs, nothing found"
    else
        echo "fuzz $name: FOUND A FAULT after $runs inputs (status $status); input in $artifacts, log $log"
        grep -m1 -E 'ERROR: |earthwork fuzz finding|runtime error' "$log" | sed 's/^/    /'
    fi
    return $status
}

targets=()
declare -A timeouts
while read -r name timeout patterns; do
    [ -z "$name" ] && continue
    if [ $# -gt 0 ] && [[ " $* " != *" $name "* ]]; then continue; fi
    # shellcheck disable=SC2086
    seed "$name" "$build/fuzz-corpus/$name" $patterns
    targets+=("$name")
    timeouts[$name]=$timeout
done <"$list"

failed=0
running=0
for name in "${targets[@]}"; do
    fuzz_one "$name" "${timeouts[$name]}" &
    running=$((running + 1))
    if [ $running -ge "$jobs" ]; then
        wait -n || failed=1
        running=$((running - 1))
    fi
done
while [ $running -gt 0 ]; do
    wait -n || failed=1
    running=$((running - 1))
done
exit $failed
