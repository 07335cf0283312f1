#!/usr/bin/env bash
# Checks the includes of src/ against the layer table of tools/layers.txt: a folder includes its own headers and
# those of lower layers, and of higher layers only the seam headers listed below; Qt, ICU and the system's C and
# POSIX headers are included by src/platform/ only, and the interpreter's Python.h by src/python/embed/ only
# (the worker program's side). An include of a header of src/ counts whichever its form:
# in angle brackets, relative to the including file, or with "." and ".." in its path (normalised first).
# The quick check also reads every CMakeLists.txt of the folder (tools/layering-links.py): a library named after its
# folder, linking only libraries of lower layers. Prints file:line: message for each finding and exits 1; exits 0
# on a clean tree.
# That reading of the text is the quick check. With --compiled the includes are those the compiler resolved in
# a build of the tree (tools/layering-includes.py: every unit of src/ that the build compiles, each header's
# includes counted at that header; macro includes, line continuations, comments and digraphs in the
# directive, #include_next and files of any name included), judged by the same table; a source of src/ that
# no target compiles, or a build older than its sources, fails it too.
# Usage: tools/check-layering.sh [source folder, default: src/ of this tree]
#        tools/check-layering.sh --compiled <build folder> [source folder]
set -euo pipefail
tools=$(cd "$(dirname "$0")" && pwd)
compiled=
if [[ ${1:-} == --compiled ]]; then
  [[ $# -ge 2 ]] || { echo "usage: $0 --compiled <build folder> [source folder]" >&2; exit 2; }
  compiled=$(cd "$2" && pwd)
  shift 2
fi

# The folders of src/ and their layers (tools/layers.txt, which the library check reads too), and the files
# directly in src/ with the folder each belongs to.
LAYERS=$(sed 's/#.*//' "$tools/layers.txt" | awk '$1 ~ /^[0-9]+$/ { print $1, $2 }')
TOP_FILES=$(sed 's/#.*//' "$tools/layers.txt" | awk '$1 == "file" { print $2, $3 }')

# The seam headers: abstract interfaces of a higher folder that its owner implements and installs at start-up.
# Any folder may include them.
SEAMS='
app/settings/Defaults.h
app/FileSubsystem.h
app/MainFrameBase.h
app/settings/OptionKeyNotify.h
app/StartupServices.h
security/LogUIInterface.h
security/UserSecurity.h
sample/SampleBase.h
sample/collected/GasAdsCollectedDataFace.h
sample/SampleTubeFace.h
sample/SampleFileTypes.h
sample/SampleReportOpener.h
reports/framework/types/UDRParameterBuilder.h
reports/framework/types/ReportTypeFace.h
reports/framework/types/ReportListFace.h
reports/framework/rpo/ReportOptionsFace.h
reports/framework/run/ReportRunner.h
reports/editors/Notebook.h
reports/spc/SPCValueSource.h
reports/pore/PoreSummaryFace.h
reports/editors/kinds/dft/DFTEditorMaker.h
python/UDRType.h
python/UDRReportRunner.h
python/PyManager.h
python/engine/PyValue.h
degas/PrepUnitChain.h
scripts/reports/UDRItemSeam.h
'

# Headers that only src/platform/ includes: the C and POSIX headers of the system (by name and by folder).
SYSTEM_HEADERS='
aio alloca argp arpa/* asm/* asm-generic/* assert bits/* byteswap complex cpio ctype dirent dlfcn elf endian err
errno error execinfo fcntl features fenv float fmtmsg fnmatch ftw getopt glob gnu/* grp iconv ifaddrs inttypes
iso646 langinfo libgen limits link linux/* locale malloc math memory mntent monetary mqueue ndbm net/* netdb
netinet/* netinet6/* netpacket/* nl_types obstack paths poll pthread pty pwd regex sched scsi/* search semaphore
setjmp sgtty shadow signal spawn stdalign stdarg stdatomic stdbool stddef stdint stdio stdlib stdnoreturn string
strings stropts sys/* sysexits syslog tar termio termios tgmath threads time uchar ucontext ulimit unistd utime
utmp utmpx values wait wchar wctype wordexp
'

if [[ $# -gt 0 ]]; then
  shown=$1
else
  cd "$(dirname "$0")/.."
  shown=src
fi
cd "$shown"
# The headers of the tree, so that an include in angle brackets of one of them is told from a system header.
headers=$(mktemp)
trap 'rm -f "$headers"' EXIT
# The compiler names resolved files, headers or not (a ".inc" too).
if [[ -n $compiled ]]; then find . -type f; else find . -type f \( -name '*.h' -o -name '*.hpp' \); fi |
  sed 's|^\./||' >"$headers"

includes() {
  if [[ -n $compiled ]]; then
    /usr/bin/python3 "$tools/layering-includes.py" "$compiled" . "${shown%/}/"
  else
    grep -rnE --include='*.h' --include='*.hpp' --include='*.cpp' --include='*.cc' '^[[:space:]]*#[[:space:]]*include' .
  fi
}
status=0
includes | LC_ALL=C awk -v prefix="${shown%/}/" -v resolved="${compiled:+1}" -v headerList="$headers" -v layers="$LAYERS" -v topFiles="$TOP_FILES" -v seams="$SEAMS" -v systemHeaders="$SYSTEM_HEADERS" '
  BEGIN {
    n = split(layers, f, /[[:space:]]+/)
    for (i = 1; i < n; ++i) if (f[i] ~ /^[0-9]+$/) { layer[f[i + 1]] = f[i] + 0; ++i }
    n = split(topFiles, f, /[[:space:]]+/)
    for (i = 1; i < n; ++i) if (f[i] != "") { topFolder[f[i]] = f[i + 1]; ++i }
    n = split(seams, f, /[[:space:]]+/)
    for (i = 1; i <= n; ++i) if (f[i] != "") seam[f[i]] = 1
    n = split(systemHeaders, f, /[[:space:]]+/)
    for (i = 1; i <= n; ++i) {
      if (f[i] ~ /\/\*$/) systemDir[substr(f[i], 1, length(f[i]) - 2)] = 1
      else if (f[i] != "") systemName[f[i] ".h"] = 1
    }
    while ((getline h < headerList) > 0) header[h] = 1
    close(headerList)
    failures = 0
  }
  # The path with "." and ".." resolved; "" when it climbs above its start.
  function normalised(path,    n, part, i, out, depth, stack) {
    n = split(path, part, "/")
    depth = 0
    for (i = 1; i <= n; ++i) {
      if (part[i] == "" || part[i] == ".") continue
      if (part[i] == "..") {
        if (depth == 0) return ""
        --depth
        continue
      }
      stack[++depth] = part[i]
    }
    out = ""
    for (i = 1; i <= depth; ++i) out = out (i > 1 ? "/" : "") stack[i]
    return out
  }
  function dirOf(path,    i) {
    i = match(path, /\/[^\/]*$/)
    return i > 0 ? substr(path, 1, i - 1) : ""
  }
  # The table folder of a path relative to src/: the longest folder that starts it, "" when none does.
  function folderOf(path,    best, rest, i) {
    if (path in topFolder) return topFolder[path]
    best = ""
    rest = path
    while ((i = index(rest, "/")) > 0) {
      if (substr(path, 1, length(path) - length(rest) + i - 1) in layer)
        best = substr(path, 1, length(path) - length(rest) + i - 1)
      rest = substr(rest, i + 1)
    }
    return best
  }
  function fail(file, line, message) {
    printf "%s%s%s: %s\n", prefix, file, line == "" ? "" : ":" line, message
    ++failures
  }
  {
    # ./dir/File.cpp:12:#include "x/y.h"
    colon1 = index($0, ":")
    file = substr($0, 3, colon1 - 3)
    rest = substr($0, colon1 + 1)
    colon2 = index(rest, ":")
    line = substr(rest, 1, colon2 - 1)
    text = substr(rest, colon2 + 1)
    if (!match(text, /include[[:space:]]*[<"][^>"]+[>"]/)) next
    spec = substr(text, RSTART, RLENGTH)
    sub(/^include[[:space:]]*/, "", spec)
    angle = substr(spec, 1, 1) == "<"
    target = substr(spec, 2, length(spec) - 2)
    written = substr(spec, 1, 1) target substr(spec, length(spec), 1)
    # A header of the tree: beside the including file (quoted only), else from the top of src/.
    project = ""
    # (Resolved includes name their file from the top of src/.)
    if (!angle && dirOf(file) != "" && resolved == "") {
      beside = normalised(dirOf(file) "/" target)
      if (beside in header && index(target, "/") > 0) project = beside
    }
    if (project == "") {
      top = normalised(target)
      if (top in header) project = top
      else if (!angle && target ~ /(^|\/)\.\.?\//) {
        fail(file, line, "\"" target "\" names no header of src/")
        next
      }
    }
    if (project != "") {
      target = project
      angle = 0
    }
    shown = written == "\"" target "\"" ? written : written " (" target ")"

    from = folderOf(file)
    if (from == "") {
      if (!(file in unknown)) fail(file, line, "the folder of this file has no row in the layer table (tools/layers.txt)")
      unknown[file] = 1
      next
    }
    if (angle) {
      if (target == "Python.h" || target ~ /^python3[.0-9]*\//) {
        if (from != "python/embed") fail(file, line, "the interpreter header <" target "> outside src/python/embed/")
        next
      }
      if (from == "platform" || substr(file, 1, 9) == "platform/") next
      dir = target
      sub(/\/.*/, "", dir)
      if (target ~ /^Q[A-Za-z0-9_]*$/ || dir ~ /^Qt[A-Za-z0-9_]*$/ && dir != target)
        fail(file, line, "Qt header <" target "> outside src/platform/")
      else if (dir == "unicode" && dir != target)
        fail(file, line, "ICU header <" target "> outside src/platform/")
      else if ((dir != target && dir in systemDir) || target in systemName)
        fail(file, line, "system header <" target "> outside src/platform/; use the platform layer")
      next
    }
    to = folderOf(target)
    if (to == "") {
      if (index(target, "/") > 0) fail(file, line, "\"" target "\" is not in a folder of the layer table")
      next  # a header beside the file
    }
    if (to == from || target in seam) next
    if (layer[to] > layer[from])
      fail(file, line, from " (layer " layer[from] ") includes " shown " of " to " (layer " layer[to] "), which is not a seam header")
    else if (layer[to] == layer[from])
      fail(file, line, from " includes " shown " of " to ", a folder on the same layer " layer[from])
  }
  END {
    if (failures > 0) printf "%d include(s) break the layering of src/ (tools/check-layering.sh)\n", failures
    exit failures > 0
  }
' || status=1
# The quick check also holds every target_link_libraries of src/ to the same table.
if [[ -z $compiled ]]; then
  /usr/bin/python3 "$tools/layering-links.py" "$tools/layers.txt" . "${shown%/}/" || status=1
fi
exit "$status"
