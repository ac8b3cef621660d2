#!/bin/sh
# Installs what building and running need (not the test tools), builds
# LISTXFR without its tests and starts it. Uses sudo when not run as root.
set -e
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
cmake --preset release -DBUILD_TESTING=OFF
cmake --build --preset release -j"$(nproc)"
if [ -x build/app/listxfr ]; then
    exec build/app/listxfr "$@"
fi
exec build/cli/listxfr-convert --help
