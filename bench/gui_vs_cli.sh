#!/bin/bash
# The GUI path against listxfr-convert on one large generated customers
# export: the program's conversion entry point runs headless with the wait
# window up and pumping at every report.
#   bench/gui_vs_cli.sh [BUILD_DIR] [MEGABYTES]     (defaults: build, 100; RUNS=5)
# Prints the best of RUNS runs of each and their ratio.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
megabytes=${2:-100}
runs=${RUNS:-5}

[ -f "$build/CMakeCache.txt" ] || cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --target listxfr-convert listxfr-generate listxfr-gui-convert -j6 >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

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
    echo "$best_ns"
}

input="$work/customers.iif"
"$build/bench/listxfr-generate" customers "$megabytes" "$input"
cat "$input" >/dev/null
cli=$(best "$build/cli/listxfr-convert" -q --force customers "$input" "$work/cli.txt")
gui=$(best env LISTXFR_BACKEND=headless "$build/bench/listxfr-gui-convert" customers "$input" "$work/gui.txt")
cmp -s "$work/cli.txt" "$work/gui.txt" || { echo "the two outputs differ" >&2; exit 1; }
# Each program's fixed start and end (the GUI path starts the framework and
# loads its fonts), measured on an empty export, so that the conversions
# themselves can be compared too.
: >"$work/empty.iif"
cli_fixed=$(best "$build/cli/listxfr-convert" -q --force customers "$work/empty.iif" "$work/cli-empty.txt")
gui_fixed=$(best env LISTXFR_BACKEND=headless "$build/bench/listxfr-gui-convert" customers "$work/empty.iif" "$work/gui-empty.txt")
awk -v mb="$megabytes" -v cli="$cli" -v gui="$gui" -v clif="$cli_fixed" -v guif="$gui_fixed" 'BEGIN {
    printf "customers %d MB: listxfr-convert %.3f s, GUI path %.3f s, ratio %.3f\n", mb, cli / 1e9, gui / 1e9, gui / cli
    printf "start and end alone: listxfr-convert %.3f s, GUI path %.3f s; conversions alone: ratio %.3f\n", clif / 1e9, guif / 1e9, (gui - guif) / (cli - clif)
}'
