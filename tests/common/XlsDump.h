// What xlrd and olefile (Debian's /usr/bin/python3) read from an Excel 97-2003 workbook (xls_dump.py).
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace testsupport {

struct XlsDump {
  using Position = std::tuple<int, int, int>;  // sheet, row, column

  std::string failure;  // why the file could not be read (tools missing, reader failed); empty when read
  std::vector<std::pair<std::string, uint64_t>> streams;  // name, size
  std::vector<std::string> sheets;                        // UTF-8 names in workbook order
  std::map<Position, std::string> texts;                  // UTF-8
  std::map<Position, double> numbers;                     // bit for bit as stored
  std::vector<std::string> warnings;
};

XlsDump ReadXls(const std::string& path);

}  // namespace testsupport
