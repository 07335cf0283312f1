// Compound files (structured storage, version 3: 512-byte sectors, 64-byte mini sectors): the container
// of the Excel 97-2003 workbook. The writer puts streams into the root storage; streams below 4096 bytes
// go to the mini stream.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform::office {

struct CompoundStream {
  std::u16string name;  // 1 to 31 UTF-16 units, unique ignoring case
  std::string data;
};

// The whole file. False (and nothing in out) when a name is not valid or the streams are too large for the
// format's 32-bit sector numbers and sizes.
bool BuildCompoundFile(const std::vector<CompoundStream>& streams, std::string& out);

// The name in capitals by code unit (simple Unicode case mapping), as names are compared.
std::u16string UpperCaseName(std::u16string_view name);

}  // namespace platform::office
