#!/usr/bin/env bash
# Runs the clang-tidy naming checks (.clang-tidy, src/platform/.clang-tidy) over the sources of src/
# with the build's compile_commands.json, in parallel; lists every finding and exits non-zero on any.
# Usage: tools/tidy.sh [build-dir]   (default: $ALDRANE_BUILD_DIR, else ./build; configured if needed)
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-${ALDRANE_BUILD_DIR:-$top/build}}
tidy=${CLANG_TIDY:-clang-tidy}
command -v "$tidy" >/dev/null || { echo "tidy.sh: $tidy not found (tools/install-deps.sh installs it)" >&2; exit 2; }
if [ ! -f "$build/compile_commands.json" ]; then
  cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
build=$(cd "$build" && pwd)

out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
# The translation units under src/, not the generated ones in the build folder.
grep -o '"file": *"[^"]*"' "$build/compile_commands.json" | sed 's/^"file": *"//; s/"$//' |
  grep "^$top/src/" | sort -u >"$out/files" || true
[ -s "$out/files" ] || { echo "tidy.sh: no source of src/ in $build/compile_commands.json" >&2; exit 2; }

# One log per translation unit; a unit that clang-tidy cannot compile counts as a finding. Compiler warnings
# (and -Werror of a CI build) are left to the compiler.
tr '\n' '\0' <"$out/files" |
  xargs -0 -n 1 -P "$(nproc)" sh -c '
    log="$2/$(printf %s "$4" | tr / _).log"
    "$0" -p "$1" --quiet --extra-arg=-Wno-everything --header-filter="^$3/src/" "$4" >"$log" 2>&1 || echo "$4:1:1: error: clang-tidy failed" >>"$log"
  ' "$tidy" "$build" "$out" "$top"

# Headers are seen from several units: each finding once.
grep -h -E '^[^ ]+:[0-9]+:[0-9]+: (warning|error): ' "$out"/*.log | sed "s|^$top/||" | sort -u >"$out/findings" || true
if [ -s "$out/findings" ]; then
  cat "$out/findings"
  echo "tidy.sh: $(wc -l <"$out/findings") finding(s) in $(cut -d: -f1 "$out/findings" | sort -u | wc -l) file(s)" >&2
  exit 1
fi
echo "tidy.sh: $(wc -l <"$out/files") translation units, no finding"
