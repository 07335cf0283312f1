/*
 * Picks the window class for a report item by testing its runtime type against the known data
 * classes, and returns an empty pointer when none matches, which callers must check.
 */
#include "reports/render/itemwin/MakeItemWindow.h"

#include "reports/render/graph/ReportGraphData.h"
#include "reports/render/graphwin/ReportGraphWin.h"
#include "reports/render/images/ReportImageData.h"
#include "reports/render/itemwin/ReportHeaderWin.h"
#include "reports/render/itemwin/ReportImageWin.h"
#include "reports/render/itemwin/ReportTableWin.h"
#include "reports/render/itemwin/ReportTextWin.h"
#include "reports/render/tables/ReportTableData.h"
#include "reports/render/text/ReportHeaderData.h"
#include "reports/render/text/ReportTextData.h"

std::shared_ptr<CReportDataItemViewBase> MakeItemWindow(const CReportDataItemBase& item) {
  // The first match wins, and dynamic_cast also accepts derived classes, so a data class derived
  // from another one tested here needs its test placed earlier.
  if (dynamic_cast<const CReportTextData*>(&item)) return std::make_shared<CReportTextWin>();
  if (dynamic_cast<const CReportTableData*>(&item)) return std::make_shared<CReportTableWin>();
  if (dynamic_cast<const CReportHeaderData*>(&item)) return std::make_shared<CReportHeaderWin>();
  if (dynamic_cast<const CReportImageData*>(&item)) return std::make_shared<CReportImageWin>();
  if (dynamic_cast<const CReportGraphData*>(&item)) return std::make_shared<CReportGraphWin>();
  return {};
}
