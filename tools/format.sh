#!/usr/bin/env bash
# Formats with .clang-format the .h/.cpp files under src/ and tests/ that differ from HEAD (staged,
# unstaged and untracked ones); with --all, every such file.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
format=${CLANG_FORMAT:-clang-format}
command -v "$format" >/dev/null || { echo "format.sh: $format not found (tools/install-deps.sh installs it)" >&2; exit 2; }

case "${1:-}" in
  --all) list() { find src tests -type f \( -name '*.h' -o -name '*.cpp' \); } ;;
  "") list() {
        { git diff --name-only --diff-filter=d HEAD -- src tests
          git ls-files --others --exclude-standard -- src tests; } | grep -E '\.(h|cpp)$' || true
      } ;;
  *) echo "usage: tools/format.sh [--all]" >&2; exit 2 ;;
esac

list | sort -u | while IFS= read -r f; do [ -f "$f" ] && printf '%s\0' "$f"; done |
  xargs -0 -r -n 20 -P "$(nproc)" "$format" -i --style=file
