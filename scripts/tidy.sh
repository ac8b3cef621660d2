#!/bin/sh
# Runs clang-tidy with the checks of .clang-tidy over every source file of a
# build's compilation database (the product, its tests, fuzz targets and
# benchmarks; files generated into the build folder are left out), in
# parallel, and fails on any finding. A finding kept on purpose is marked in
# the code with NOLINT(check) and the reason.
#
#   scripts/tidy.sh [BUILD]
#
# BUILD: a configured build folder (default: build), whose
# compile_commands.json the configure step writes. LISTXFR_BUILD_JOBS sets
# the parallel jobs (default: the number of cores).
set -eu
cd "$(dirname "$0")/.."
build=${1:-build}
jobs=${LISTXFR_BUILD_JOBS:-$(nproc)}
if [ ! -f "$build/compile_commands.json" ]; then
    echo "tidy.sh: no $build/compile_commands.json; configure the build first" >&2
    exit 2
fi
# The clang-tidy of the clang that the sanitizer and fuzz builds use.
runner=run-clang-tidy-14
tidy=clang-tidy-14
if ! command -v "$runner" >/dev/null 2>&1; then runner=run-clang-tidy tidy=clang-tidy; fi
# The runner takes regular expressions of the files to check.
quote() { printf '%s' "$1" | sed 's/[].[^$*+?(){}|\\]/\\&/g'; }
root=$(quote "$(pwd)")
build_path=$(quote "$(cd "$build" && pwd)")
log="$build/tidy.log"
findings="$build/tidy-findings.txt"
status=0
"$runner" -clang-tidy-binary "$(command -v "$tidy")" -p "$build" -j "$jobs" -quiet \
    "^(?!$build_path/)$root/" >"$log" 2>&1 || status=$?
# The runner asks for colours; the log is read as plain text.
esc=$(printf '\033')
sed -i "s/$esc\[[0-9;]*m//g" "$log"
# A finding in a header shows once for each file that includes it. The
# compiler's own warnings count too (errors where the build has -Werror).
grep -E ': (warning|error): ' "$log" | sort -u >"$findings" || true
count=$(wc -l <"$findings")
if [ "$count" -ne 0 ]; then
    cat "$findings" >&2
    echo "tidy.sh: $count finding(s); the code around each is in $log" >&2
    exit 1
fi
if [ "$status" -ne 0 ]; then
    tail -n 40 "$log" >&2
    echo "tidy.sh: clang-tidy failed without a finding; see $log" >&2
    exit 1
fi
echo "tidy.sh: no findings"
