/*
 * Builds a table whose n columns are created at once, each over its own data column kept in
 * m_columns. Producers then append cells by column index, so columns fill independently and may
 * differ in length. Headings and number definitions go to the table's columns, cell values to the
 * data columns under the same index.
 */
#include "reports/render/tables/ReportColumnTable.h"

#include <algorithm>

#include "reports/render/model/ReportPageData.h"
#include "reports/render/tables/ReportLabelValueTable.h"

CReportColumnTable::CReportColumnTable(CReportPageData* page, const SUnitAwareText& title, uint16_t n, int32_t left,
                                       int32_t right)
    : m_page(page), m_count(n) {
  MakeTable(page);
  m_table->SetRect(SItemRect{left, 0, right, 50}, true);
  m_table->ResetPlacement();
  m_table->ShowHeadings(true);
  m_table->SetTitle(title);
  m_table->SetNominalWidth(right - left);
  // The data columns must exist before the next loop, which hands m_columns[i] to table column i.
  for (uint16_t i = 0; i < n; ++i) KeepColumn(CDataSetColumn::Create());
  // The n == 0 case avoids a division by zero. From 0 to 700, ten columns get 701 / 10 = 70 each,
  // while three would get 233 and are held at 100.
  const int32_t width = n == 0 ? 0 : std::min<int32_t>(100, (right - left + 1) / n);
  for (uint16_t i = 0; i < n; ++i) m_table->AddColumn(SUnitAwareText(), m_columns[i])->width = width;
}

CReportColumnTable::CReportColumnTable(bool showTitle, CReportPageData* page, const SUnitAwareText& title, uint16_t n,
                                       int32_t left, int32_t right)
    : CReportColumnTable(page, title, n, left, right) {
  if (!showTitle) m_table->SetTitle(SUnitAwareText(u" "));
  m_table->ShowHeadings(showTitle);
}

void CReportColumnTable::AppendCellText(uint16_t i, const SUnitAwareText& text) {
  if (i < m_count) m_columns[i]->AppendUnitAwareText(text);
}

void CReportColumnTable::AppendCellNumber(uint16_t i, double x) {
  if (i < m_count) m_columns[i]->AppendNumber(x);
}

void CReportColumnTable::ClearColumn(uint16_t i) {
  if (i < m_count) m_columns[i]->Clear();
}

void CReportColumnTable::ClearAll() {
  for (auto& column : m_columns) column->Clear();
}

void CReportColumnTable::SetColumnHeadingText(uint16_t i, const SUnitAwareText& text) {
  // GetColumn answers null past the last column, so such an index changes nothing.
  if (auto column = m_table->GetColumn(i)) column->SetHeading(text);
}

void CReportColumnTable::SetColumnNumberDefinition(uint16_t i, const CTypedNumberDefBase& definition) {
  if (auto column = m_table->GetColumn(i)) column->SetNumberDefinition(definition);
}

CReportTableData* CReportColumnTable::PlaceAfter(CReportDataItemBase* item) {
  if (item) m_table->AnchorTo(item, kBuilderTableGap);
  return m_table;
}
