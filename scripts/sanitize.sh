#!/bin/sh
# Builds the whole test suite under AddressSanitizer (with LeakSanitizer)
# and UndefinedBehaviorSanitizer in build-asan/ and runs it headless; with
# --thread, under ThreadSanitizer in build-tsan/ instead, for the layers
# whose engine runs on helper, reader and writer threads. The presets
# asan-ubsan and tsan of CMakePresets.json hold the flags and the options;
# warnings are errors there, as in CI.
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
    preset=tsan
else
    preset=asan-ubsan
fi
# The layers are the preset's unless given.
cmake --preset "$preset" -DCMAKE_C_COMPILER="$CC" -DCMAKE_CXX_COMPILER="$CXX" \
    ${1:+"-DLISTXFR_ONLY=$1"} ${LISTXFR_CORPUS_DIR:+"-DLISTXFR_CORPUS_DIR=$LISTXFR_CORPUS_DIR"}
# Test discovery runs the test programs, so the build step takes the
# preset's sanitizer options too.
cmake --build --preset "$preset" -j"$jobs"
ctest --preset "$preset" -j"$jobs"
