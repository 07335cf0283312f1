#!/usr/bin/env bash
# Installs what is needed, builds the program and runs it.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/tools/install-deps.sh"
"$top/tools/build.sh" --target aldrane
exec "${ALDRANE_BUILD_DIR:-$top/build}/aldrane" "$@"
