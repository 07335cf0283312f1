/*
 * Reads and writes single Po readings, and fills, compares and interpolates the table of them. The
 * lookup walks the points in index order and needs their minutes to ascend.
 */
#include "conditions/pressure/PoTable.h"

#include <istream>
#include <ostream>

#include "persistence/containers/DataArchive.h"

bool CPoPoint::Read(std::istream& in) {
  CDataArchive archive(in);
  archive.Transfer(m_po);
  archive.Transfer(m_minutes);
  return archive.IsGood();
}

bool CPoPoint::Write(std::ostream& out) const {
  CDataArchive archive(out);
  // Transfer takes a reference it may also load into, so the const point hands it a copy.
  CPoPoint copy = *this;
  archive.Transfer(copy.m_po);
  archive.Transfer(copy.m_minutes);
  return archive.IsGood();
}

void CPoTable::SetPoint(uint16_t index, double po, uint16_t minutes) {
  if (index == kNoIndex) return;
  if (index >= GetCount()) Resize(static_cast<uint16_t>(index + 1));
  SetAt(index, CPoPoint(po, minutes));
}

double CPoTable::InterpolateAt(double minutes) const {
  const uint16_t n = GetCount();
  if (n == 0) return 0.0;
  // A table of one point ends in one of these two returns, so the search below has at least two.
  if (minutes <= GetAt(0).GetMinutes()) return GetAt(0).GetPo();
  if (minutes >= GetAt(static_cast<uint16_t>(n - 1)).GetMinutes()) return GetAt(static_cast<uint16_t>(n - 1)).GetPo();
  // The first point past the time: its predecessor's minutes are at or below the time, so the span is
  // never empty.
  uint16_t i = 1;
  while (i < n && GetAt(i).GetMinutes() <= minutes) ++i;
  const CPoPoint& a = GetAt(static_cast<uint16_t>(i - 1));
  const CPoPoint& b = GetAt(i);
  const double span = double(b.GetMinutes()) - a.GetMinutes();
  // With 760 at 10 minutes and 770 at 30, the time 15 gives 760 + 10 * 5 / 20 = 762.5.
  return a.GetPo() + (b.GetPo() - a.GetPo()) * (minutes - a.GetMinutes()) / span;
}

bool CPoTable::operator==(const CPoTable& other) const {
  if (GetCount() != other.GetCount() || !(GetDefault() == other.GetDefault())) return false;
  for (uint16_t i = 0; i < GetCount(); ++i)
    if (!(GetAt(i) == other.GetAt(i))) return false;
  return true;
}
