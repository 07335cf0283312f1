// libFuzzer target: the first byte picks a record of the report framework (pressure range, plot data,
// overlay list, imported pore data sets, part list, report destination, report options) and the rest is
// read as that record. A record that reads must write, read back and write again to the same bytes.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>

#include "fuzz/RecordRoundTrip.h"
#include "persistence/subsets/ReportDest.h"
#include "reports/framework/options/ImportedPoreDataSetList.h"
#include "reports/framework/options/PlotData.h"
#include "reports/framework/options/PressureRange.h"
#include "reports/framework/rpo/GasAdsReportOpt.h"
#include "reports/framework/run/BaseReport.h"
#include "reports/framework/run/OverlayList.h"

namespace {

std::unique_ptr<CDataContainer> MakeRecord(uint8_t selector) {
  static const CReportListBase kNoTypes;
  switch (selector % 7) {
    case 0: return std::make_unique<CPressureRange>();
    case 1: return std::make_unique<CPlotData>();
    case 2: return std::make_unique<OverlayList>();
    case 3: return std::make_unique<CImportedPoreDataSetList>();
    case 4: return std::make_unique<CBaseReportList>(0, true);
    case 5: return std::make_unique<CReportDest>();
    default: return std::make_unique<CGasAdsReportOpt>(kNoTypes, static_cast<CCoordSubset*>(nullptr));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return NFuzz::CheckRecordRoundTrip(MakeRecord, data, size);
}
