# shellcheck shell=bash
# Sourced by the scripts that run the program on an X server of their own (bash).
#
# load_stretch: the factor by which waits stretch with the machine's load, the one-minute load per core rounded
# up (1 to 10).
# start_display WORK: starts Xvfb on a display number it picks itself and exports DISPLAY once the server has
# said it is ready; the server's pid is in XVFB_PID, its output in WORK/xvfb.log. Returns non-zero (with a
# message on standard error) when the server ends or says nothing within 30 s, stretched. -noreset keeps the
# server from resetting when its last client leaves: a client connecting during such a reset (the program
# starting while an xdotool run ends) is refused and ends with "the display cannot be reached".

load_stretch() {
  awk -v cores="$(nproc)" '{ f = int($1 / cores + 0.999); print (f < 1 ? 1 : (f > 10 ? 10 : f)) }' /proc/loadavg
}

start_display() {
  local work=$1 number=
  XVFB_PID=
  rm -f "$work/display"
  mkfifo "$work/display"
  # Xvfb writes the display number to the pipe once it accepts connections, and closes it; the read ends at the
  # number, at the server's end (the pipe closed empty), or at the limit.
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3> "$work/display" 2> "$work/xvfb.log" &
  # shellcheck disable=SC2034 # read by the caller
  XVFB_PID=$!
  read -r -t $((30 * $(load_stretch))) number < "$work/display" || true
  if [[ ! $number =~ ^[0-9]+$ ]]; then
    echo "Xvfb did not start (${number:-no display number}); its log:" >&2
    cat "$work/xvfb.log" >&2 || true
    return 1
  fi
  export DISPLAY=:$number
  if ! xdotool getdisplaygeometry > /dev/null 2>&1; then
    echo "the display $DISPLAY does not answer" >&2
    return 1
  fi
}
