/*
 * Stores an array of doubles as a count and its values, the two free functions wrapping a stream
 * for the Transfer that handles both directions.
 */
#include "persistence/containers/DoubleArray.h"

#include <istream>
#include <ostream>

#include "persistence/containers/DataArchive.h"

void RealArrayRead(std::istream& in, CDoubleArray& values) {
  CDataArchive archive(in);
  archive.Transfer(values);
}

void RealArrayWrite(std::ostream& out, const CDoubleArray& values) {
  CDataArchive archive(out);
  archive.Transfer(const_cast<CDoubleArray&>(values));
}

void CDataArchive::Transfer(CDoubleArray& values) {
  if (!IsLoading()) {
    uint32_t count = values.GetCount();
    Transfer(count);
    for (double v : values.Values()) Transfer(v);
    return;
  }
  uint32_t count = 0;
  Transfer(count);
  if (!IsGood()) return;
  if (count > CDoubleArray::kMaxStoredCount) {
    SetFail();
    return;
  }
  if (!CheckCount(count, sizeof(double))) return;
  // Values are gathered apart and moved in at the end, so a failure midway keeps the old array.
  std::vector<double> read;
  if (!AppendValues(read, count)) return;
  values.Values() = std::move(read);
}
