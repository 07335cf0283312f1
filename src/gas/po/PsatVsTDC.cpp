/*
 * Fills the saturation-pressure table with default nitrogen points, loads and stores it through an
 * archive, and lays it out as a report table. Reading depends on the stored version, while writing
 * has a single layout whose order of count, pressure and temperature the reader must match.
 */
#include "gas/po/PsatVsTDC.h"

#include <istream>
#include <ostream>
#include <string>

#include "foundation/numbers/TypedNumberDefs.h"
#include "foundation/text/Format.h"
#include "gas/models/HVPoint.h"
#include "persistence/containers/DataArchive.h"
#include "reports/render/tables/ReportColumnTable.h"
#include "reports/render/tables/TableColumnInfo.h"

void CPsatVsTDC::SetDefaults() {
  static constexpr NPsatVsT::SElement kNitrogen[] = {
      {600.193, 75.4},  {634.512, 75.85}, {674.383, 76.35}, {720.42, 76.9},   {742.119, 77.15},
      {759.833, 77.35}, {777.867, 77.55}, {805.525, 77.85}, {853.268, 78.35}, {903.122, 78.85}};
  // Adding to a full table does nothing, so the old points have to go first.
  Clear();
  for (const NPsatVsT::SElement& point : kNitrogen) Add(point.pressure, point.temperature);
}

bool CPsatVsTDC::ReadMembers(std::istream& in) {
  CDataArchive archive(in);
  if (GetStoredVersion() == 1) {
    CHVPointTable old;
    // The old table is read in full before the points are cleared, so a failed read here leaves
    // them as they were.
    if (!old.ReadMembers(in)) return false;
    Clear();
    for (const CHVPoint& point : old) Add(point.GetX(), point.GetY());
    return archive.IsGood();
  }
  uint32_t count = 0;
  archive.Transfer(count);
  if (!archive.IsGood()) return false;
  Clear();
  // Points past the tenth are read and dropped, up to what the stream holds.
  for (uint32_t i = 0; i < count && archive.IsGood(); ++i) {
    double pressure = 0;
    double temperature = 0;
    archive.Transfer(pressure);
    archive.Transfer(temperature);
    // A pair cut short by the end of the stream is not stored, though the complete pairs before it
    // remain.
    if (archive.IsGood()) Add(pressure, temperature);
  }
  return archive.IsGood();
}

bool CPsatVsTDC::WriteMembers(std::ostream& out) {
  CDataArchive archive(out);
  uint32_t count = Count();
  archive.Transfer(count);
  // The loop variable is a copy, so the transfer works on that and not on the stored point.
  for (NPsatVsT::SElement point : m_points) {
    archive.Transfer(point.pressure);
    archive.Transfer(point.temperature);
  }
  return archive.IsGood();
}

CReportTableData* CPsatVsTDC::AddReportTable(CReportPageData* page, CReportDataItemBase* previous,
                                             bool showTitle) const {
  CReportColumnTable table(showTitle, page, CStr::CStrFromId(3232), 3, 75, 775);
  // The same definitions supply the heading units and the cell formatting, which keeps the two in
  // step.
  const auto& pressure = DPoPress::Definition();
  const auto& temperature = DPsatTemperature::Definition();
  table.SetColumnHeadingText(0, CStr());
  table.SetColumnHeadingText(1, FormatId(3233, pressure.GetUnitLabelText()));
  table.SetColumnHeadingText(2, FormatId(3234, temperature.GetUnitLabelText()));
  for (uint16_t i = 0; i < 3; ++i) table.GetColumnInfo(i)->alignment = 2;
  for (uint32_t n = 0; n < Count(); ++n) {
    table.AppendCellText(0, CStr::FromUtf8(std::to_string(n + 1)));
    table.AppendCellText(1, pressure.FormatDoubleText(GetPressureAt(n)));
    table.AppendCellText(2, temperature.FormatDoubleText(GetTemperatureAt(n)));
  }
  return table.PlaceAfter(previous);
}
