// libFuzzer target: read arbitrary bytes as the report style file, then write the record and read it
// back, which must give the same bytes.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "reports/render/style/ReportStyle.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  NRSDefaults::SReportStyleData style;
  ReadReportStyleFrom(bytes, style);
  const std::string written = WriteReportStyleBytes(style);
  NRSDefaults::SReportStyleData again;
  if (!ReadReportStyleFrom(written, again) || WriteReportStyleBytes(again) != written) std::abort();
  return 0;
}
