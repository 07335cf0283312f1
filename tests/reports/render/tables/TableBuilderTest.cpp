/*
 * Checks the builders that lay out label and value tables and plain column tables on a report
 * page. A builder creates its table on construction from a left and right edge, here 75 and 775,
 * and so divides a width of 700. Rows and cells go in through the builder and are read back
 * through the table. Given a page, the builder adds the table to it; without one, the caller can
 * take the table over.
 */
#include <vector>

#include <gtest/gtest.h>

#include "platform/text/Locale.h"
#include "reports/render/model/ReportPageData.h"
#include "reports/render/tables/ReportColumnTable.h"
#include "reports/render/tables/ReportLabelValueTable.h"
#include "reports/render/text/ReportTextData.h"

namespace {

class TableBuilderTest : public ::testing::Test {
 protected:
  // The expected texts use a decimal point, so the number locale is fixed instead of being taken
  // from the machine.
  void SetUp() override { platform::locale::SetNumberLocaleByName("C"); }
  CReportPageData m_page{u"page"};
};

TEST_F(TableBuilderTest, LabelValueColumnWidths) {
  struct SCase {
    const char* name;
    double fraction;
    bool narrow, centred;
    int32_t label, value, valueAlignment;
  };
  // The label takes the fraction of 700 and the value the rest: 0.33 gives 231 and 469. Narrow
  // labels override the fraction, so 0.5 then yields 43 and 656 instead of 350 each.
  for (const SCase& c : std::vector<SCase>{{"half", 0.5, false, false, 350, 350, 0},
                                           {"third", 0.33, false, false, 231, 469, 0},
                                           {"fifth", 0.2, false, true, 140, 560, 1},
                                           {"narrow", 0.5, true, false, 43, 656, 0}}) {
    CReportLabelValueTable builder(&m_page, u"t", 75, 775);
    builder.SetLabelFraction(c.fraction);
    builder.SetNarrowLabels(c.narrow);
    builder.SetCentredValues(c.centred);
    builder.AddTextRow(u"a", u"b");
    CReportTableData& table = *builder.GetTable();
    // GetColumn gives null for a missing column, and the checks below dereference it, so the test
    // has to stop here if the count is wrong.
    ASSERT_EQ(table.GetColumnCount(), 2u) << c.name;
    EXPECT_EQ(table.GetColumn(0)->width, c.label) << c.name;
    EXPECT_EQ(table.GetColumn(0)->alignment, 2) << c.name;
    EXPECT_EQ(table.GetColumn(1)->width, c.value) << c.name;
    EXPECT_EQ(table.GetColumn(1)->alignment, c.valueAlignment) << c.name;
    EXPECT_TRUE(table.IsOptionTable()) << c.name;
  }
}

TEST_F(TableBuilderTest, LabelValueRows) {
  CReportOptionsTable builder(&m_page, u"Options", 75, 775);
  EXPECT_EQ(builder.GetTable()->GetRect(), (SItemRect{75, 0, 775, 50}));
  EXPECT_FALSE(builder.GetTable()->AreHeadingsShown());
  // The second argument is the number of decimals. Without a unit the blank before it remains,
  // giving "1.23 ". The exact tie 2.25 is rounded to the even digit, 2.2.
  builder.AddNumberRowText(u"n", 2, 1.234);
  builder.AddNumberRowText(u"s", 1, 2.25, u"cm");
  builder.AddNumberPlusMinusRow(10345, 1, 3, 0.25);
  builder.AddYesNoRow(10345, true);
  builder.AddYesNoRowText(u"no", false);
  builder.AddBlankRow();
  // This adds three rows: the value, the note and a blank one, which are the last three cells
  // expected below. Row 7 is the note, with a single blank as its label.
  builder.AddRowWithNote(u"l", u"v", u"note");
  auto values = builder.GetTable()->GetColumn(1);
  std::vector<CStr> cells;
  for (size_t row = 0; row < values->GetData()->GetCount(); ++row) cells.push_back(values->GetCellText(row));
  EXPECT_EQ(cells, (std::vector<CStr>{u"1.23 ", u"2.2 cm", u"3.0 ± 0.2 ", CStr::CStrFromId(10348),
                                      CStr::CStrFromId(10349), u"  ", u"v", u"note", u"  "}));
  EXPECT_EQ(builder.GetTable()->GetColumn(0)->GetCellText(7), CStr(u" "));
  builder.ClearRows();
  EXPECT_EQ(values->GetData()->GetCount(), 0u);
}

TEST_F(TableBuilderTest, HiddenTitleReplacesEveryLabel) {
  // With the leading false, the title is hidden and string 10347 stands in for every label,
  // whether it was given as text or as an id.
  CReportLabelValueTable builder(false, &m_page, u"t", 75, 775);
  EXPECT_FALSE(builder.GetTable()->IsTitleShown());
  builder.AddTextRow(u"a", u"1");
  builder.AddYesNoRow(10345, true);
  for (size_t row = 0; row < 2; ++row)
    EXPECT_EQ(builder.GetTable()->GetColumn(0)->GetCellText(row), CStr::CStrFromId(10347));
}

TEST_F(TableBuilderTest, PlacementAndOwnership) {
  CReportTextData* text = m_page.AddTextItem();
  CReportLabelValueTable placed(&m_page, u"", 75, 775);
  EXPECT_EQ(placed.PlaceAfter(text), placed.GetTable());
  EXPECT_EQ(placed.GetTable()->GetAnchor(), text);
  EXPECT_EQ(placed.GetTable()->GetVertGap(), 12);
  CReportLabelValueTable free(&m_page, u"", 75, 775);
  // A null predecessor is accepted and leaves the table unlinked instead of anchored.
  EXPECT_EQ(free.PlaceAfter(nullptr), free.GetTable());
  EXPECT_TRUE(free.GetTable()->IsUnlinked());
  // The text item and the two tables, each added by its builder.
  EXPECT_EQ(m_page.GetItemCount(), 3u);

  std::unique_ptr<CReportTableData> own;
  {
    // With no page to hold the table, TakeTable hands it to the caller, and it must outlive the
    // builder with its cells intact. The page count stays at 3.
    CReportColumnTable builder(nullptr, u"", 2, 75, 775);
    builder.AppendCellNumber(0, 1);
    own = builder.TakeTable();
  }
  ASSERT_TRUE(own);
  EXPECT_EQ(own->GetColumn(0)->GetData()->GetCount(), 1u) << "the table keeps its columns";
  EXPECT_EQ(m_page.GetItemCount(), 3u);
}

TEST_F(TableBuilderTest, ColumnTableWidthsAndCells) {
  struct SCase {
    uint16_t n;
    int32_t width;
  };
  // Columns share the 700 evenly but are at most 100 wide: ten get 70 each, while three would get
  // 233 and are cut to 100.
  for (const SCase& c : {SCase{3, 100}, SCase{10, 70}, SCase{1, 100}}) {
    CReportColumnTable builder(&m_page, u"t", c.n, 75, 775);
    ASSERT_EQ(builder.GetTable()->GetColumnCount(), c.n);
    for (uint16_t i = 0; i < c.n; ++i) EXPECT_EQ(builder.GetColumnInfo(i)->width, c.width) << c.n;
    EXPECT_EQ(builder.GetTable()->GetNominalWidth(), 700);
  }
  CReportColumnTable builder(&m_page, u"t", 3, 75, 775);
  // Valid indexes are 0 to 2. Calls beyond them are ignored, including 3, the first one out of
  // range, and no column gains a cell.
  builder.AppendCellNumber(5, 1);
  builder.AppendCellText(3, u"x");
  builder.ClearColumn(9);
  for (uint16_t i = 0; i < 3; ++i) EXPECT_EQ(builder.GetColumnInfo(i)->GetData()->GetCount(), 0u);
  builder.AppendCellText(0, u"x");
  builder.AppendCellNumber(1, 2);
  builder.SetColumnHeadingText(1, u"h");
  EXPECT_EQ(builder.GetColumnInfo(1)->GetHeadingText(false), CStr(u"h"));
  EXPECT_EQ(builder.GetColumnInfo(0)->GetCellText(0), CStr(u"x"));
  builder.ClearAll();
  EXPECT_EQ(builder.GetColumnInfo(0)->GetData()->GetCount(), 0u);

  // Here the title is replaced by a single blank, and the headings are hidden along with it.
  CReportColumnTable hidden(false, &m_page, u"title", 2, 75, 775);
  EXPECT_EQ(hidden.GetTable()->GetTitleText(), CStr(u" "));
  EXPECT_FALSE(hidden.GetTable()->AreHeadingsShown());
}

}  // namespace
