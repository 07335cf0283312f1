#!/usr/bin/env bash
# Runs the clang-tidy naming checks (.clang-tidy, src/platform/.clang-tidy) over the sources of src/
# with the build's compile_commands.json, in parallel; lists every finding and exits non-zero on any.
# Usage: tools/tidy.sh [--changed [base]] [build-dir]   (build-dir default: $ALDRANE_BUILD_DIR, else ./build;
# configured if needed). With --changed only the units that the change touches are checked: the changed
# sources of src/ and every unit that includes a changed header (from the build's dependency records), the
# change being the one since base (default: the merge base with origin/main, or the previous commit when
# HEAD is that merge base) plus the uncommitted files. A change of the tidy configuration, of a CMake file
# or of the build script (the compile flags) checks every unit, as does a tree without those records.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
changed_only=0
base=
if [ "${1:-}" = --changed ]; then
  changed_only=1
  shift
  if [ $# -gt 0 ] && git -C "$top" rev-parse -q --verify "$1^{commit}" >/dev/null 2>&1; then
    base=$1
    shift
  fi
fi
build=${1:-${ALDRANE_BUILD_DIR:-$top/build}}
tidy=${CLANG_TIDY:-clang-tidy}
command -v "$tidy" >/dev/null || { echo "tidy.sh: $tidy not found (tools/install-deps.sh installs it)" >&2; exit 2; }
if [ ! -f "$build/compile_commands.json" ]; then
  cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
build=$(cd "$build" && pwd)

out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
# The translation units under src/, not the generated ones in the build folder; the sources of a unity unit
# each with a command of its own (tools/unity_units.py).
mkdir "$out/db"
/usr/bin/python3 "$top/tools/unity_units.py" "$build" >"$out/db/compile_commands.json"
grep -o '"file": *"[^"]*"' "$out/db/compile_commands.json" | sed 's/^"file": *"//; s/"$//' |
  grep "^$top/src/" | sort -u >"$out/files" || true
[ -s "$out/files" ] || { echo "tidy.sh: no source of src/ in $build/compile_commands.json" >&2; exit 2; }

# The units a change touches, or all of them (see the usage above).
select_changed() {
  if [ -z "$base" ]; then
    base=$(git -C "$top" merge-base HEAD origin/main 2>/dev/null) || base=
    if [ -z "$base" ] || [ "$base" = "$(git -C "$top" rev-parse HEAD)" ]; then
      base=$(git -C "$top" rev-parse -q --verify 'HEAD^' 2>/dev/null) || base=
    fi
  fi
  [ -n "$base" ] || { echo "tidy.sh: no base commit: every unit" >&2; return; }
  { git -C "$top" diff --name-only "$base" HEAD; git -C "$top" diff --name-only HEAD;
    git -C "$top" ls-files --others --exclude-standard; } | sort -u >"$out/changed"
  if grep -qE '(^|/)(\.clang-tidy|CMakeLists\.txt)$|^cmake/|^tools/(tidy|build)\.sh$|^\.ci/' "$out/changed"; then
    echo "tidy.sh: the tidy configuration or the build changed since ${base:0:12}: every unit" >&2
    return
  fi
  ninja -C "$build" -t deps >"$out/deps" 2>/dev/null || true
  [ -s "$out/deps" ] || { echo "tidy.sh: no dependency records in $build: every unit" >&2; return; }
  /usr/bin/python3 - "$build" "$top" "$out/changed" "$out/deps" "$out/files" >"$out/selected" <<'PY'
import os, sys
build, top, changed, deps, files = sys.argv[1:6]
changed = {os.path.realpath(os.path.join(top, line.strip())) for line in open(changed) if line.strip()}
units = {os.path.realpath(line.strip()): line.strip() for line in open(files) if line.strip()}
selected = set(units) & changed
# The sources an object was compiled from: its unit's, or each of a unity unit's.
sources, hit = set(), False
for line in list(open(deps)) + ['end:']:
    if line.strip() and not line.startswith(' '):
        if hit:
            selected |= sources
        sources, hit = set(), False
    elif line.strip():
        path = os.path.realpath(os.path.join(build, line.strip()))
        if path in units:
            sources.add(path)
        hit = hit or path in changed
print('\n'.join(sorted(units[path] for path in selected if path in units)))
PY
  grep -v '^$' "$out/selected" >"$out/files" || true
  echo "tidy.sh: $(wc -l <"$out/files") unit(s) touched since ${base:0:12}" >&2
}
if [ "$changed_only" = 1 ]; then
  select_changed
  [ -s "$out/files" ] || { echo "tidy.sh: no unit of src/ changed"; exit 0; }
fi

# One log per translation unit; a unit that clang-tidy cannot compile counts as a finding. Compiler warnings
# (and -Werror of a CI build) are left to the compiler.
tr '\n' '\0' <"$out/files" |
  xargs -0 -n 1 -P "$(nproc)" sh -c '
    log="$2/$(printf %s "$4" | tr / _).log"
    "$0" -p "$1" --quiet --extra-arg=-Wno-everything --header-filter="^$3/src/" "$4" >"$log" 2>&1 || echo "$4:1:1: error: clang-tidy failed" >>"$log"
  ' "$tidy" "$out/db" "$out" "$top"

# Headers are seen from several units: each finding once.
grep -h -E '^[^ ]+:[0-9]+:[0-9]+: (warning|error): ' "$out"/*.log | sed "s|^$top/||" | sort -u >"$out/findings" || true
if [ -s "$out/findings" ]; then
  cat "$out/findings"
  echo "tidy.sh: $(wc -l <"$out/findings") finding(s) in $(cut -d: -f1 "$out/findings" | sort -u | wc -l) file(s)" >&2
  exit 1
fi
echo "tidy.sh: $(wc -l <"$out/files") translation units, no finding"
