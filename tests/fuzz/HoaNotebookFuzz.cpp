// libFuzzer target: read arbitrary bytes as a heat-of-adsorption report record and as a legacy state text.
// A record that reads must write back to bytes that read to the same record.
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <string_view>

#include "reports/editors/hoa/HOAReport.h"
#include "reports/editors/hoa/LegacyHoaState.h"

namespace {

std::string Bytes(CHOAReport& report) {
  std::ostringstream out;
  report.Write(out);
  return out.str();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  CHOAReport report;
  std::istringstream in(input);
  if (report.Read(in)) {
    const std::string first = Bytes(report);
    CHOAReport again;
    std::istringstream copy(first);
    if (!again.Read(copy) || Bytes(again) != first) std::abort();
  }
  SLegacyHoaState state;
  if (ParseLegacyHoaState(input, state, size % 2 == 0) && state.m_useFlags.size() != state.m_files.size()) std::abort();
  return 0;
}
