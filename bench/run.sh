#!/bin/bash
# Speed and memory of listxfr-convert on large generated exports, against
# wc -l and cat > /dev/null on the same cached file in the same run.
#   bench/run.sh [BUILD_DIR] [MEGABYTES]     (defaults: build, 100; RUNS=5)
# Prints the best of RUNS runs of each and the converter's peak memory.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
megabytes=${2:-100}
runs=${RUNS:-5}

[ -f "$build/CMakeCache.txt" ] || cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --target listxfr-convert listxfr-generate -j"$(nproc)" >/dev/null
convert="$build/cli/listxfr-convert"
generate="$build/bench/listxfr-generate"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Best wall time of $runs runs, in seconds.
best() {
    local best_ns=""
    for _ in $(seq "$runs"); do
        local start end
        start=$(date +%s%N)
        "$@" >/dev/null 2>&1
        end=$(date +%s%N)
        local took=$((end - start))
        if [ -z "$best_ns" ] || [ "$took" -lt "$best_ns" ]; then best_ns=$took; fi
    done
    awk -v ns="$best_ns" 'BEGIN { printf "%.3f", ns / 1e9 }'
}

# Peak resident memory in KB, when GNU time is there.
peak() {
    if [ -x /usr/bin/time ]; then
        /usr/bin/time -f %M "$@" 2>&1 >/dev/null | tail -1
    else
        echo "n/a"
    fi
}

printf '%-10s %8s %8s %8s %10s %10s %10s %12s\n' list MB "wc -l" cat convert "x wc -l" "x cat" "peak KB"
for list in customers items; do
    input="$work/$list.iif"
    "$generate" "$list" "$megabytes" "$input"
    cat "$input" >/dev/null
    wc_time=$(best wc -l "$input")
    cat_time=$(best sh -c 'cat "$1" >/dev/null' sh "$input")
    convert_time=$(best "$convert" -q --force "$list" "$input" "$work/$list.txt")
    memory=$(peak "$convert" -q --force "$list" "$input" "$work/$list.txt")
    size=$(du -m "$input" | cut -f1)
    awk -v l="$list" -v s="$size" -v w="$wc_time" -v c="$cat_time" -v v="$convert_time" -v m="$memory" \
        'BEGIN { printf "%-10s %8s %8.3f %8.3f %8.3f %10.1f %10.1f %12s\n", l, s, w, c, v, v / w, v / c, m }'
    rm -f "$input" "$work/$list.txt"
done
