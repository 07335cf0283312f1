#!/usr/bin/env bash
# Builds the libFuzzer targets with clang in ./build-fuzz (the libraries instrumented too) and runs them:
#   tools/fuzz.sh                            build every target
#   tools/fuzz.sh all <seconds>              run every target for that long each (ALDRANE_FUZZ_JOBS at a time,
#                                            default 1, at most 3); a summary of cov/ft per target at the end
#   tools/fuzz.sh <target> [libFuzzer args]  build and run one target
# A run grows build-fuzz/corpus-<target> from the seeds in tests/fuzz/seeds/<target>/ and those the target
# writes itself, stops at the first sanitizer report (the input is kept as build-fuzz/findings/<target>-*),
# logs to build-fuzz/logs/<target>.log and removes the temporary files of the target.
# ALDRANE_FUZZ_BUILD_JOBS sets the parallel compile jobs (default 3).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=$top/build-fuzz
command -v clang++ >/dev/null || { echo "clang++ is not installed" >&2; exit 1; }

launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
CC=clang CXX=clang++ cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DALDRANE_FUZZ=ON \
  "${launcher[@]}" >/dev/null
# One named target builds alone; otherwise every target is built.
build_target=fuzz_targets
case "${1:-all}" in all) ;; *) build_target=$1 ;; esac
cmake --build "$build" --target "$build_target" -- -j"${ALDRANE_FUZZ_BUILD_JOBS:-3}"
mkdir -p "$build/logs" "$build/findings"

targets() {
  find "$build/tests/fuzz" -maxdepth 1 -type f -name '*_fuzz' -perm -u+x -printf '%f\n' | sort
}

# run_target <target> [libFuzzer args]: one run in a temporary folder of its own.
run_target() {
  local target=$1
  shift
  local binary=$build/tests/fuzz/$target
  [ -x "$binary" ] || { echo "no fuzz target $target (known: $(targets | tr '\n' ' '))" >&2; return 2; }
  local tmp corpus=$build/corpus-$target seeds=$build/seeds-$target
  # Files the target writes go to memory where it can: the readers sync what they write.
  local base=${TMPDIR:-/tmp}
  [ -d /dev/shm ] && [ -w /dev/shm ] && base=/dev/shm
  tmp=$(mktemp -d "$base/aldrane-fuzz-$target.XXXXXX")
  mkdir -p "$corpus"
  rm -rf "$seeds"
  mkdir -p "$seeds"
  local dirs=("$corpus" "$seeds")
  [ -d "$top/tests/fuzz/seeds/$target" ] && dirs+=("$top/tests/fuzz/seeds/$target")
  local rc=0
  (cd "$tmp" && TMPDIR=$tmp ALDRANE_FUZZ_SEEDS=$seeds \
    ASAN_OPTIONS=${ASAN_OPTIONS:-abort_on_error=1:detect_leaks=1} \
    UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1} \
    "$binary" -artifact_prefix="$build/findings/$target-" "$@" "${dirs[@]}") || rc=$?
  rm -rf "$tmp" "$seeds"
  return $rc
}

# The last status line of a run's log: "cov: N ft: N corp: ..."
summary() {
  grep -Eo 'cov: [0-9]+ ft: [0-9]+ corp: [0-9]+/[^ ]+' "$build/logs/$1.log" | tail -1
}

# Every source of tests/fuzz is a target (CMake refuses one without), so all of them are built and run.
if [ "$build_target" = fuzz_targets ]; then
  sources=$(find "$top/tests/fuzz" -maxdepth 1 -name '*Fuzz.cpp' | wc -l)
  built=$(targets | wc -l)
  [ "$built" -eq "$sources" ] || { echo "built $built fuzz targets for $sources sources in tests/fuzz" >&2; exit 1; }
fi

if [ $# -eq 0 ]; then
  exit 0
fi

if [ "$1" = all ]; then
  seconds=${2:?"usage: tools/fuzz.sh all <seconds>"}
  jobs=${ALDRANE_FUZZ_JOBS:-1}
  [ "$jobs" -gt 3 ] && jobs=3
  failed=()
  for target in $(targets); do
    while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n || true; done
    echo "fuzzing $target for ${seconds}s"
    rm -f "$build/logs/$target.rc"
    (
      rc=0
      run_target "$target" -max_total_time="$seconds" -print_final_stats=1 >"$build/logs/$target.log" 2>&1 || rc=$?
      echo "$rc" >"$build/logs/$target.rc"
    ) &
  done
  wait
  for target in $(targets); do
    printf '%-22s %s\n' "$target" "$(summary "$target")"
    [ "$(cat "$build/logs/$target.rc" 2>/dev/null)" = 0 ] || failed+=("$target")
  done
  if [ ${#failed[@]} -gt 0 ]; then
    echo "findings in: ${failed[*]} (see build-fuzz/logs and build-fuzz/findings)" >&2
    exit 1
  fi
  exit 0
fi

target=$1
shift
run_target "$target" "$@" 2>&1 | tee "$build/logs/$target.log"
exit "${PIPESTATUS[0]}"
