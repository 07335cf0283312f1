#!/usr/bin/env bash
# Configures and builds the program and its tests in ./build (or $ALDRANE_BUILD_DIR); ALDRANE_WERROR=ON turns
# warnings into errors.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${ALDRANE_BUILD_DIR:-$top/build}
cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DALDRANE_WERROR="${ALDRANE_WERROR:-OFF}" >/dev/null
cmake --build "$build" "$@"
