// libFuzzer target: the first byte chooses the options (305), manufacturer isotherm (322), sample log
// (323) or validation (330) report-type record, the bytes after it are read as that record of any stored
// version. A record that reads must write, read back and write again to the same bytes.
#include <cstdint>
#include <memory>

#include "fuzz/RecordRoundTrip.h"
#include "reports/general/ManuIsothermReport.h"
#include "reports/general/OptionsReportType.h"
#include "reports/general/SmpLogReportType.h"
#include "reports/general/ValidationReportType.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return NFuzz::CheckRecordRoundTrip(
      [](uint8_t kind) -> std::unique_ptr<CReportType> {
        switch (kind % 4) {
          case 0: return std::make_unique<COptionsReportType>(nullptr);
          case 1: return std::make_unique<CManuIsothermReport>(nullptr);
          case 2: return std::make_unique<CSmpLogReportType>(nullptr);
          default: return std::make_unique<CValidationReportType>(nullptr);
        }
      },
      data, size);
}
