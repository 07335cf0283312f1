// libFuzzer target: the bytes after the first are read as an isotherm report-type record (subset 313) of
// any stored version. A record that reads must write, read back and write again to the same bytes.
#include <cstdint>
#include <memory>

#include "fuzz/RecordRoundTrip.h"
#include "reports/isotherm/IsothermReportType.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return NFuzz::CheckRecordRoundTrip([](uint8_t) { return std::make_unique<CIsothermReportType>(nullptr); }, data,
                                     size);
}
