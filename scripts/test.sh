#!/bin/sh
# Sets up, builds (with ASan and UBSan) and runs every test.
set -e
cd "$(dirname "$0")/.."
sh scripts/setup-deps.sh
cmake --preset test
cmake --build --preset test
ctest --preset test
