#!/bin/sh
# Installs what is needed, the test tools too (with sudo when not root),
# builds everything (warnings are errors) and runs every test, and
# clang-tidy over the whole tree; then the reliability checks: the
# whole suite again under ASan and UBSan, the threaded layers under TSan,
# and a short fuzz run of every target; last, the Debian package, built,
# checked and installed in a fresh root.
set -e
cd "$(dirname "$0")/.."
./scripts/install-deps.sh --tests
# The release preset, with warnings as errors as in every CI build.
cmake --preset release -DLISTXFR_WERROR=ON ${LISTXFR_CORPUS_DIR:+"-DLISTXFR_CORPUS_DIR=$LISTXFR_CORPUS_DIR"}
cmake --build --preset release -j"$(nproc)"
ctest --preset release -j"$(nproc)"
./scripts/tidy.sh build

./scripts/sanitize.sh
./scripts/sanitize.sh --thread
# The fuzz targets run side by side; on few cores each gets less time so
# that the whole run stays short.
cores=$(nproc)
if [ "$cores" -ge 8 ]; then fuzz_seconds=60; elif [ "$cores" -ge 4 ]; then fuzz_seconds=40; else fuzz_seconds=20; fi
./scripts/fuzz.sh -t "$fuzz_seconds"

./tests/package/run.sh build
