// libFuzzer target: the port samples of a preparation unit's file (subset 1022); a record that reads must
// write and read back to the same bytes.
#include <cstdint>
#include <memory>

#include "degas/prep/OndrixSample.h"
#include "FuzzSupport.h"
#include "RecordRoundTrip.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const CFileSpec unitFile(CStr::FromUtf8((NFuzz::TempDir() / "OndrixUnit2.OX").string()));
  return NFuzz::CheckRecordRoundTrip(
      [](uint8_t) {
        return std::make_unique<COndrixSampleArray>(unitFile, [] { return std::make_shared<COndrixSampleGas>(); });
      },
      data, size);
}
