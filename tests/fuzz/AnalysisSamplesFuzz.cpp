// libFuzzer target: the stored record of the samples of an analysis. The first byte picks the port count
// (1 to 8), the rest is read as the record; a record that reads must write and read back to the same bytes.
#include <cstdint>
#include <memory>

#include "foundation/messages/UserMessage.h"
#include "fuzz/RecordRoundTrip.h"
#include "sample/samples/AnalysisSamplesData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const int result = NFuzz::CheckRecordRoundTrip(
      [](uint8_t selector) { return std::make_unique<CAnalysisSamplesData>(300, selector % 8 + 1, 5, 72); }, data,
      size);
  // Messages about missing files wait for a log that never comes.
  ResetUserMessagesForTest();
  return result;
}
