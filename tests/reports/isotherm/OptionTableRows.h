// The rows an options report gets from a report type, for the tests of its options table.
#pragma once

#include <string>
#include <vector>

#include "persistence/subsets/ExportOptions.h"
#include "reports/framework/types/ReportType.h"
#include "reports/render/model/ReportPageData.h"
#include "reports/render/tables/DataSetColumn.h"
#include "reports/render/tables/ReportTableData.h"
#include "reports/render/tables/TableColumnInfo.h"

// The rows of every table the options report gets, "label | value".
inline std::vector<std::string> OptionTableRows(CReportType& type) {
  CReportPageData page(u"o");
  CExportOptions options;
  options.SetExportDefaults();
  type.ExportToReport(page, options, nullptr);
  std::vector<std::string> rows;
  for (const auto& item : page) {
    auto* table = dynamic_cast<const CReportTableData*>(item.get());
    if (!table || table->GetColumnCount() < 2) continue;
    for (size_t r = 0; r < table->GetColumn(0)->GetData()->GetCount(); ++r)
      rows.push_back(table->GetColumn(0)->GetCellText(r).ToUtf8() + " | " +
                     table->GetColumn(1)->GetCellText(r).ToUtf8());
  }
  return rows;
}
