#!/usr/bin/env bash
# The program on a real X display (Xvfb), with HOME and the XDG folders temporary: it opens its main frame
# (a picture of it is written), a second start shows the already-running message while the lock file is
# held, and after the first instance is killed a new start runs.
# Usage: desktop-start.sh <program> <source top>
set -euo pipefail
program=$1
top=$2
work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill -9 "$pid" 2> /dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT
[[ -n ${ALDRANE_DEBUG_KEEP:-} ]] && trap "for p in \"\${pids[@]}\"; do kill -9 \$p 2>/dev/null; done" EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

export HOME=$work/home XDG_CONFIG_HOME=$work/config XDG_RUNTIME_DIR=$work/runtime XDG_DATA_HOME=$work/data
mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR" "$XDG_DATA_HOME"
chmod 700 "$XDG_RUNTIME_DIR"
"$top/tools/first-settings.sh" "$(dirname "$program")" "$work/settings"

# shellcheck source=SCRIPTDIR/../../../tools/x-display.sh
source "$top/tools/x-display.sh"
# The waits below stretch with the machine's load.
stretch=$(load_stretch)
start_display "$work" || { pids+=("$XVFB_PID"); fail "no X display"; }
pids+=("$XVFB_PID")
export QT_QPA_PLATFORM=xcb

# Waits (at most 20 s, stretched) until the process shows a visible window; prints its id. Each look is a search
# of its own, so that one failed search (a display busy under load) does not end the wait.
window_of() {
  local id=
  for _ in $(seq 1 $((200 * stretch))); do
    id=$(xdotool search --onlyvisible --pid "$1" 2> /dev/null | head -1 || true)
    [[ -n $id ]] && break
    sleep 0.1
  done
  echo "$id"
}
lock=$XDG_RUNTIME_DIR/aldrane.lock

ALDRANE_FIRST_PAINT_PNG=$work/main.png "$program" > "$work/first.log" 2>&1 &
first=$!
pids+=($first)
[[ -n $(window_of "$first") ]] || fail "the main frame did not show"
for _ in $(seq 1 $((100 * stretch))); do [[ -s $work/main.png ]] && break; sleep 0.1; done
[[ -s $work/main.png ]] || fail "no picture of the main frame"
if flock -n "$lock" true; then fail "the lock is not held by the running instance"; fi

"$program" > "$work/second.log" 2>&1 &
second=$!
pids+=($second)
[[ -n $(window_of "$second") ]] || fail "the second start showed nothing"
kill -0 "$first" || fail "the first instance ended"
kill -9 "$second"
# The message reached the application log of the settings folder.
sqlite3 "$work/settings/aldrane.DB3" "select Message from HvlAppLog" | grep -q "already running" ||
  fail "the second start did not tell that the program runs"

kill -9 "$first"
wait "$first" 2> /dev/null || true
"$program" > "$work/third.log" 2>&1 &
third=$!
pids+=($third)
[[ -n $(window_of "$third") ]] || fail "no start after the first instance was killed"
if flock -n "$lock" true; then fail "the new instance holds no lock"; fi
[[ -n ${ALDRANE_KEEP_PICTURE:-} ]] && cp "$work/main.png" "$ALDRANE_KEEP_PICTURE"
echo "desktop start: ok"
