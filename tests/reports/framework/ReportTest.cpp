/*
 * Checks how a report collects error texts and shows them. Collecting is on from the start and
 * each added text is appended in order; switched off, adding returns false and leaves the list as
 * it is. BuildErrorReportItem then turns the collected texts into the rows of a table on the given
 * page.
 */
#include <gtest/gtest.h>

#include "reports/framework/run/Report.h"
#include "reports/render/model/ReportPageData.h"
#include "reports/render/tables/ReportTableData.h"
#include "reports/render/tables/TableColumnInfo.h"

namespace {

// The type key ends up in the text of the no-data error, the display name in the title of the
// error table.
class CStandInReport : public CReport {
 public:
  CStr GetTypeKey() const override { return u"StandInType"; }
  CStr GetDisplayName() const override { return u"Stand-in"; }
  uint16_t GetPartCount() const override { return 1; }
};

TEST(ReportTest, ErrorsAreCollectedOnlyWhileTheFlagIsSet) {
  CStandInReport report;
  EXPECT_FALSE(report.HasErrorText());
  EXPECT_TRUE(report.AddNoDataError());
  EXPECT_TRUE(report.AddMemoryError());
  ASSERT_EQ(report.GetErrors().size(), 2u);
  EXPECT_EQ(report.GetErrors()[0].ToUtf8(), "1001-  INTERNAL ERROR: No sample data items passed to class StandInType");
  EXPECT_EQ(report.GetErrors()[1].ToUtf8(), "1002-  INTERNAL: Memory Exhausted Generating This Report");

  report.SetCollectErrors(false);
  EXPECT_FALSE(report.AddError(u"x"));
  EXPECT_FALSE(report.AddErrorFromId(2629));
  EXPECT_EQ(report.GetErrors().size(), 2u);

  report.ClearErrors();
  report.SetCollectErrors(true);
  // An empty text does not count as an error text.
  report.AddError(CStr());
  EXPECT_FALSE(report.HasErrorText());
}

TEST(ReportTest, ErrorItemIsOneHeadlessColumnOfTheTexts) {
  CStandInReport report;
  report.AddError(u"1011-  first");
  report.AddError(u"1012-  second");
  CReportPageData page(u"p");
  CReportTableData* before = page.AddTableItem();
  CReportTableData* table = report.BuildErrorReportItem(page, before);
  EXPECT_EQ(table->GetTitleText().ToUtf8(), "Stand-in");
  EXPECT_FALSE(table->AreHeadingsShown());
  // The table is anchored to the item passed in, with a gap of 6.
  EXPECT_EQ(table->GetAnchor(), before);
  EXPECT_EQ(table->GetVertGap(), 6);
  ASSERT_EQ(table->GetColumnCount(), 1u);
  EXPECT_EQ(table->GetColumn(0)->width, 500);
  // Rows count from 0, so row 1 is the second error.
  EXPECT_EQ(table->GetColumn(0)->GetCellText(1).ToUtf8(), "1012-  second");
  EXPECT_EQ(table->GetRect().left, 75);
  EXPECT_EQ(table->GetRect().right, 775);
}

}  // namespace
