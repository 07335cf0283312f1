#!/usr/bin/env bash
# Checks that every .h/.cpp file under src/ and tests/ is formatted as .clang-format says
# (clang-format --dry-run -Werror). Lists the files that are not and exits non-zero.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
format=${CLANG_FORMAT:-clang-format}
command -v "$format" >/dev/null || { echo "check-format.sh: $format not found (tools/install-deps.sh installs it)" >&2; exit 2; }

# Files go to clang-format a hundred at a time (its start-up costs more than checking a file); a file is bad
# when clang-format names it in a violation, or when a batch fails without naming one (then each of its files
# is checked alone).
check_batch() {
  local out
  if out=$("$format" --dry-run -Werror --style=file "$@" 2>&1 >/dev/null); then return; fi
  out=$(printf '%s\n' "$out" | sed -n 's/^\(.*\):[0-9]*:[0-9]*: error: code should be clang-formatted.*/\1/p' | sort -u)
  if [ -n "$out" ]; then printf '%s\n' "$out"; return; fi
  local f
  for f in "$@"; do "$format" --dry-run -Werror --style=file "$f" >/dev/null 2>&1 || printf '%s\n' "$f"; done
}
export -f check_batch
export format
bad=$(find src tests -type f \( -name '*.h' -o -name '*.cpp' \) -print0 |
  xargs -0 -r -n 100 -P "$(nproc)" bash -c 'check_batch "$@"' check_batch | sort -u)
[ -z "$bad" ] && exit 0

echo "check-format.sh: $(printf '%s\n' "$bad" | wc -l) file(s) not formatted as .clang-format says:"
printf '%s\n' "$bad" | sed 's/^/  /'
# The first changes, to show what is meant.
for f in $(printf '%s\n' "$bad" | head -3); do
  "$format" --style=file "$f" | diff -u --label "$f" --label "$f (formatted)" "$f" - | head -30 || true
done
echo "Run tools/format.sh (changed files) or tools/format.sh --all ($("$format" --version | sed 's/.*version //'))."
exit 1
