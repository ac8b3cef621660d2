#!/bin/sh
# Builds the whole test suite under AddressSanitizer (with LeakSanitizer)
# and UndefinedBehaviorSanitizer in build-asan/ and runs it headless; with
# --thread, under ThreadSanitizer in build-tsan/ instead, for the layers
# whose engine runs on helper, reader and writer threads.
#
#   scripts/sanitize.sh [--thread] [LAYERS]
#
# LAYERS: a ;-separated list of layer folders as for LISTXFR_ONLY (default:
# every layer; with --thread, "support;format;convert;cli"). Uses clang-14
# when present, else g++. LISTXFR_BUILD_JOBS sets the parallel jobs
# (default: the number of cores); LISTXFR_CORPUS_DIR, when set, the folder
# of real exports.
set -eu
cd "$(dirname "$0")/.."
sanitizer=address
if [ "${1:-}" = --thread ]; then
    sanitizer=thread
    shift
fi
jobs=${LISTXFR_BUILD_JOBS:-$(nproc)}
if command -v clang++-14 >/dev/null 2>&1; then
    CC=${CC:-clang-14}
    CXX=${CXX:-clang++-14}
else
    CC=${CC:-gcc}
    CXX=${CXX:-g++}
fi
if [ "$sanitizer" = thread ]; then
    layers=${1:-support;format;convert;cli}
    build=build-tsan
    flags="-fsanitize=thread -fno-omit-frame-pointer -g -O1"
    linked="-fsanitize=thread"
else
    layers=${1:-}
    build=build-asan
    flags="-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer -g -O1"
    linked="-fsanitize=address,undefined"
fi
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER="$CC" -DCMAKE_CXX_COMPILER="$CXX" \
    -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" \
    -DCMAKE_EXE_LINKER_FLAGS="$linked" \
    -DLISTXFR_ONLY="$layers" ${LISTXFR_CORPUS_DIR:+"-DLISTXFR_CORPUS_DIR=$LISTXFR_CORPUS_DIR"}
# Test discovery runs the test programs, so the options apply from here on.
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:strict_string_checks=1:detect_stack_use_after_return=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
# A race fails the test that shows it, with both stacks.
export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1"
# System libraries that keep one-time state for the whole process
# (fontconfig's default configuration, D-Bus under SDL) and free it never;
# only allocations made inside them are passed over.
mkdir -p "$build"
cat >"$build"/lsan.supp <<'SUPPRESSIONS'
leak:libfontconfig.so
leak:libdbus-1.so
SUPPRESSIONS
export LSAN_OPTIONS="suppressions=$(pwd)/$build/lsan.supp:print_suppressions=0"
export LISTXFR_BACKEND=headless
cmake --build "$build" -j"$jobs"
ctest --test-dir "$build" --output-on-failure -j"$jobs"
