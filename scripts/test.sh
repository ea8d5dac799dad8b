#!/bin/sh
# Sets up, builds (with ASan and UBSan) and runs every test.
set -e
cd "$(dirname "$0")/.."
sh scripts/setup-deps.sh
cmake --preset test
cmake --build --preset test
# As many tests at a time as there are cores: a test on a loaded core takes
# longer than its time-out allows for.
ctest --preset test -j "$(nproc)"
