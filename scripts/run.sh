#!/bin/sh
# Installs what is needed, builds LISTXFR and starts it.
set -e
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release
cmake --build build -j"$(nproc)"
if [ -x build/app/listxfr ]; then
    exec build/app/listxfr "$@"
fi
exec build/cli/listxfr-convert --help
