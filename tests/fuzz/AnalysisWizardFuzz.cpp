// libFuzzer target: the stored record of an analysis wizard. The first byte picks the analysis kind (0 to
// 5), the rest is read as the record; a record that reads must write and read back to the same bytes.
#include <cstdint>
#include <memory>

#include "foundation/messages/UserMessage.h"
#include "fuzz/RecordRoundTrip.h"
#include "instrument/analysis/AnalysisWizard.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const int result = NFuzz::CheckRecordRoundTrip(
      [](uint8_t selector) { return std::make_unique<CAnalysisWizardRecord>(selector % 6); }, data, size);
  // Messages about missing files wait for a log that never comes.
  ResetUserMessagesForTest();
  return result;
}
