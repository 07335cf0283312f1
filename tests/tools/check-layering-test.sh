#!/usr/bin/env bash
# tools/check-layering.sh on a scratch copy of src/: the copy passes as it is, and each planted include or link
# below fails it with the message given (or passes, for an allowed one). Usage: check-layering-test.sh [top of tree]
set -euo pipefail
top=${1:-$(cd "$(dirname "$0")/../.." && pwd)}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cp -r "$top/src" "$scratch/src"
check() { "$top/tools/check-layering.sh" "$scratch/src"; }
check >/dev/null || { echo "the unchanged copy of src/ fails the check" >&2; check >&2; exit 1; }

# file of src/ | include line | what the check says ("" = it passes)
cases='
persistence/files/FileManager.cpp|#include <ui/fields/Field.h>|includes <ui/fields/Field.h> (ui/fields/Field.h) of ui (layer 4)
persistence/files/FileManager.cpp|#include "persistence/../app/MainFrame.h"|includes "persistence/../app/MainFrame.h" (app/MainFrame.h) of app (layer 16)
persistence/files/FileManager.cpp|#include "../../app/MainFrame.h"|includes "../../app/MainFrame.h" (app/MainFrame.h) of app (layer 16)
persistence/files/FileManager.cpp|#include "./../../ui/fields/Field.h"|of ui (layer 4)
platform/os/files/File.cpp|#include <foundation/text/Str.h>|includes <foundation/text/Str.h> (foundation/text/Str.h) of foundation (layer 2)
persistence/files/FileManager.cpp|#include "../../../tests/common/TempFolder.h"|names no header of src/
persistence/files/FileManager.cpp|#include <app/settings/Defaults.h>|
persistence/files/FileManager.cpp|#include "../containers/DataContainer.h"|
python/engine/PyEngine.cpp|#include <Python.h>|the interpreter header <Python.h> outside src/python/embed/
platform/os/process/ServiceProcess.cpp|#include <Python.h>|the interpreter header <Python.h> outside src/python/embed/
python/embed/PyObjectValue.cpp|#include <Python.h>|
python/embed/PyObjectValue.cpp|#include <unistd.h>|system header <unistd.h> outside src/platform/
persistence/CMakeLists.txt|target_link_libraries(persistence PUBLIC ui)|persistence (persistence, layer 3) links ui (ui, layer 4), a higher layer
instrument/link/CMakeLists.txt|target_link_libraries(link PRIVATE instrument)|links instrument (instrument, layer 14), a higher layer
reports/isotherm/CMakeLists.txt|target_link_libraries(isotherm PUBLIC spc)|a library on the same layer 12
reports/spc/CMakeLists.txt|add_library(spcvars STATIC Extra.cpp)|the library spcvars of src/reports/spc/ is not named after its folder (spc)
gas/CMakeLists.txt|target_link_libraries(gas PUBLIC renderer)|gas links renderer, which is no library of src/
sample/CMakeLists.txt|target_link_libraries(sample PRIVATE render Qt6::Gui ${EXTRA})|
'
failed=0
while IFS='|' read -r file line expected; do
  [ -n "$file" ] || continue
  cp "$top/src/$file" "$scratch/src/$file"
  printf '%s\n' "$line" >>"$scratch/src/$file"
  status=0
  output=$(check 2>&1) || status=$?
  if [ -z "$expected" ]; then
    [ "$status" -eq 0 ] || { echo "FAIL: $line in $file is refused: $output" >&2; failed=1; }
  elif [ "$status" -eq 0 ] || ! grep -qF -- "$expected" <<<"$output"; then
    echo "FAIL: $line in $file: expected \"$expected\", got: $output" >&2
    failed=1
  fi
  cp "$top/src/$file" "$scratch/src/$file"
done <<<"$cases"
exit "$failed"
