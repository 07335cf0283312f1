#!/usr/bin/env bash
# The sample editor in the program's real window (Xvfb), with HOME and the XDG folders temporary: a
# generated sample opens from the command line on its simple editor page (a picture of the frame is
# written), the text typed by xdotool replaces information line 1, the Save button saves it, and the file
# read back holds the text with every other value unchanged.
# Usage: sample-editor-desktop.sh <program> <sample-file-tool> <source top>
set -euo pipefail
program=$1
tool=$2
top=$3
work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill -9 "$pid" 2> /dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*" >&2
  [[ -f $work/program.log ]] && tail -20 "$work/program.log" >&2
  exit 1
}

export HOME=$work/home XDG_CONFIG_HOME=$work/config XDG_RUNTIME_DIR=$work/runtime XDG_DATA_HOME=$work/data
mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR" "$XDG_DATA_HOME"
chmod 700 "$XDG_RUNTIME_DIR"
"$top/tools/first-settings.sh" "$(dirname "$program")" "$work/settings"

sample=$work/settings/data/generated.SMP
"$tool" make "$sample" || fail "the sample could not be made"
"$tool" show "$sample" > "$work/before.txt" || fail "the generated sample does not read"
grep -qx "line1=Generated" "$work/before.txt" || fail "the generated sample lacks its line 1"

# shellcheck source=SCRIPTDIR/../../../../tools/x-display.sh
source "$top/tools/x-display.sh"
# The waits below stretch with the machine's load.
stretch=$(load_stretch)
start_display "$work" || { pids+=("$XVFB_PID"); fail "no X display"; }
pids+=("$XVFB_PID")
export QT_QPA_PLATFORM=xcb

ALDRANE_FIRST_PAINT_PNG=$work/frame.png "$program" "$sample" > "$work/program.log" 2>&1 &
pid=$!
pids+=($pid)
window=""
for _ in $(seq 1 $((200 * stretch))); do
  window=$(xdotool search --onlyvisible --pid "$pid" 2> /dev/null | head -1 || true)
  [[ -n $window ]] && break
  kill -0 "$pid" 2> /dev/null || fail "the program ended"
  sleep 0.1
done
[[ -n $window ]] || fail "the main frame did not show"
xdotool windowfocus --sync "$window" 2> /dev/null || true
# The page lies at the top left of the frame's client area (positions in the window, as the picture of
# the first paint shows them): information line 1, then the container's Save button.
sleep 1
xdotool mousemove --window "$window" 445 71 click 1
xdotool key --delay 30 End
xdotool key --delay 30 --repeat 12 BackSpace
xdotool type --delay 30 "Typed by xdotool"
xdotool mousemove --window "$window" 52 669 click 1

saved=""
for _ in $(seq 1 $((100 * stretch))); do
  if "$tool" show "$sample" > "$work/after.txt" 2> /dev/null && grep -qx "line1=Typed by xdotool" "$work/after.txt"; then
    saved=yes
    break
  fi
  sleep 0.1
done
[[ -n $saved ]] || { cat "$work/after.txt" >&2 || true; fail "the typed line 1 was not saved"; }
diff <(grep -v '^line1=' "$work/before.txt") <(grep -v '^line1=' "$work/after.txt") ||
  fail "the save changed other values of the sample"
[[ -s $work/frame.png ]] || fail "no picture of the main frame with the sample"
[[ -n ${ALDRANE_KEEP_PICTURE:-} ]] && cp "$work/frame.png" "$ALDRANE_KEEP_PICTURE"
echo "sample editor desktop: ok"
