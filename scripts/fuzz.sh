#!/bin/sh
# Builds the libFuzzer targets in build-fuzz/ with the fuzz preset
# (clang-14, ASan and UBSan) and runs each over its seed corpus, all
# targets at once.
#
#   scripts/fuzz.sh [-t SECONDS] [-r RUNS] [-j JOBS] [TARGET...]
#
# -t: seconds per target (default 60); -r: executions per target instead of
# a time; -j: parallel jobs per target (default 1). TARGET: convert, format,
# screen (default: every target built). New inputs go to build-fuzz/corpus/TARGET,
# this run's crashes to build-fuzz/crashes/TARGET; the committed seeds are
# not touched.
set -eu
cd "$(dirname "$0")/.."
seconds=60
runs=""
jobs=1
while getopts t:r:j: flag; do
    case $flag in
        t) seconds=$OPTARG ;;
        r) runs=$OPTARG ;;
        j) jobs=$OPTARG ;;
        *) echo "usage: $0 [-t SECONDS] [-r RUNS] [-j JOBS] [TARGET...]" >&2; exit 64 ;;
    esac
done
shift $((OPTIND - 1))

CC=${CC:-clang-14}
CXX=${CXX:-clang++-14}
# The build folder of the fuzz preset, which holds the flags (small stream
# buffers there let short inputs cross the engine's buffer refills).
build=build-fuzz
cmake --preset fuzz -DCMAKE_C_COMPILER="$CC" -DCMAKE_CXX_COMPILER="$CXX" >/dev/null
targets=${*:-convert format screen}
for target in $targets; do
    cmake --build --preset fuzz -j"${LISTXFR_BUILD_JOBS:-$(nproc)}" --target "fuzz_$target"
done

# Lines of up to 8191 characters must be reachable; value texts stay short.
max_len() {
    case $1 in
        convert) echo 32768 ;;
        screen) echo 4096 ;;
        *) echo 512 ;;
    esac
}

# The engine target writes its input and outputs to files: keep them in
# memory where the machine allows.
if [ -z "${TMPDIR:-}" ] && [ -d /dev/shm ] && [ -w /dev/shm ]; then export TMPDIR=/dev/shm; fi
export LISTXFR_BACKEND=headless
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0"
pids=""
root=$(pwd)
for target in $targets; do
    work="$root/$build/run-$target"
    mkdir -p "$build/corpus/$target" "$build/crashes/$target" "$work"
    # Findings of an earlier run were reported then; this run's are its own.
    rm -f "$work"/fuzz-*.log "$build/crashes/$target"/*
    if [ -n "$runs" ]; then
        limit="-runs=$runs"; label="$runs runs"
    else
        limit="-max_total_time=$seconds"; label="$seconds s"
    fi
    parallel=""
    if [ "$jobs" -gt 1 ]; then parallel="-jobs=$jobs -workers=$jobs"; fi
    log="$build/fuzz-$target.log"
    echo "fuzz_$target: $label, log in $log"
    # Parallel jobs write their logs to the working folder, one per target.
    (cd "$work" && exec "$root/$build/fuzz/fuzz_$target" "$limit" -max_len="$(max_len "$target")" \
        -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 $parallel \
        -artifact_prefix="$root/$build/crashes/$target/" \
        "$root/$build/corpus/$target" "$root/fuzz/corpus/$target") >"$log" 2>&1 &
    pids="$pids $!:$target"
done

# Executions of a target, summed over its parallel jobs.
# With parallel jobs the main log repeats the jobs' own logs.
executions() {
    logs="$build/fuzz-$1.log"
    if ls "$build/run-$1"/fuzz-*.log >/dev/null 2>&1; then logs="$build/run-$1/fuzz-*.log"; fi
    # shellcheck disable=SC2086
    cat $logs | awk '/stat::number_of_executed_units/ { total += $2 } END { print total + 0 }'
}

status=0
for entry in $pids; do
    pid=${entry%%:*}
    target=${entry#*:}
    if wait "$pid" && ! ls "$build/crashes/$target" | grep -q .; then
        echo "fuzz_$target: clean ($(executions "$target") executions)"
    else
        echo "fuzz_$target: FAILED; see $build/fuzz-$target.log and $build/crashes/$target/" >&2
        tail -n 40 "$build/fuzz-$target.log" "$build/run-$target"/fuzz-*.log 2>/dev/null >&2
        status=1
    fi
done
exit $status
