// libFuzzer target: the first byte picks a record of an SPC options file (the options of subset 580, the
// sample list, the variable list, the collected records, the tabular report, a chart set, its control
// settings) and the rest is read as that record of any stored version. A record that reads must write, read back and
// write again to the same bytes.
#include <cstdint>
#include <memory>

#include "fuzz/RecordRoundTrip.h"
#include "reports/spc/GasLibSPCOpt.h"
#include "reports/spc/GasLibSPCVariable.h"
#include "reports/spc/SPCReports.h"

namespace {

std::unique_ptr<CDataContainer> MakeRecord(uint8_t selector) {
  switch (selector % 7) {
    case 0: return std::make_unique<CGasLibSPCOpt>(CFileSpec(), 0, nullptr);
    case 1: return std::make_unique<CSPCSampleList>(2);
    case 2: return std::make_unique<CGasLibSPCVarList>();
    case 3: return std::make_unique<CSPCAllData>();
    case 4: return std::make_unique<CSPCTabularReport>(nullptr, 2);
    case 5: return std::make_unique<CSPCControlData>();
    default: return std::make_unique<CSPCGraphSet>(nullptr, 2, static_cast<uint16_t>(583 + selector % 12));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return NFuzz::CheckRecordRoundTrip(MakeRecord, data, size, 2);
}
