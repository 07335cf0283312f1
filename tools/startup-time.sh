#!/usr/bin/env bash
# Starts the program 10 times under one Xvfb server, each with a fresh HOME and XDG folders, and prints the median
# time from exec to the main frame's first paint (the program ends itself after that paint).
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
times=()
for run in $(seq 1 10); do
  home=$work/$run
  mkdir -p "$home/config" "$home/runtime" "$home/data"
  chmod 700 "$home/runtime"
  HOME=$home XDG_CONFIG_HOME=$home/config "$top/tools/first-settings.sh" "$build" "$home/settings"
  start=$(date +%s%N)
  HOME=$home XDG_CONFIG_HOME=$home/config XDG_RUNTIME_DIR=$home/runtime XDG_DATA_HOME=$home/data \
    ALDRANE_EXIT_AFTER_FIRST_PAINT=1 QT_QPA_PLATFORM=xcb DISPLAY=$display \
    "$build/aldrane" > "$home/out.txt" 2>&1 || true
  end=$(date +%s%N)
  times+=($(( (end - start) / 1000000 )))
done
sorted=($(printf '%s\n' "${times[@]}" | sort -n))
echo "runs (ms): ${times[*]}"
echo "median (ms): $(( (sorted[4] + sorted[5]) / 2 ))"
