#!/usr/bin/env bash
# Starts the program 10 times under one Xvfb server, with a temporary HOME and XDG folders made for the
# run (after one first start that makes the installation's settings), and prints the median
# time from exec to the main frame's first paint (the time its picture of that paint is written; the
# program ends itself after it).
# Usage: tools/startup-time.sh [build folder, default: build]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-${ALDRANE_BUILD_DIR:-$top/build}}" && pwd)
work=$(mktemp -d)
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3> "$work/display" 2> /dev/null &
xvfb=$!
trap 'kill "$xvfb" 2> /dev/null; rm -rf "$work"' EXIT
for _ in $(seq 1 50); do [[ -s $work/display ]] && break; sleep 0.1; done
display=:$(cat "$work/display")
home=$work/home
mkdir -p "$home/config" "$home/runtime" "$home/data"
chmod 700 "$home/runtime"
HOME=$home XDG_CONFIG_HOME=$home/config "$top/tools/first-settings.sh" "$build" "$home/settings"
start_once() {
  rm -f "$home/paint.png"
  HOME=$home XDG_CONFIG_HOME=$home/config XDG_RUNTIME_DIR=$home/runtime XDG_DATA_HOME=$home/data \
    ALDRANE_EXIT_AFTER_FIRST_PAINT=1 ALDRANE_FIRST_PAINT_PNG=$home/paint.png QT_QPA_PLATFORM=xcb DISPLAY=$display \
    "$build/aldrane" > "$home/out.txt" 2>&1 || true
  [[ -s $home/paint.png ]] || { echo "no first paint" >&2; exit 1; }
}
# The first start of an installation writes its settings and default sample; it is timed on its own.
first_start=$(date +%s%N)
start_once
first_ms=$(( ($(date -r "$home/paint.png" +%s%N) - first_start) / 1000000 ))
times=()
for run in $(seq 1 10); do
  start=$(date +%s%N)
  start_once
  times+=($(( ($(date -r "$home/paint.png" +%s%N) - start) / 1000000 )))
done
echo "first start of the installation (ms): $first_ms"
sorted=($(printf '%s\n' "${times[@]}" | sort -n))
echo "runs (ms): ${times[*]}"
echo "median (ms): $(( (sorted[4] + sorted[5]) / 2 ))"
