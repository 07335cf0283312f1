// libFuzzer target: a degas unit's stored calibration record read from arbitrary bytes (it must write and read
// back to the same bytes), then merged with a unit record made of the same bytes and printed.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "degas/calib/CalDataQ41.h"
#include "RecordRoundTrip.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  static const auto unit = std::make_shared<CInstConfigBase>(1, CStr(u"DEM1"), CFileSpec());
  NFuzz::CheckRecordRoundTrip([](uint8_t) { return std::make_unique<CCalDataQ41>(CFileSpec(), unit); }, data, size);
  CCalDataQ41 stored(CFileSpec(), unit);
  SKTRCalRecord record{};
  std::memcpy(&record, data, std::min(size, sizeof record));
  stored.Merge(record, data[0] % 2 == 0);
  std::memcpy(&record, data + size / 2, std::min(size - size / 2, sizeof record));
  stored.Merge(record, false);
  CStr out;
  stored.WriteVacuumGauge(out);
  stored.WritePressureOffset(out);
  stored.WritePressureScale(out);
  stored.WriteServoValve(out);
  for (int id = 164; id <= 169; ++id) out.Append(stored.GetInfoText(id));
  if (out.IsEmpty()) std::abort();  // the section heads are always there
  return 0;
}
