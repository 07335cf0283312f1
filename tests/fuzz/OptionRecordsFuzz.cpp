// libFuzzer target: the first byte picks an option value record (plot records of every kind, adsorption
// parameters, DFT model choice and regularization, an imported data set) and the rest is read as that
// record. A record that reads must write, read back and write again to the same bytes.
#include <cstdint>
#include <memory>

#include "fuzz/RecordRoundTrip.h"
#include "reports/framework/options/AdsParameters.h"
#include "reports/framework/options/DFTModelSpec.h"
#include "reports/framework/options/DFTRegularization.h"
#include "reports/framework/options/ImportedPoreDataSetList.h"
#include "reports/framework/options/PlotDataVariants.h"

namespace {

std::unique_ptr<CDataContainer> MakeRecord(uint8_t selector) {
  switch (selector % 9) {
    case 0: return std::make_unique<OverlayPlotData<BJHPlotDataEnum>>();
    case 1: return std::make_unique<CBJHPlotData>();
    case 2: return std::make_unique<HKPlotData>();
    case 3: return std::make_unique<MPPlotData>();
    case 4: return std::make_unique<CDubXIsoPlotData>();
    case 5: return std::make_unique<AdsParameters>();
    case 6: return std::make_unique<CDFTModelSpec>();
    case 7: return std::make_unique<CDFTRegularization>();
    default: return std::make_unique<CImportedPoreDataSet>();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return NFuzz::CheckRecordRoundTrip(MakeRecord, data, size);
}
