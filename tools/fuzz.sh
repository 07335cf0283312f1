#!/usr/bin/env bash
# Builds the fuzz targets with clang and libFuzzer in ./build-fuzz; runs one when named:
#   tools/fuzz.sh                      build only
#   tools/fuzz.sh subsetfile_fuzz -max_total_time=60
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=$top/build-fuzz
command -v clang++ >/dev/null || { echo "clang++ is not installed" >&2; exit 1; }
CC=clang CXX=clang++ cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DALDRANE_FUZZ=ON \
  -DCMAKE_CXX_FLAGS="-fsanitize=address,undefined -fno-omit-frame-pointer" >/dev/null
cmake --build "$build" --target subsetfile_fuzz
if [ $# -gt 0 ]; then
  target=$1; shift
  mkdir -p "$build/corpus-$target"
  "$build/tests/fuzz/$target" "$build/corpus-$target" "$@"
fi
