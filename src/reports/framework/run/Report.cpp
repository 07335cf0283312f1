/*
 * Collects error texts for a report and turns them into a one-column table. The adding methods
 * store nothing while collecting is off, and their result tells the caller whether the text was
 * kept.
 */
#include "reports/framework/run/Report.h"

#include "reports/render/model/ReportPageData.h"
#include "reports/render/tables/DataSetColumn.h"
#include "reports/render/tables/ReportTableData.h"
#include "reports/render/tables/TableColumnInfo.h"

CStr CReport::GetPlotTitle(int /*plotIndex*/) const { return GetDisplayName(); }

bool CReport::AddError(const CStr& text) {
  if (!m_collectErrors) return false;
  m_errors.push_back(text);
  return true;
}

bool CReport::AddErrorFromId(uint16_t id) {
  // Tested before the text is looked up, so a switched-off list costs no lookup.
  if (!m_collectErrors) return false;
  m_errors.push_back(CStr::CStrFromId(id));
  return true;
}

bool CReport::AddNoDataError() {
  return AddError(CStr(u"1001-  INTERNAL ERROR: No sample data items passed to class ").Concat(GetTypeKey()));
}

bool CReport::AddMemoryError() { return AddError(CStr(u"1002-  INTERNAL: Memory Exhausted Generating This Report")); }

// Empty texts can be stored, so a non-empty list alone does not prove that there is something to
// show.
bool CReport::HasErrorText() const {
  for (const CStr& text : m_errors)
    if (!text.IsEmpty()) return true;
  return false;
}

CReportTableData* CReport::BuildErrorReportItem(CReportPageData& page, CReportDataItemBase* after) const {
  CReportTableData* table = page.AddTableItem();
  table->SetTitle(GetDisplayName());
  table->SetRect(SItemRect{75, 0, 775, 50}, false);
  if (after) table->AnchorTo(after, 6);
  table->ShowHeadings(false);
  auto column = CDataSetColumn::Create();
  // Empty texts are appended as well, so the rows match the error list one to one.
  for (const CStr& text : m_errors) column->AppendText(text);
  auto info = table->AddColumn(SUnitAwareText(CStr()), column);
  info->width = 500;
  info->alignment = 0;
  return table;
}
