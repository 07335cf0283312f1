/*
 * Runs a Python script over a workbook and turns its output, one item a line, into an XlsDump. The
 * first word of a line picks the container for the rest; texts are unescaped and numbers rebuilt
 * from hex. A missing module or a failed run returns early with failure filled in.
 */
#include "common/XlsDump.h"

#include <cstring>
#include <sstream>

#include "common/RunProgram.h"

namespace testsupport {

namespace {

std::string Unescape(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    // A lone backslash at the very end has nothing to escape and is kept as it is.
    if (text[i] != '\\' || i + 1 == text.size()) {
      out += text[i];
      continue;
    }
    char c = text[++i];
    out += c == 'n' ? '\n' : c == 'r' ? '\r' : c;
  }
  return out;
}

double FromHexBytes(const std::string& hex) {
  uint64_t bits = 0;
  // The lowest byte comes first: the pair at i is byte i / 2, so its shift is 8 * (i / 2) = 4 * i.
  // "000000000000f03f" puts f0 at bit 48 and 3f at bit 56, which is 1.0.
  for (size_t i = 0; i + 1 < hex.size() && i < 16; i += 2)
    bits |= uint64_t{static_cast<uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16))} << (4 * i);
  double value = 0;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

}  // namespace

XlsDump ReadXls(const std::string& path) {
  XlsDump dump;
  dump.failure = MissingPythonModules({"xlrd", "olefile"});
  if (!dump.failure.empty()) return dump;
  ProgramResult run = RunProgram({kSystemPython, ALDRANE_SOURCE_DIR "/tests/common/xls_dump.py", path});
  if (run.exitCode != 0) {
    dump.failure = "xls_dump.py failed (exit " + std::to_string(run.exitCode) + "): " + run.output;
    return dump;
  }
  std::istringstream lines(run.output);
  std::string line;
  while (std::getline(lines, line)) {
    std::istringstream in(line);
    std::string kind;
    in >> kind;
    if (kind == "stream") {
      std::string name;
      uint64_t size = 0;
      in >> name >> size;
      dump.streams.emplace_back(name, size);
    } else if (kind == "sheet") {
      int index = 0;
      in >> index;
      // Takes just the one separator, so a name that starts with spaces keeps them.
      in.get();
      std::string name;
      std::getline(in, name);
      dump.sheets.push_back(Unescape(name));
    } else if (kind == "n" || kind == "s") {
      int sheet = 0, row = 0, column = 0;
      in >> sheet >> row >> column;
      in.get();
      std::string value;
      std::getline(in, value);
      if (kind == "n")
        dump.numbers[{sheet, row, column}] = FromHexBytes(value);
      else
        dump.texts[{sheet, row, column}] = Unescape(value);
    } else if (kind == "warning") {
      dump.warnings.push_back(line);
    }
  }
  return dump;
}

}  // namespace testsupport
