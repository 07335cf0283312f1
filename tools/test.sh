#!/usr/bin/env bash
# Installs what is needed, builds everything and runs every test.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/tools/install-deps.sh"
"$top/tools/build.sh"
ctest --test-dir "${ALDRANE_BUILD_DIR:-$top/build}" -j"$(nproc)" --output-on-failure --timeout 300
