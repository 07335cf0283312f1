#!/usr/bin/env bash
# Starts the program 10 times under one Xvfb server, with a temporary HOME and XDG folders made for the
# run (after one first start that makes the installation's settings), and prints the median
# time from exec to the main frame's first paint (the time of the mark file the program writes after that
# paint; it ends itself after it). Ten more starts that also write the paint's picture give the PNG's cost.
# Usage: tools/startup-time.sh [build folder, default: build]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-${ALDRANE_BUILD_DIR:-$top/build}}" && pwd)
work=$(mktemp -d)
# shellcheck source=SCRIPTDIR/x-display.sh
source "$top/tools/x-display.sh"
XVFB_PID=
trap 'kill "$XVFB_PID" 2> /dev/null; rm -rf "$work"' EXIT
start_display "$work" || exit 1
display=$DISPLAY
home=$work/home
mkdir -p "$home/config" "$home/runtime" "$home/data"
chmod 700 "$home/runtime"
HOME=$home XDG_CONFIG_HOME=$home/config "$top/tools/first-settings.sh" "$build" "$home/settings"
# One start; its time to the mark, or with "png" to the picture written after the mark.
start_once() {
  rm -f "$home/paint.mark" "$home/paint.png"
  local png=()
  [[ ${1:-} == png ]] && png=(ALDRANE_FIRST_PAINT_PNG="$home/paint.png")
  local start end
  start=$(date +%s%N)
  env HOME="$home" XDG_CONFIG_HOME="$home/config" XDG_RUNTIME_DIR="$home/runtime" XDG_DATA_HOME="$home/data" \
    ALDRANE_EXIT_AFTER_FIRST_PAINT=1 ALDRANE_FIRST_PAINT_MARK="$home/paint.mark" "${png[@]}" QT_QPA_PLATFORM=xcb \
    DISPLAY="$display" "$build/aldrane" > "$home/out.txt" 2>&1 || true
  [[ -e $home/paint.mark ]] || { echo "no first paint" >&2; exit 1; }
  end=$(date -r "$home/paint.mark" +%s%N)
  if [[ ${1:-} == png ]]; then
    [[ -s $home/paint.png ]] || { echo "no picture of the first paint" >&2; exit 1; }
    end=$(date -r "$home/paint.png" +%s%N)
  fi
  echo $(( (end - start) / 1000000 ))
}
median() {
  local sorted
  sorted=($(printf '%s\n' "$@" | sort -n))
  echo $(( (sorted[4] + sorted[5]) / 2 ))
}
# The first start of an installation writes its settings and default sample; it is timed on its own.
first_ms=$(start_once)
times=()
for _ in $(seq 1 10); do times+=("$(start_once)"); done
with_png=()
for _ in $(seq 1 10); do with_png+=("$(start_once png)"); done
echo "first start of the installation (ms): $first_ms"
echo "runs (ms): ${times[*]}"
echo "median (ms): $(median "${times[@]}")"
echo "runs with the picture of the first paint (ms): ${with_png[*]}"
echo "median with the picture (ms): $(median "${with_png[@]}")"
