/*
 * Stores dosing table entries as bare fields and finds the entry for an elapsed time. PressureAt
 * and DoseAt both rely on EntryAt, whose first match is the right one only if time limits ascend.
 */
#include "conditions/QuasiPellionPoint.h"

#include <istream>
#include <ostream>

#include "persistence/containers/DataArchive.h"

bool CQuasiPellionPoint::ReadPoint(std::istream& in) {
  CDataArchive archive(in);
  archive.Transfer(m_dose);
  archive.Transfer(m_pressure);
  archive.Transfer(m_timeLimit);
  return archive.IsGood();
}

bool CQuasiPellionPoint::WritePoint(std::ostream& out) const {
  CDataArchive archive(out);
  // Transfer serves both directions and works on modifiable fields, so this const method hands it
  // a copy.
  CQuasiPellionPoint copy = *this;
  archive.Transfer(copy.m_dose);
  archive.Transfer(copy.m_pressure);
  archive.Transfer(copy.m_timeLimit);
  return archive.IsGood();
}

namespace NQuasiPellion {

const CQuasiPellionPoint* EntryAt(const TDynamicTableBase<CQuasiPellionPoint>& table, uint32_t minutes) {
  const uint16_t count = table.GetCount();
  if (count == 0) return nullptr;
  // The last entry is not tested, as it applies whatever its limit. With limits 10, 30 and 60,
  // minute 10 gives the first, 11 the second and 100 the third.
  for (uint16_t i = 0; i + 1 < count; ++i)
    if (table.GetAt(i).GetTimeLimit() >= minutes) return &table.GetAt(i);
  return &table.GetAt(static_cast<uint16_t>(count - 1));
}

double PressureAt(const TDynamicTableBase<CQuasiPellionPoint>& table, uint32_t minutes) {
  const CQuasiPellionPoint* entry = EntryAt(table, minutes);
  return entry != nullptr ? entry->GetPressure() : 0.0;
}

double DoseAt(const TDynamicTableBase<CQuasiPellionPoint>& table, uint32_t minutes) {
  const CQuasiPellionPoint* entry = EntryAt(table, minutes);
  return entry != nullptr ? entry->GetDose() : 0.0;
}

}  // namespace NQuasiPellion
