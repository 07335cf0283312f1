// The base of the table builders: the table item being built and the shared data columns the builder
// keeps while the producer appends rows.
#pragma once

#include <memory>
#include <vector>

#include "reports/render/tables/DataSetColumn.h"
#include "reports/render/tables/ReportTableData.h"

class CReportStdTable {
 public:
  explicit CReportStdTable(CReportTableData* table = nullptr) : m_table(table) {}
  // Releases the kept data columns; the table stays with its page.
  virtual ~CReportStdTable();
  CReportStdTable(const CReportStdTable&) = delete;
  CReportStdTable& operator=(const CReportStdTable&) = delete;

  CReportTableData* GetTable() const { return m_table; }
  void KeepColumn(std::shared_ptr<CDataSetColumn> column) { m_columns.push_back(std::move(column)); }
  const std::vector<std::shared_ptr<CDataSetColumn>>& GetKeptColumns() const { return m_columns; }

  // A table made without a page belongs to the caller, who takes it here; one never taken goes with
  // the builder.
  std::unique_ptr<CReportTableData> TakeTable() { return std::move(m_ownedTable); }

 protected:
  // The table on the page, or a new one held for the caller when there is no page.
  void MakeTable(class CReportPageData* page);

  CReportTableData* m_table;
  std::unique_ptr<CReportTableData> m_ownedTable;
  std::vector<std::shared_ptr<CDataSetColumn>> m_columns;
};
