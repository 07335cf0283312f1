/*
 * Keeps a thickness curve as editable points and stores it as a binary record. Point edits change
 * the two inherited arrays and then rebuild the interpolation that Thickness reads. A record holds
 * a count, the points and then a name, and the stored version decides how the name is read.
 * Reading goes through SetTable, so it replaces the former points as a whole.
 */
#include "calc/UserDefinedEquation.h"

#include <istream>
#include <ostream>
#include <string>

#include "foundation/numbers/TypedNumberDefs.h"
#include "persistence/containers/DataArchive.h"

void UserDefinedEquation::SetDefaults() {
  m_name = CStr::CStrFromId(5049);
  CThicknessFunction::SetDefaults();
  AddPoint(DPressureRel::Definition().minimum, DThickness::Definition().minimum);
}

bool UserDefinedEquation::ReadRecord(std::istream& in) {
  CDataArchive archive(in);
  uint16_t count = 0;
  archive.Transfer(count);
  CDoubleArray pressures;
  CDoubleArray thicknesses;
  for (uint16_t i = 0; i < count && archive.IsGood(); ++i) {
    CHVPoint point;
    // A point that cannot be read ends the loop. The points before it still become the table, and
    // the stream check below then reports the failure.
    if (!point.Read(in)) break;
    pressures.Add(point.GetX());
    thicknesses.Add(point.GetY());
  }
  SetTable(pressures, thicknesses);
  if (!in.good()) return false;
  const uint8_t version = GetStoredVersion();
  // Records up to version 2 carry no name and get the default one, and version 3 has a field of 40
  // narrow characters. Later ones use the archive's string form, which is also what WriteRecord
  // writes.
  if (version <= 2) {
    m_name = CStr::CStrFromId(5049);
  } else if (version == 3) {
    m_name.ReadNarrowChars(in, 40);
  } else {
    archive.Transfer(m_name);
  }
  return in.good();
}

bool UserDefinedEquation::WriteRecord(std::ostream& out) {
  CDataArchive archive(out);
  CHVPointList points;
  GetPointTable(points);
  // Must stay 16 bits wide and come first, because ReadRecord sizes its loop from it.
  uint16_t count = points.GetCount();
  archive.Transfer(count);
  for (uint16_t i = 0; i < count; ++i) points.GetAt(i).Write(out);
  archive.Transfer(m_name);
  return out.good();
}

void UserDefinedEquation::AddToOptionsTable(CReportOptionsTable& table) const {
  table.AddTextRow(CStr::CStrFromId(6394), u" ");
  for (uint32_t i = 0; i < m_pressures.GetCount(); ++i) {
    const CStr pressure = DPressureRel(m_pressures[i]).FormatWithUnit();
    const CStr label = CStr::FromUtf8(std::to_string(i + 1) + ": ") + pressure;
    table.AddTextRow(label, DThickness(m_thicknesses[i]).FormatWithUnit());
  }
}

CStr UserDefinedEquation::GetText() const { return CStr::CStrFromId(5051) + m_name; }

void UserDefinedEquation::AddPoint(double p, double t) {
  m_pressures.Add(p);
  m_thicknesses.Add(t);
  RebuildTable();
}

void UserDefinedEquation::InsertPoint(double p, double t, int n) {
  if (!InRange(n)) return;
  // Inserts before an existing point: with three points, n may be 0 to 2, and 3 does nothing.
  // Appending is left to AddPoint.
  m_pressures.Values().insert(m_pressures.Values().begin() + n, p);
  m_thicknesses.Values().insert(m_thicknesses.Values().begin() + n, t);
  RebuildTable();
}

void UserDefinedEquation::RemovePoint(int n) {
  if (!InRange(n)) return;
  // Both arrays lose the same index, or later pressures would pair with the wrong thicknesses.
  // Once a single point is left, the rebuild empties the interpolation and IsUsable turns false.
  m_pressures.Values().erase(m_pressures.Values().begin() + n);
  m_thicknesses.Values().erase(m_thicknesses.Values().begin() + n);
  RebuildTable();
}

void UserDefinedEquation::SetPressure(double p, int n) {
  if (!InRange(n)) return;
  m_pressures[static_cast<uint32_t>(n)] = p;
  RebuildTable();
}

void UserDefinedEquation::SetThickness(double t, int n) {
  if (!InRange(n)) return;
  m_thicknesses[static_cast<uint32_t>(n)] = t;
  RebuildTable();
}

void UserDefinedEquation::ClearPoints() { SetTable(CDoubleArray(), CDoubleArray()); }

void UserDefinedEquation::GetPointTable(CHVPointList& points) const {
  for (uint32_t i = 0; i < m_pressures.GetCount(); ++i) points.Add(CHVPoint(m_pressures[i], m_thicknesses[i]));
}
