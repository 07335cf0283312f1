#!/usr/bin/env bash
# Checks that every .h/.cpp file under src/ and tests/ is formatted as .clang-format says
# (clang-format --dry-run -Werror). Lists the files that are not and exits non-zero.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
format=${CLANG_FORMAT:-clang-format}
command -v "$format" >/dev/null || { echo "check-format.sh: $format not found (tools/install-deps.sh installs it)" >&2; exit 2; }

bad=$(find src tests -type f \( -name '*.h' -o -name '*.cpp' \) -print0 |
  xargs -0 -r -n 1 -P "$(nproc)" sh -c '"$0" --dry-run -Werror --style=file "$1" >/dev/null 2>&1 || printf "%s\n" "$1"' "$format" |
  sort)
[ -z "$bad" ] && exit 0

echo "check-format.sh: $(printf '%s\n' "$bad" | wc -l) file(s) not formatted as .clang-format says:"
printf '%s\n' "$bad" | sed 's/^/  /'
# The first changes, to show what is meant.
for f in $(printf '%s\n' "$bad" | head -3); do
  "$format" --style=file "$f" | diff -u --label "$f" --label "$f (formatted)" "$f" - | head -30 || true
done
echo "Run tools/format.sh (changed files) or tools/format.sh --all ($("$format" --version | sed 's/.*version //'))."
exit 1
