#!/bin/bash
# Speed and memory of listxfr-convert on large generated exports, side by
# side with cp of the same cached file to another and wc -l, in one run.
#   bench/run.sh [BUILD_DIR] [MEGABYTES]     (defaults: build, 100; RUNS=7;
#   CONVERT=PATH times another build of listxfr-convert)
# Every round runs each command once in turn, so that a burst of load on a
# shared machine hits them alike; the best of RUNS rounds is printed, with
# the ratio to cp and the converter's peak memory. Cases: old single-list
# exports (customers, items), today's single-list exports, and customers
# and items out of one all-lists export, and every list of that export in
# one run (all); the default mode and, when the program has it and the
# file starts with its list, --positional.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
megabytes=${2:-100}
runs=${RUNS:-7}

[ -f "$build/CMakeCache.txt" ] || cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --target listxfr-convert listxfr-generate -j"${JOBS:-8}" >/dev/null
convert=${CONVERT:-$build/cli/listxfr-convert}  # CONVERT=path times another binary
generate="$build/bench/listxfr-generate"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
positional=""
if "$convert" --help 2>/dev/null | grep -q -- --positional; then positional=yes; fi

now() { date +%s%N; }

# Peak resident memory in KB, when GNU time is there.
peak() {
    if [ -x /usr/bin/time ]; then
        { /usr/bin/time -f %M "$@" 2>&1 >/dev/null || true; } | tail -1
    else
        echo "n/a"
    fi
}

printf '%-22s %6s %8s %8s %8s %8s %8s %8s %8s\n' case MB cp "wc -l" default "x cp" positional "x cp" "peak KB"
# case name, list, whether --positional can read it (the all-lists file
# does not start with either list), generator options
while read -r name list fixed options; do
    input="$work/in.iif"
    # shellcheck disable=SC2086
    "$generate" $options "$input" >/dev/null
    cat "$input" >/dev/null
    best_cp="" best_wc="" best_default="" best_positional=""
    # "all" writes every list of the file into a folder.
    output="$work/out.txt"
    if [ "$list" = all ]; then output="$work/out"; fi
    for _ in $(seq "$runs"); do
        start=$(now); cp "$input" "$work/copy.iif"; took=$(($(now) - start))
        if [ -z "$best_cp" ] || [ "$took" -lt "$best_cp" ]; then best_cp=$took; fi
        rm -f "$work/copy.iif"
        start=$(now); wc -l "$input" >/dev/null; took=$(($(now) - start))
        if [ -z "$best_wc" ] || [ "$took" -lt "$best_wc" ]; then best_wc=$took; fi
        if [ "$list" = all ]; then mkdir -p "$output"; fi
        start=$(now); "$convert" -q --force "$list" "$input" "$output" >/dev/null 2>&1 || true
        took=$(($(now) - start))
        if [ -z "$best_default" ] || [ "$took" -lt "$best_default" ]; then best_default=$took; fi
        rm -rf "$output"
        if [ -n "$positional" ] && [ "$fixed" = yes ]; then
            start=$(now); "$convert" -q --force --positional "$list" "$input" "$work/out.txt" >/dev/null 2>&1 || true
            took=$(($(now) - start))
            if [ -z "$best_positional" ] || [ "$took" -lt "$best_positional" ]; then best_positional=$took; fi
            rm -f "$work/out.txt"
        fi
    done
    if [ "$list" = all ]; then mkdir -p "$output"; fi
    memory=$(peak "$convert" -q --force "$list" "$input" "$output")
    size=$(du -m "$input" | cut -f1)
    awk -v n="$name" -v s="$size" -v c="$best_cp" -v w="$best_wc" -v d="$best_default" -v p="${best_positional:-0}" \
        -v m="$memory" 'BEGIN {
            pos = p > 0 ? sprintf("%8.3f %8.2f", p / 1e9, p / c) : sprintf("%8s %8s", "-", "-")
            printf "%-22s %6s %8.3f %8.3f %8.3f %8.2f %s %8s\n", n, s, c / 1e9, w / 1e9, d / 1e9, d / c, pos, m }'
    rm -rf "$input" "$output"
done <<EOF
old-customers customers yes customers $megabytes
old-items items yes items $megabytes
modern-customers customers yes --modern customers $megabytes
modern-items items yes --modern items $megabytes
all-lists-customers customers no --modern all $megabytes
all-lists-items items no --modern all $megabytes
all-lists-every-list all no --modern all $megabytes
EOF
