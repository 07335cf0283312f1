// libFuzzer target: the records a degas unit keeps of its port operations read from arbitrary bytes (the first
// byte picks the six port states of the state file, one port state, the evacuate/backfill values, or the kept
// state of a script calibration's wizard); each that reads must write and read back to the same bytes. A stored path is
// kept only when its file exists.
#include <cstdint>
#include <memory>

#include "degas/model/DegasSamplesData.h"
#include "degas/wizards/CalTypeKTR.h"
#include "degas/wizards/EvacBackfill.h"
#include "RecordRoundTrip.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  NFuzz::CheckRecordRoundTrip(
      [](uint8_t selector) -> std::unique_ptr<CDataContainer> {
        static CCalTypeKTRZero zero(nullptr);
        switch (selector % 4) {
          case 0: return std::make_unique<NKTR::CDegasSamplesData>(CFileSpec());
          case 1: return std::make_unique<CPortState>();
          case 2: return std::make_unique<NEvacBackfill::CCond>();
          default: return std::make_unique<CWizConfMonState>(zero, CFileSpec());
        }
      },
      data, size);
  return 0;
}
