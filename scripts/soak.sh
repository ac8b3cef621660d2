#!/bin/sh
# Load, by hand (not a CI step): builds the soak program in build-soak/ and
# runs that many GUI conversions in a row (default 1000) headless in one
# process, every list in turn: press, both dialogs, the option screen, the
# wait window, OK. Prints VmRSS and VmHWM, open descriptors, live windows
# and memory blocks at the start, after 100 and at the end; fails when
# descriptors, windows or blocks grow, or memory grows after the first 100.
#
#   scripts/soak.sh [CONVERSIONS]
set -eu
cd "$(dirname "$0")/.."
conversions=${1:-1000}
build=build-soak
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j"${LISTXFR_BUILD_JOBS:-$(nproc)}" --target soak_gui listxfr-convert
LISTXFR_BACKEND=headless LISTXFR_SOAK_CONVERSIONS="$conversions" "$build/tests/app/soak_gui"
