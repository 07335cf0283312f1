/*
 * Gives a builder its table, owned either by the page or by the builder until TakeTable moves it
 * out; m_table itself never owns it.
 */
#include "reports/render/tables/ReportStdTable.h"

#include "reports/render/model/ReportPageData.h"

CReportStdTable::~CReportStdTable() { m_columns.clear(); }

void CReportStdTable::MakeTable(CReportPageData* page) {
  if (page) {
    m_table = page->AddTableItem();
  } else {
    m_ownedTable = std::make_unique<CReportTableData>();
    m_table = m_ownedTable.get();
  }
}
