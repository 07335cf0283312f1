/*
 * Builds the audit-trail report from message items held in memory and reads the result back
 * through the report model, without rendering it. Each page is searched for its two-column table,
 * and the page titles, column widths and row counts are then checked. One case splits the rows
 * over numbered pages, the other has neither rows nor paging.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/logreports/AuditTrailReport.h"
#include "reports/render/model/ReportModel.h"
#include "reports/render/tables/DataSetColumn.h"
#include "reports/render/tables/ReportTableData.h"
#include "reports/render/tables/TableColumnInfo.h"

namespace {

// The audit-trail table of a page: the table whose first heading is the date-and-user heading.
const CReportTableData* FindTable(const CReportPageData& page) {
  // Items of other kinds fail the cast and give null. The column count is tested before column 0
  // is read.
  for (const auto& item : page) {
    const auto* table = dynamic_cast<const CReportTableData*>(item.get());
    if (table && table->GetColumnCount() == 2 && table->GetColumn(0)->GetHeadingText(false) == CStr::CStrFromId(2263))
      return table;
  }
  return nullptr;
}

TEST(AuditTrailReportTest, PagesAreNumberedAndHoldTheirRowsInTwoColumns) {
  const std::vector<SMessageItem> items(
      1700, SMessageItem(1773000000, CStr(), CStr(), kMessageLogOnly, kSeverityNormal, CStr(u"changed"), 0));
  auto model = NAuditTrail::BuildReport(items, true, CStr(u"Aldrane-3.DB3"));
  ASSERT_EQ(model->GetPageCount(), 3u);
  // 1700 items at 800 a page fill two pages and leave 100 for the third.
  const size_t rows[] = {800, 800, 100};
  int number = 0;
  for (const auto& page : *model) {
    SCOPED_TRACE(number);
    // The number is raised inside the expected title, so titles count from 1 and the row check
    // below has to subtract one.
    EXPECT_EQ(page->GetName(),
              CStr::CStrFromId(3674) + CStr::FromUtf8(" - " + std::to_string(++number) + " - Aldrane-3.DB3"));
    const CReportTableData* table = FindTable(*page);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->GetColumn(0)->width, 200);
    EXPECT_EQ(table->GetColumn(1)->width, 370);
    EXPECT_EQ(table->GetColumn(1)->GetData()->GetCount(), rows[number - 1]);
    EXPECT_EQ(table->GetColumn(1)->GetCellText(0), CStr(u"changed"));
  }
}

// Without a file name and paging the title has no suffix. The table is still made, with its
// heading and no rows.
TEST(AuditTrailReportTest, WithoutRowsOrPagingTheReportIsOnePageTitledPlainly) {
  auto model = NAuditTrail::BuildReport({}, false, CStr());
  ASSERT_EQ(model->GetPageCount(), 1u);
  const CReportPageData& page = **model->begin();
  EXPECT_EQ(page.GetName(), CStr::CStrFromId(3674));
  ASSERT_NE(FindTable(page), nullptr);
  EXPECT_EQ(FindTable(page)->GetColumn(0)->GetData()->GetCount(), 0u);
}

}  // namespace
