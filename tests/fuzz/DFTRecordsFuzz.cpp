// libFuzzer target: the first byte picks a record of the DFT reports (the option records of the pore-size,
// surface-energy and dual-model types with their part lists, the pore column set, the pore table and the
// result graph of either model kind), read from the rest, which must write and read back to the same bytes.
#include <cstdint>
#include <memory>

#include "fuzz/RecordRoundTrip.h"
#include "reports/pore/dft/DFTReportType.h"
#include "reports/pore/dft/DFTResultGraph.h"
#include "reports/pore/dft/DFTSubReports.h"

namespace {

std::unique_ptr<CDataContainer> MakeRecord(uint8_t selector) {
  switch (selector % 7) {
    case 0: return std::make_unique<CDFTPoreSizeReportType>(nullptr);
    case 1: return std::make_unique<CDFTSurfaceEnergyReportType>(nullptr);
    case 2: return std::make_unique<CDFTDualModelReportType>(nullptr);
    case 3: return std::make_unique<CPoreColumns>();
    case 4: return std::make_unique<CDFTPoreResultTable>();
    case 5: return std::make_unique<CDFTResultGraph>(0, 2, nullptr);
    default: return std::make_unique<CDFTResultGraph>(1, 2, nullptr);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Older records convert once: the second write is the stable one.
  return NFuzz::CheckRecordRoundTrip(MakeRecord, data, size, 2);
}
