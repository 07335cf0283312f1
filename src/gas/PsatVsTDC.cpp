/*
 * Fills, reads and writes a table of saturation pressure against temperature. Reading replaces the
 * held points through Clear and Add; writing puts the count first, because the reader needs it to
 * know how many pairs follow.
 */
#include "gas/PsatVsTDC.h"

#include <istream>
#include <ostream>

#include "gas/HVPoint.h"
#include "persistence/containers/DataArchive.h"

void CPsatVsTDC::SetDefaults() {
  static constexpr NPsatVsT::SElement kNitrogen[] = {
      {600.193, 75.4},  {634.512, 75.85}, {674.383, 76.35}, {720.42, 76.9},   {742.119, 77.15},
      {759.833, 77.35}, {777.867, 77.55}, {805.525, 77.85}, {853.268, 78.35}, {903.122, 78.85}};
  Clear();
  for (const NPsatVsT::SElement& point : kNitrogen) Add(point.pressure, point.temperature);
}

bool CPsatVsTDC::ReadMembers(std::istream& in) {
  CDataArchive archive(in);
  // Version 1 stores a CHVPointTable, X the pressure and Y the temperature. It is read into a
  // temporary, so a failed read leaves the present points alone.
  if (GetStoredVersion() == 1) {
    CHVPointTable old;
    if (!old.ReadMembers(in)) return false;
    Clear();
    for (const CHVPoint& point : old) Add(point.GetX(), point.GetY());
    return archive.IsGood();
  }
  uint32_t count = 0;
  archive.Transfer(count);
  if (!archive.IsGood()) return false;
  // Cleared only once the count is read; a stream that breaks later leaves a partial table and
  // answers false.
  Clear();
  // Points past the tenth are read and dropped, up to what the stream holds.
  for (uint32_t i = 0; i < count && archive.IsGood(); ++i) {
    double pressure = 0;
    double temperature = 0;
    archive.Transfer(pressure);
    archive.Transfer(temperature);
    if (archive.IsGood()) Add(pressure, temperature);
  }
  return archive.IsGood();
}

bool CPsatVsTDC::WriteMembers(std::ostream& out) {
  CDataArchive archive(out);
  uint32_t count = Count();
  archive.Transfer(count);
  for (NPsatVsT::SElement point : m_points) {
    archive.Transfer(point.pressure);
    archive.Transfer(point.temperature);
  }
  return archive.IsGood();
}
