/*
 * Keeps a table's title, columns and units context, and notifies the views when columns, shown
 * parts or nominal width change. Cell data stays in the shared data columns, so rows appended
 * there do not pass through here.
 */
#include "reports/render/tables/ReportTableData.h"

CReportTableData::CReportTableData() {
  SetFlagA(false);
  SetFlagC(true);
}

std::shared_ptr<CTableColumnInfo> CReportTableData::AddColumn(const SUnitAwareText& heading,
                                                              std::shared_ptr<CDataSetColumn> data) {
  // The column takes the context held now; one set later reaches it through SetUnitsContext.
  auto column = std::make_shared<CTableColumnInfo>(heading, std::move(data), m_context);
  m_columns.push_back(column);
  NotifyViews(kChangeContent);
  return column;
}

std::shared_ptr<CTableColumnInfo> CReportTableData::GetColumn(size_t i) const {
  return i < m_columns.size() ? m_columns[i] : nullptr;
}

// Formatted on each call, so the text follows the current context.
CStr CReportTableData::GetTitleText() const { return FormatWithContext(m_context, m_title); }

void CReportTableData::ShowHeadings(bool show) {
  if (m_showHeadings == show) return;
  m_showHeadings = show;
  NotifyViews(kChangeContent);
}

void CReportTableData::ShowTitle(bool show) {
  if (m_showTitle == show) return;
  m_showTitle = show;
  NotifyViews(kChangeContent);
}

void CReportTableData::SetNominalWidth(int32_t width) {
  m_nominalWidth = width;
  NotifyViews(kChangeContent);
}

void CReportTableData::SetUnitsContext(std::shared_ptr<CUnitsContext> context) {
  m_context = std::move(context);
  for (const auto& column : m_columns) column->SetUnitsContext(m_context);
}

// A label/value table passes once its first row exists; before that it has no columns. A column
// without entries yet is of kind empty and fails the test.
bool CReportTableData::IsOptionTable() const {
  if (m_showHeadings || m_columns.size() != 2) return false;
  for (const auto& column : m_columns)
    if (!column->visible || column->GetData()->GetKind() != CDataSetColumn::kTexts) return false;
  return true;
}
