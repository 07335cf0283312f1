#!/usr/bin/env bash
# Configures and builds the program and its tests in ./build (or $ALDRANE_BUILD_DIR); ALDRANE_WERROR=ON turns
# warnings into errors. With ccache installed every compile goes through it: its cache lies outside the clone
# (ccache's own folder, or $CCACHE_DIR), and paths under the clone are hashed relative to it (base_dir), so
# that every clone of the tree shares the cache. The build keeps line tables only (-g1): enough for a
# backtrace, a quarter less compile time; the test sources keep none. ALDRANE_FULL_DEBUG=1 keeps the full
# debugging information (-g) everywhere.
# ccache serves the units that use the precompiled headers (ALDRANE_PCH, the top CMakeLists.txt) when told that
# the header's macros and time stamps do not matter (sloppiness). Without -j the build runs two jobs more than
# the cores it may use (nproc: the affinity of taskset too), not ninja's count of every core of the machine.
# ALDRANE_CI=1, which CI sets, changes nothing here.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${ALDRANE_BUILD_DIR:-$top/build}
options=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DALDRANE_WERROR="${ALDRANE_WERROR:-OFF}")
if command -v ccache >/dev/null; then
  options+=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$top}
  export CCACHE_NOHASHDIR=${CCACHE_NOHASHDIR:-true}
  export CCACHE_SLOPPINESS=${CCACHE_SLOPPINESS:+$CCACHE_SLOPPINESS,}pch_defines,time_macros,include_file_mtime,include_file_ctime
fi
export CMAKE_BUILD_PARALLEL_LEVEL=${CMAKE_BUILD_PARALLEL_LEVEL:-$(($(nproc) + 2))}
debug=-g1 test_debug=-g0
[ "${ALDRANE_FULL_DEBUG:-0}" = 1 ] && debug=-g test_debug=-g
options+=(-DALDRANE_TEST_DEBUG="$test_debug")
options+=(-DCMAKE_C_FLAGS_RELWITHDEBINFO="-O2 $debug -DNDEBUG" -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 $debug -DNDEBUG")
cmake -S "$top" -B "$build" -G Ninja "${options[@]}" >/dev/null
cmake --build "$build" "$@"
