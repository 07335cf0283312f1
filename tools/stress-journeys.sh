#!/usr/bin/env bash
# Runs every journey N times (default 1) with every core kept busy, and prints the failures.
#   tools/stress-journeys.sh [N]
# The build is $ALDRANE_BUILD_DIR (default ./build, built already). The cores are kept busy by one `yes` loop a
# core (ALDRANE_STRESS_BUSY loops), each bound in time and ended with the script; the journeys run as ctest runs
# them (ALDRANE_STRESS_JOBS at once, default the number of cores). Each run's ctest log is kept in
# <build>/stress-journeys/. Exit status 0 when no journey failed.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${ALDRANE_BUILD_DIR:-$top/build}
runs=${1:-1}
cores=$(nproc)
busy=${ALDRANE_STRESS_BUSY:-$cores}
jobs=${ALDRANE_STRESS_JOBS:-$cores}
logs=$build/stress-journeys
[[ $runs =~ ^[1-9][0-9]*$ ]] || { echo "usage: $0 [N]" >&2; exit 2; }
[ -x "$build/aldrane" ] || { echo "no program at $build/aldrane: build first (tools/build.sh)" >&2; exit 2; }
mkdir -p "$logs"

loops=()
stop_loops() {
  for pid in "${loops[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${loops[@]}"; do wait "$pid" 2>/dev/null || true; done
  loops=()
}
trap stop_loops EXIT
# Bound in time should the script itself be killed without its trap.
for _ in $(seq "$busy"); do
  timeout 3h yes >/dev/null &
  loops+=("$!")
done

echo "stress-journeys: $runs run(s) of every journey, $jobs at once, $busy busy loops on $cores cores"
started=$(date +%s)
failures=0
declare -A failed
for run in $(seq "$runs"); do
  log=$logs/run-$run.log
  begun=$(date +%s)
  ctest --test-dir "$build" -L journey -j"$jobs" --output-on-failure >"$log" 2>&1 || true
  names=$(sed -n 's/^[[:space:]]*[0-9]* - \(journey_[A-Za-z0-9_]*\) (.*/\1/p' "$log" | sort -u)
  total=$(sed -n 's/.*tests passed, [0-9]* tests failed out of \([0-9]*\).*/\1/p' "$log")
  [ -n "$total" ] || total=$(grep -c 'Test *#' "$log" || true)
  count=$(printf '%s' "$names" | grep -c . || true)
  load=$(cut -d' ' -f1 /proc/loadavg)
  echo "run $run: $count of $total journeys failed in $(($(date +%s) - begun)) s (load $load)${names:+: $(echo $names)}"
  for name in $names; do
    failed[$name]=$((${failed[$name]:-0} + 1))
    # The journey's own account: the line it fails with.
    grep -m1 "^journey ${name#journey_}: FAILED" "$log" | cut -c1-400 | sed 's/^/    /' || true
  done
  failures=$((failures + count))
done
stop_loops
echo "stress-journeys: $failures failure(s) in $runs run(s), $(($(date +%s) - started)) s"
for name in "${!failed[@]}"; do echo "  $name: failed ${failed[$name]} of $runs"; done
[ "$failures" -eq 0 ]
