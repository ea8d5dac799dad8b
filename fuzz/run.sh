#!/bin/sh
# Builds the file readers' fuzz targets (memory images, message files, device
# definitions, the LED display driver's data file) with clang's libFuzzer (and
# ASan/UBSan) in their own build folder and runs each for a bounded time, as
# many at a time as there are cores. FUZZ_SECONDS sets the time per target
# (20 s by default), FUZZ_JOBS how many run at once.
set -e
cd "$(dirname "$0")/.."
SECONDS_EACH=${FUZZ_SECONDS:-20}
OUT=${FUZZ_BUILD_DIR:-build/fuzz}
CXX=${FUZZ_CXX:-$(command -v clang++-14 || command -v clang++)}
JOBS=${FUZZ_JOBS:-$(nproc)}

# Configured and built with ninja (in parallel, through ccache) from
# fuzz/CMakeLists.txt: the readers' sources once for all targets.
mkdir -p "$OUT"
cmake -S fuzz -B "$OUT" -G Ninja -DCMAKE_CXX_COMPILER="$CXX" -DCMAKE_BUILD_TYPE= \
    >"$OUT/configure.log" 2>&1 || { cat "$OUT/configure.log"; exit 1; }
cmake --build "$OUT" -j "$JOBS"
# The targets, as the build names them.
TARGETS=$(cat "$OUT/targets.txt")
[ -n "$TARGETS" ] || { echo "fuzz: the build names no target"; exit 1; }

# Runs one target for its time; its result goes to $OUT/$t.result.
fuzz_one() {
    t=$1
    corpus="$OUT/corpus/$t"
    mkdir -p "$corpus"
    seeds=""
    [ -d "fuzz/seeds/$t" ] && seeds="fuzz/seeds/$t"
    if "$OUT/$t" -max_total_time="$SECONDS_EACH" -timeout=10 -rss_limit_mb=2048 \
        -artifact_prefix="$OUT/$t-" "$corpus" $seeds >"$OUT/$t.log" 2>&1; then
        echo passed >"$OUT/$t.result"
    else
        echo failed >"$OUT/$t.result"
    fi
}

# JOBS targets at a time: each fuzzes on one core.
running=0
for t in $TARGETS; do
    rm -f "$OUT/$t.result"
    fuzz_one "$t" &
    running=$((running + 1))
    if [ "$running" -ge "$JOBS" ]; then
        wait
        running=0
    fi
done
wait

failed=0
passed=0
for t in $TARGETS; do
    if [ "$(cat "$OUT/$t.result" 2>/dev/null)" = passed ]; then
        echo "fuzz $t: $(grep -o 'Done [0-9]* runs' "$OUT/$t.log" || echo done)"
        passed=$((passed + 1))
    else
        echo "fuzz $t: FAILED"
        tail -n 40 "$OUT/$t.log"
        failed=$((failed + 1))
    fi
done
echo "fuzz: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
