/*
 * Serializes points of gas amount, pressure and whole minutes, looks them up by elapsed time and
 * lists them in a report. Both value getters go through FindAt, which scans from the front, so
 * their answers follow elapsed time only while the points stand in ascending minutes.
 */
#include "conditions/pressure/QuasiPellionTable.h"

#include <istream>
#include <ostream>

#include "foundation/numbers/TypedNumberDefs.h"
#include "foundation/text/Format.h"
#include "persistence/containers/DataArchive.h"
#include "reports/render/tables/ReportColumnTable.h"

bool CQuasiPellionPoint::Read(std::istream& in) {
  CDataArchive archive(in);
  // The fields go into a local point first, so a stream that fails midway leaves this object
  // unchanged.
  CQuasiPellionPoint point;
  archive.Transfer(point.m_amount);
  archive.Transfer(point.m_pressure);
  archive.Transfer(point.m_minutes);
  if (!archive.IsGood()) return false;
  *this = point;
  return true;
}

bool CQuasiPellionPoint::Write(std::ostream& out) const {
  CDataArchive archive(out);
  // Transfer also serves reading and so may write to its argument; this const method hands it a
  // copy.
  CQuasiPellionPoint point = *this;
  archive.Transfer(point.m_amount);
  archive.Transfer(point.m_pressure);
  archive.Transfer(point.m_minutes);
  return archive.IsGood();
}

const CQuasiPellionPoint* CQuasiPellionTable::FindAt(uint16_t minutes) const {
  if (IsEmpty()) return nullptr;
  // With points at 0, 5 and 10 minutes, asking for 3 or 5 gives the 5-minute point, and 12 falls
  // through to the last.
  for (const CQuasiPellionPoint& point : *this)
    if (point.m_minutes >= minutes) return &point;
  // The empty check above keeps the count at 1 or more, so the subtraction cannot wrap.
  return &GetAt(static_cast<uint16_t>(GetCount() - 1));
}

double CQuasiPellionTable::GetPressureAt(uint16_t minutes) const {
  const CQuasiPellionPoint* point = FindAt(minutes);
  return point ? point->m_pressure : 0.0;
}

double CQuasiPellionTable::GetAmountAt(uint16_t minutes) const {
  const CQuasiPellionPoint* point = FindAt(minutes);
  return point ? point->m_amount : 0.0;
}

CReportDataItemBase* CQuasiPellionTable::AddReportItems(CReportPageData* page, CReportDataItemBase* previous,
                                                        bool showTitle) const {
  CReportColumnTable table(showTitle, page, CStr::CStrFromId(7129), 4, 75, 775);
  table.SetColumnHeadingText(0, CStr(u" "));
  table.SetColumnHeadingText(1, CStr::CStrFromId(7130));
  // The unit label comes from the same type that formats the pressure cells below; change both
  // together.
  table.SetColumnHeadingText(2, FormatId(7131, DPressureAbs().GetUnitLabel()));
  table.SetColumnHeadingText(3, CStr::CStrFromId(7132));
  for (uint16_t i = 0; i < GetCount(); ++i) {
    const CQuasiPellionPoint& point = GetAt(i);
    table.AppendCellText(0, FormatStr(CStr(u"%1%"), i));
    table.AppendCellText(1, FormatStr(CStr(u"%1%"), point.m_minutes));
    table.AppendCellText(2, DPressureAbs(point.m_pressure).FormatValue());
    table.AppendCellText(3, DDoseAmount(point.m_amount).FormatValue());
  }
  return table.PlaceAfter(previous);
}
