// Round trip of one stored record for the libFuzzer targets: the first byte picks the record, the rest is
// read as it; a record that reads must write and read back to the same bytes.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "persistence/containers/DataContainer.h"

namespace NFuzz {

inline std::string WriteRecordBytes(CDataContainer& record) {
  std::ostringstream out;
  if (!record.Write(out)) std::abort();
  return out.str();
}

// make(selector) gives a fresh record. Readers that normalise older values write stable bytes only from
// their second write on: `settleRounds` read-backs come before the bytes must repeat.
template <typename Make>
int CheckRecordRoundTrip(Make make, const uint8_t* data, size_t size, int settleRounds = 1) {
  if (size < 1) return 0;
  auto record = make(data[0]);
  std::istringstream in(std::string(reinterpret_cast<const char*>(data + 1), size - 1));
  if (!record->Read(in)) return 0;
  std::string written = WriteRecordBytes(*record);
  std::string previous;
  for (int round = 0; round < settleRounds; ++round) {
    auto again = make(data[0]);
    std::istringstream back(written);
    if (!again->Read(back)) std::abort();
    previous = written;
    written = WriteRecordBytes(*again);
  }
  if (written != previous) std::abort();
  return 0;
}

}  // namespace NFuzz
