#!/usr/bin/env bash
# Builds the fuzz targets with clang (libFuzzer and AddressSanitizer) in their own build folder
# and runs each for the given number of seconds (default 60). Needs the Debian package clang.
set -euo pipefail
seconds=${1:-60}
root=$(cd "$(dirname "$0")/../../.." && pwd)
build=${FUZZ_BUILD_DIR:-$root/build-fuzz}
command -v clang++ >/dev/null || { echo "clang++ is missing: apt-get install clang" >&2; exit 1; }
CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja >/dev/null
cmake --build "$build" --target FuzzIconSet FuzzParseTag -j4
for target in FuzzIconSet FuzzParseTag; do
  corpus="$build/corpus-$target"
  mkdir -p "$corpus"
  QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=0 \
    "$build/bin/$target" "$corpus" -max_total_time="$seconds" -max_len=8192 -rss_limit_mb=2048
done
