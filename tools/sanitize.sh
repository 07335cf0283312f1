#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer (g++) in ./build-sanitize (or
# $ALDRANE_SANITIZE_DIR) and runs every test; extra arguments go to the build. Not part of CI: it takes
# several times as long as the plain build.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${ALDRANE_SANITIZE_DIR:-$top/build-sanitize}
flags="-fsanitize=address,undefined -fno-omit-frame-pointer"
CC=gcc CXX=g++ cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" \
  -DCMAKE_EXE_LINKER_FLAGS="$flags" -DCMAKE_SHARED_LINKER_FLAGS="$flags" >/dev/null
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_stack_use_after_return=1:strict_init_order=1}
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
# The sanitized program runs slower: the journeys' waits stretch by this much more.
export ALDRANE_JOURNEY_SLOWDOWN=${ALDRANE_JOURNEY_SLOWDOWN:-3}
cmake --build "$build" "$@"
ctest --test-dir "$build" -j"$(nproc)" --output-on-failure --timeout 600
