#!/bin/sh
# Installs the Debian packages that building and testing LISTXFR needs.
set -e
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO=sudo; fi
$SUDO apt-get update
$SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends \
    cmake make g++ pkg-config \
    libgtest-dev libgmock-dev libbenchmark-dev libcli11-dev \
    libsdl2-dev libx11-dev libfreetype-dev libfontconfig-dev libpng-dev \
    fonts-liberation fonts-dejavu-core \
    xvfb xdotool x11-apps twm openbox xfonts-base \
    clang-14 libclang-rt-14-dev \
    dpkg-dev lintian debootstrap desktop-file-utils appstream shared-mime-info bash-completion
