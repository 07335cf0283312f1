#!/usr/bin/env bash
# Installs what is needed, builds the program and runs it: its main frame opens. On the first run a
# settings folder is made (tools/first-settings.sh). Arguments are files to open.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/tools/install-deps.sh"
"$top/tools/build.sh" --target aldrane
build=${ALDRANE_BUILD_DIR:-$top/build}
"$top/tools/first-settings.sh" "$build"
exec "$build/aldrane" "$@"
