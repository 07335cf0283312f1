// libFuzzer target: arbitrary text as "MS-GAS.DEF"; every entry taken must be valid and store and read back.
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "gas/massspec/MassSpecTable.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
  CMassSpecList list;
  ReadMassSpecDefinitions(in, list);
  for (const SMassSpecTableEntry& entry : list)
    if (!entry.IsValid()) std::abort();
  std::ostringstream out;
  if (!list.Write(out)) std::abort();
  CMassSpecList back;
  std::istringstream again(out.str());
  if (!back.Read(again) || !(back == list)) std::abort();
  return 0;
}
