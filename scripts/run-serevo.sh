#!/bin/sh
# Sets up, builds and starts Serevo.
set -e
cd "$(dirname "$0")/.."
sh scripts/setup-deps.sh
cmake --preset release
cmake --build --preset release
exec ./build/release/spi/Serevo
