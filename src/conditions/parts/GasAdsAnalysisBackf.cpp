/*
 * Keeps the backfill choices of an analysis, reads them from three stored layouts and prints them
 * in a report. The layouts differ only in how the gas is recorded after the two flags. In the
 * report, a capability of the shared state decides whether the gas name comes from the linked gas
 * data or from the name stored here.
 */
#include "conditions/parts/GasAdsAnalysisBackf.h"

#include <istream>
#include <ostream>

#include "conditions/parts/BackfillAdsorptiveData.h"
#include "persistence/containers/DataArchive.h"
#include "persistence/subsets/SubsetOptions.h"
#include "reports/render/tables/ReportLabelValueTable.h"

void CGasAdsAnalysisBackf::SetDefaults() {
  m_backfillSample = 1;
  m_terminationBackfill = 1;
  m_backfillGasName = CStr(u"N2");
}

bool CGasAdsAnalysisBackf::ReadMembers(std::istream& in) {
  const uint8_t version = GetStoredVersion();
  CDataArchive archive(in);
  archive.Transfer(m_backfillSample);
  archive.Transfer(m_terminationBackfill);
  if (!archive.IsGood()) return false;
  // The oldest layout has a number in place of the name: 0 means He, anything else N2.
  if (version <= 1) {
    uint16_t nitrogen = 0;
    archive.Transfer(nitrogen);
    if (archive.IsGood()) m_backfillGasName = CStr(nitrogen != 0 ? u"N2" : u"He");
  } else if (version == 2) {
    // Version 2 holds a fixed field of narrow characters, read directly from the stream behind the
    // archive.
    m_backfillGasName.ReadNarrowChars(in, kNarrowNameBytes);
  } else {
    archive.Transfer(m_backfillGasName);
  }
  return archive.IsGood();
}

bool CGasAdsAnalysisBackf::WriteMembers(std::ostream& out) {
  CDataArchive archive(out);
  archive.Transfer(m_backfillSample);
  archive.Transfer(m_terminationBackfill);
  archive.Transfer(m_backfillGasName);
  return archive.IsGood();
}

CReportDataItemBase* CGasAdsAnalysisBackf::AddReportSection(CReportPageData* page, CReportDataItemBase* previous,
                                                            bool showTitle) const {
  const bool termination = GetSharedState().HasCapability(0x416) != 0;
  CReportLabelValueTable table(showTitle, page, CStr::CStrFromId(termination ? 8264 : 6711), 75, 775);
  if (!termination) table.AddYesNoRow(6712, m_backfillSample != 0);
  table.AddYesNoRow(6713, m_terminationBackfill != 0);
  // The gas is named only when the analysis ends with a backfill.
  if (m_terminationBackfill != 0) {
    if (termination)
      table.AddTextRowById(6714, m_terminationGas ? m_terminationGas->GetGasName() : CStr());
    else
      table.AddTextRowById(6714, m_backfillGasName);
  }
  return table.PlaceAfter(previous);
}
