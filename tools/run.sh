#!/usr/bin/env bash
# Installs what is needed, builds the program and runs it: its main frame opens. On the first run a
# settings folder is made (tools/first-settings.sh). Arguments are files to open; a first --demo sets up
# and starts the demonstration analyzer (unit 1, serial DEM1).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/tools/install-deps.sh"
"$top/tools/build.sh" --target aldrane
build=${ALDRANE_BUILD_DIR:-$top/build}
demo=()
if [[ ${1:-} == --demo ]]; then demo=(--demo); shift; fi
"$top/tools/first-settings.sh" "${demo[@]}" "$build"
exec "$build/aldrane" "$@"
