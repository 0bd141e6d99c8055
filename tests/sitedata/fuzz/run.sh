#!/usr/bin/env bash
# Builds the fuzz targets with clang (libFuzzer and AddressSanitizer) in their own build folder
# and runs each for the given number of seconds (default 60), seeded with the saved inputs in
# corpus/<target>. Needs the Debian package clang. Copy an input that breaks a decoder into
# corpus/<target> with the fix, so every test run replays it.
set -euo pipefail
seconds=${1:-60}
root=$(cd "$(dirname "$0")/../../.." && pwd)
build=${FUZZ_BUILD_DIR:-$root/build-fuzz}
command -v clang++ >/dev/null || { echo "clang++ is missing: apt-get install clang" >&2; exit 1; }
CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja >/dev/null
cmake --build "$build" --target FuzzIconSet FuzzParseTag -j4
here=$(cd "$(dirname "$0")" && pwd)
for target in FuzzIconSet FuzzParseTag; do
  corpus="$build/corpus-$target"
  mkdir -p "$corpus"
  # Inputs up to 1 MB, so that work growing faster than the input shows as a time-out.
  QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=0 \
    "$build/bin/$target" "$corpus" "$here/corpus/$target" -max_total_time="$seconds" -max_len=1048576 \
    -timeout=20 -rss_limit_mb=2048
done
