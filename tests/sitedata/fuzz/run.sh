#!/usr/bin/env bash
# Builds the fuzz targets with clang (libFuzzer and AddressSanitizer) in their own build folder
# and runs each for the given number of seconds (default 60), seeded with its saved inputs in
# tests/<folder>/fuzz/corpus/<target>. Target names after the seconds run only those. Needs the
# Debian packages clang and libclang-rt-14-dev. Copy an input that breaks a decoder into its corpus
# folder with the fix, so every test run replays it.
set -euo pipefail
seconds=${1:-60}
shift || true
root=$(cd "$(dirname "$0")/../../.." && pwd)
build=${FUZZ_BUILD_DIR:-$root/build-fuzz}
command -v clang++ >/dev/null || { echo "clang++ is missing: apt-get install clang libclang-rt-14-dev" >&2; exit 1; }
declare -A corpus
for folder in "$root"/tests/*/fuzz/corpus/*/; do
  corpus[$(basename "$folder")]=${folder%/}
done
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=($(printf '%s\n' "${!corpus[@]}" | sort))
for target in "${targets[@]}"; do
  [ -n "${corpus[$target]:-}" ] || { echo "no fuzz target $target" >&2; exit 1; }
done
CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja >/dev/null
cmake --build "$build" --target "${targets[@]}" -j4
for target in "${targets[@]}"; do
  found="$build/corpus-$target"
  mkdir -p "$found"
  # Inputs up to 1 MB, so that work growing faster than the input shows as a time-out.
  QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=0 \
    "$build/bin/$target" "$found" "${corpus[$target]}" -max_total_time="$seconds" -max_len=1048576 \
    -timeout=20 -rss_limit_mb=2048
done
