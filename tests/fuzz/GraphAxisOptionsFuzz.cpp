// libFuzzer target: the bytes are read as a graph axis-options record. A record that reads must write,
// read back and write again to the same bytes.
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "reports/render/graph/GraphAxisOptions.h"

namespace {
std::string WriteBytes(CGraphAxisOptions& record) {
  std::ostringstream out;
  if (!record.Write(out)) std::abort();
  return out.str();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CGraphAxisOptions record;
  std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
  if (!record.Read(in)) return 0;
  const std::string first = WriteBytes(record);
  CGraphAxisOptions again;
  std::istringstream back(first);
  if (!again.Read(back)) std::abort();
  if (WriteBytes(again) != first) std::abort();
  return 0;
}
