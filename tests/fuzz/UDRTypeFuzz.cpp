// libFuzzer target: arbitrary bytes as the stored gas-adsorption user report type of either version (its five
// parts with their ranges, then the script library). A record that reads must write, read back and write again
// to the same bytes.
#include <cstdint>
#include <memory>

#include "fuzz/RecordRoundTrip.h"
#include "python/gasads/UDRGasType.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return NFuzz::CheckRecordRoundTrip([](uint8_t) { return std::make_unique<NGasAds::CUDRType>(nullptr); }, data, size);
}
