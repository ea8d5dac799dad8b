#!/bin/sh
# Installs the Debian packages the build and the tests need (run as root).
set -e
PKGS="cmake ninja-build g++ pkg-config ccache qt6-base-dev libgl-dev libusb-1.0-0-dev \
      libgtest-dev libgmock-dev libbenchmark-dev umockdev libumockdev-dev \
      clang-14 libclang-rt-14-dev binutils poppler-utils xvfb xauth libxcb1-dev"
missing=""
for p in $PKGS; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
if [ -n "$missing" ]; then
    apt-get update
    DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends $missing
fi
