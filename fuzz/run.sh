#!/bin/sh
# Builds the file readers' fuzz targets (memory images, message files, device
# definitions, the LED display driver's data file) with clang's libFuzzer (and
# ASan/UBSan) in their own build folder and runs each for a bounded time.
# FUZZ_SECONDS sets the time per target (20 s by default).
set -e
cd "$(dirname "$0")/.."
SECONDS_EACH=${FUZZ_SECONDS:-20}
OUT=${FUZZ_BUILD_DIR:-build/fuzz}
CXX=${FUZZ_CXX:-$(command -v clang++-14 || command -v clang++)}
TARGETS="hex_reader csv_reader mem_large_reader mem_small_reader bin_reader expert_reader spi_expert_reader definition_reader saa1064_reader"
CODECS="common/memory/image_codecs.cpp common/memory/hex_text.cpp"
EXPERT="i2c/tools/expert_file.cpp i2c/tools/expert_message.cpp common/expert/editor_rules.cpp
        common/expert/message_table.cpp common/expert/text_file.cpp common/memory/hex_text.cpp"
SPI_EXPERT="spi/tools/spi_data_file.cpp spi/tools/spi_message.cpp common/expert/editor_rules.cpp
            common/expert/message_table.cpp common/expert/text_file.cpp common/memory/hex_text.cpp"
DEFINITION="i2c/tools/definition_file.cpp common/ini/ini_file.cpp common/ini/ansi_text.cpp \
            common/memory/hex_text.cpp"

# The sources a target is built from.
sources() {
    case "$1" in
    expert_reader) echo "$EXPERT" ;;
    spi_expert_reader) echo "$SPI_EXPERT" ;;
    definition_reader) echo "$DEFINITION" ;;
    saa1064_reader) echo "i2c/panels/led/saa1064_file.cpp" ;;
    *) echo "$CODECS" ;;
    esac
}

mkdir -p "$OUT"
for t in $TARGETS; do
    "$CXX" -std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
        -I. "fuzz/$t.cpp" $(sources "$t") -o "$OUT/$t"
done

failed=0
passed=0
for t in $TARGETS; do
    corpus="$OUT/corpus/$t"
    mkdir -p "$corpus"
    seeds=""
    [ -d "fuzz/seeds/$t" ] && seeds="fuzz/seeds/$t"
    if "$OUT/$t" -max_total_time="$SECONDS_EACH" -timeout=10 -rss_limit_mb=2048 \
        -artifact_prefix="$OUT/$t-" "$corpus" $seeds >"$OUT/$t.log" 2>&1; then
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
