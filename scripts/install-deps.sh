#!/bin/sh
# Installs the Debian packages that building and running LISTXFR need;
# with --tests, also those of its tests and checks (GoogleTest, Xvfb and
# the X tools, clang for the sanitizers and fuzzers, clang-tidy, the
# package checks).
# Uses sudo when not run as root.
set -e
case "${1-}" in
    "") tests=no ;;
    --tests) tests=yes ;;
    *) echo "usage: $0 [--tests]" >&2; exit 2 ;;
esac
build_packages="cmake make g++ pkg-config libcli11-dev
    libsdl2-dev libx11-dev libfreetype-dev libfontconfig-dev libpng-dev
    fonts-liberation"
test_packages="libgtest-dev libgmock-dev libbenchmark-dev fonts-dejavu-core
    xvfb xdotool x11-apps twm openbox xfonts-base
    clang-14 libclang-rt-14-dev clang-tidy-14
    dpkg-dev lintian debootstrap desktop-file-utils appstream shared-mime-info bash-completion"
packages=$build_packages
if [ "$tests" = yes ]; then packages="$packages $test_packages"; fi
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO=sudo; fi
$SUDO apt-get update
# Word splitting of the lists is wanted.
# shellcheck disable=SC2086
$SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends $packages
