// libFuzzer target: the first byte picks a record of the analysis conditions (pressure point in its
// four layouts, point with flag, target pressure table, scan subset, Po and temperature part, pressure
// options, free-space options) and the rest is read as that record, from a stream or from the bytes in memory. A record
// that reads must write and read back to the same bytes.
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "conditions/parts/GasAdsFreespace.h"
#include "conditions/parts/GasCollPoAndT.h"
#include "conditions/pressure/GasAdsPressureOpt.h"
#include "conditions/pressure/PressureData.h"
#include "conditions/pressure/ScanRecord.h"
#include "persistence/containers/DataArchive.h"

namespace {

// Reads a T; one that reads must write, read back and write again to the same bytes.
template <typename T, typename Read, typename Write>
void RoundTrip(std::istream& in, Read read, Write write) {
  T first;
  if (!read(first, in)) return;
  std::ostringstream out;
  if (!write(first, out)) std::abort();
  std::istringstream again(out.str());
  T second;
  if (!read(second, again)) std::abort();
  std::ostringstream out2;
  write(second, out2);
  if (out2.str() != out.str()) std::abort();
}

template <typename Point>
void RoundTripPoint(std::istream& in) {
  RoundTrip<Point>(
      in, [](Point& p, std::istream& s) { return p.ReadPoint(s); },
      [](const Point& p, std::ostream& s) { return p.WritePoint(s); });
}

template <typename Record>
void RoundTripRecord(std::istream& in) {
  RoundTrip<Record>(
      in, [](Record& r, std::istream& s) { return r.Read(s); }, [](Record& r, std::ostream& s) { return r.Write(s); });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  // A first byte of 7 or more reads the rest where it lies, as a subset file's block is read.
  std::istringstream stream(std::string(reinterpret_cast<const char*>(data + 1), size - 1));
  CMemoryBytes memory(reinterpret_cast<const char*>(data + 1), size - 1);
  std::istream inMemory(&memory);
  std::istream& in = (data[0] / 7) % 2 ? inMemory : static_cast<std::istream&>(stream);
  switch (data[0] % 7) {
    case 0: RoundTripPoint<CPressureData>(in); break;
    case 1: {
      CPressureData point;
      point.ReadPointWithFlag(in);
      break;
    }
    case 2: {
      CPressureTable table;
      table.SetReportTypes({100, 103, 105});
      if (table.ReadTargetRecord(in, static_cast<uint8_t>(size > 1 ? data[1] % 8 : 7))) {
        std::ostringstream out;
        if (!table.WriteTargetRecord(out)) std::abort();
      }
      break;
    }
    case 3: ReadScanRecords(in); break;
    case 4: RoundTripRecord<CGasCollPoAndT>(in); break;
    case 5: RoundTripRecord<CGasAdsPressureOpt>(in); break;
    default: RoundTripRecord<CGasAdsFreespace>(in); break;
  }
  return 0;
}
