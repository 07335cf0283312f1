#!/usr/bin/env bash
# tools/check-layering.sh --compiled on a scratch tree of a few files in the program's layout, built by a tiny
# CMake project: the tree passes as it is; each planted include below, built, fails the check with the message
# given (or passes, for an allowed one). Usage: check-layering-compiled-test.sh [top of tree]
set -euo pipefail
top=$(cd "${1:-$(dirname "$0")/../..}" && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cd "$scratch"
mkdir -p src/platform/os src/persistence/files src/app/settings
cat >CMakeLists.txt <<'EOF'
cmake_minimum_required(VERSION 3.25)
project(scratch CXX)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)
foreach(folder platform persistence app)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/${folder}/*.cpp)
  add_library(${folder} STATIC ${sources})
  target_include_directories(${folder} PUBLIC ${PROJECT_SOURCE_DIR}/src)
endforeach()
EOF
# platform may include the system's headers; a header's includes count at that header, not at the
# file of a higher folder that includes it.
printf '#pragma once\n#include <unistd.h>\ninline long Ticks() { return sysconf(_SC_CLK_TCK); }\n' >src/platform/os/Clock.h
printf '#include "platform/os/Clock.h"\nlong Now() { return Ticks(); }\n' >src/platform/os/Clock.cpp
printf '#pragma once\n#include "platform/os/Clock.h"\nint StoreSize();\n' >src/persistence/files/Store.h
printf '#include "persistence/files/Store.h"\n#include <vector>\nint StoreSize() { return static_cast<int>(Ticks()); }\n' \
  >src/persistence/files/Store.cpp
printf '#pragma once\nstruct CMainFrame {\n  int width = 0;\n};\n' >src/app/MainFrame.h
printf '#pragma once\nstruct CDefaults {\n  int folders = 0;\n};\n' >src/app/settings/Defaults.h
printf '#include "app/MainFrame.h"\n#include "persistence/files/Store.h"\nint Width() { return CMainFrame().width + StoreSize(); }\n' \
  >src/app/MainFrame.cpp
cp -r src pristine
cmake -S . -B build -G Ninja >/dev/null
build() { cmake --build build >build.log 2>&1 || { echo "the scratch tree does not build:" >&2; cat build.log >&2; exit 1; }; }
check() { "$top/tools/check-layering.sh" --compiled build src; }
build
check >/dev/null 2>&1 || { echo "the unchanged scratch tree fails the check:" >&2; check >&2; exit 1; }

# case | file of src/ | text added to it (printf %b) | what the check says ("" = it passes)
cases='
macro|persistence/files/Store.cpp|#define H "app/MainFrame.h"\n#include H|persistence/files/Store.cpp: persistence (layer 3) includes "app/MainFrame.h" of app (layer 16)
continued|persistence/files/Store.cpp|#include \\\n"app/MainFrame.h"|persistence/files/Store.cpp: persistence (layer 3) includes "app/MainFrame.h"
comment|persistence/files/Store.cpp|#/**/include "app/MainFrame.h"|persistence/files/Store.cpp: persistence (layer 3) includes "app/MainFrame.h"
next|persistence/files/Store.cpp|#include_next "app/MainFrame.h"|persistence/files/Store.cpp: persistence (layer 3) includes "app/MainFrame.h"
digraph|persistence/files/Store.cpp|%:include "app/MainFrame.h"|persistence/files/Store.cpp: persistence (layer 3) includes "app/MainFrame.h"
inc|persistence/files/Part.inc|#include "app/MainFrame.h"|persistence/files/Part.inc: persistence (layer 3) includes "app/MainFrame.h"
inc|persistence/files/Store.cpp|#include "persistence/files/Part.inc"|
cxx|persistence/files/Extra.cxx|#include "app/MainFrame.h"\nint Extra() { return 1; }|persistence/files/Extra.cxx: a source of src/ that no target of the build compiles
climbing|persistence/files/Store.cpp|#include <../include/unistd.h>|system header <unistd.h> outside src/platform/
header|persistence/files/Store.h|#include "app/MainFrame.h"|persistence/files/Store.h: persistence (layer 3) includes "app/MainFrame.h"
seam|persistence/files/Store.cpp|#include "app/settings/Defaults.h"|
macroseam|persistence/files/Store.cpp|#define S "app/settings/Defaults.h"\n#include S|
'
failed=0
run_case() {
  local name=$1 expected=$2
  build
  local status=0 output
  output=$(check 2>&1) || status=$?
  if [ -z "$expected" ]; then
    [ "$status" -eq 0 ] || { echo "FAIL $name: refused: $output" >&2; failed=1; }
  elif [ "$status" -eq 0 ] || ! grep -qF -- "$expected" <<<"$output"; then
    echo "FAIL $name: expected \"$expected\", got: $output" >&2
    failed=1
  fi
  rm -rf src
  cp -r pristine src
}
current= want=
while IFS='|' read -r name file text expected; do
  [ -n "$name" ] || continue
  if [ -n "$current" ] && [ "$name" != "$current" ]; then run_case "$current" "$want"; want=; fi
  current=$name
  printf '%b\n' "$text" >>"src/$file"
  [ -z "$expected" ] || want=$expected
done <<<"$cases"
run_case "$current" "$want"
exit "$failed"
