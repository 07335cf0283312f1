// libFuzzer target: the first byte picks an analysis-conditions record (Po and temperature, dosing,
// equilibration, degas steps, preparation, backfill, quasi-equilibrium table, pressure table base) and
// the rest is read as that record. A record that reads must write and read back; the readers normalise
// older values (a clamped soak temperature, a floored Po), so from that second write on every write of
// a read-back must give the same bytes.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>

#include "conditions/parts/DegasTable.h"
#include "conditions/parts/GasAdsAnalysisBackf.h"
#include "conditions/parts/GasAdsAnalysisEquil.h"
#include "conditions/parts/GasAdsAnalysisPrep.h"
#include "conditions/parts/GasAdsDoseOpt.h"
#include "conditions/PoAndTDC.h"
#include "conditions/pressure/PressureTableBase.h"
#include "conditions/pressure/QuasiPellionTable.h"
#include "fuzz/RecordRoundTrip.h"

namespace {

std::unique_ptr<CDataContainer> MakeRecord(uint8_t selector) {
  switch (selector % 8) {
    case 0: return std::make_unique<PoAndTDC>(nullptr, nullptr);
    case 1: return std::make_unique<CGasAdsDoseOpt>();
    case 2: return std::make_unique<CGasAdsAnalysisEquil>();
    case 3: return std::make_unique<CDegasTable>();
    case 4: return std::make_unique<CGasAdsAnalysisPrep>(nullptr, nullptr);
    case 5: return std::make_unique<CGasAdsAnalysisBackf>(nullptr, nullptr);
    case 6: return std::make_unique<CQuasiPellionTable>();
    default: return std::make_unique<CPressureTableBase>();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return NFuzz::CheckRecordRoundTrip(MakeRecord, data, size, 2);
}
