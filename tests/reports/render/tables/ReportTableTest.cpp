/*
 * Checks how report tables turn stored values into cell, heading and title text. Column data is
 * built on its own, handed to a table with AddColumn, and read back through the column the table
 * returns. The unit tests then switch the shared gas pressure selection and read the same objects
 * again, so the text must follow the unit in force at the time of reading. Further cases cover
 * option tables, change notifications and who keeps column data alive.
 */
#include <cmath>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/numbers/TypedNumberDefs.h"
#include "reports/render/PressureUnitsTest.h"
#include "reports/render/tables/ReportStdTable.h"
#include "reports/render/tables/ReportTableData.h"
#include "reports/render/text/ReportTextData.h"

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

class CCodeView : public TReportItemView {
 public:
  // Codes are kept in order of arrival, so a test can check both how many notifications came and
  // which ones.
  void OnDataChanged(int code) override { codes.push_back(code); }
  std::vector<int> codes;
};

class ReportTableTest : public CPressureUnitsTest {
 protected:
  // An empty vector passes a count of zero, which is how the "empty" case below gets a column
  // without rows.
  static std::shared_ptr<CDataSetColumn> Numbers(std::vector<double> values) {
    auto column = CDataSetColumn::Create();
    column->SetNumbers(values.data(), values.size());
    return column;
  }
  // Cells are formatted anew on each call, so calling this again after a unit change shows the new
  // text.
  static std::vector<CStr> Cells(const CTableColumnInfo& column) {
    std::vector<CStr> cells;
    for (size_t row = 0; row < column.GetData()->GetCount(); ++row) cells.push_back(column.GetCellText(row));
    return cells;
  }
};

TEST_F(ReportTableTest, ColumnKindsAndExtremes) {
  struct SCase {
    const char* name;
    std::vector<double> values;
    double max, min;
  };
  // NaN is skipped: {2, NaN, 5} gives 5 and 2. The "NaN first" case matters because comparisons
  // with NaN are false, so a search that started from it would never move on. With no number left,
  // both extremes are 0.
  for (const SCase& c : std::vector<SCase>{{"empty", {}, 0, 0},
                                           {"plain", {1, 3, -2}, 3, -2},
                                           {"NaN first", {kNaN, 4, 1}, 4, 1},
                                           {"NaN inside", {2, kNaN, 5}, 5, 2},
                                           {"only NaN", {kNaN}, 0, 0}}) {
    auto column = Numbers(c.values);
    EXPECT_EQ(column->MaxValue(), c.max) << c.name;
    EXPECT_EQ(column->MinValue(), c.min) << c.name;
  }
  auto column = CDataSetColumn::Create();
  EXPECT_EQ(column->GetKind(), CDataSetColumn::kEmpty);
  column->AppendText(u"a");
  EXPECT_EQ(column->GetKind(), CDataSetColumn::kTexts);
  EXPECT_EQ(column->MaxValue(), 0) << "a text column has no numbers";
  const double more[] = {1, 2};
  // Numbers replace the text instead of joining it: the count below is 2, not 3, because a column
  // holds one kind at a time.
  column->AppendNumbers(more, 2);
  EXPECT_EQ(column->GetKind(), CDataSetColumn::kNumbers);
  EXPECT_EQ(column->GetCount(), 2u);
  column->Clear();
  EXPECT_EQ(column->GetCount(), 0u);
  EXPECT_EQ(column->GetKind(), CDataSetColumn::kEmpty);
}

TEST_F(ReportTableTest, NumericCellsFormatsAndMissingValues) {
  CReportTableData table;
  auto column = table.AddColumn(u"x", Numbers({1.5, kNaN, 2}));
  // Without a definition a number is padded to five characters with two decimals, and NaN gives an
  // empty cell instead of a text such as "nan".
  EXPECT_EQ(Cells(*column), (std::vector<CStr>{u" 1.50", u"", u" 2.00"}));
  EXPECT_TRUE(std::isnan(column->GetCellNumber(1)));
  EXPECT_TRUE(std::isnan(column->GetCellNumber(3))) << "a row past the data";
  EXPECT_EQ(column->GetCellText(3), CStr());
  // The argument is the number of decimals, and the padding goes away: 1.5 becomes "2" with none
  // and "1.5000" with four.
  column->ResetUnits(0);
  EXPECT_EQ(Cells(*column), (std::vector<CStr>{u"2", u"", u"2"}));
  column->ResetUnits(4);
  EXPECT_EQ(Cells(*column), (std::vector<CStr>{u"1.5000", u"", u"2.0000"}));
  // This style switches to exponent form, again with the argument as the number of decimals.
  column->ResetUnitsStyle1(2);
  EXPECT_EQ(column->GetCellText(0), CStr(u"1.50e+00"));
}

TEST_F(ReportTableTest, MirroredColumnShowsTheComplementUnderOneChoice) {
  CReportTableData table;
  auto column = table.AddColumn(u"p", Numbers({0.4, 0.1}));
  // Each pair holds the id that Select takes and the id of a string resource.
  auto selection = CUnitSelection::Create(u"Mirror", {{7001, 10076}, {7002, 10109}});
  // While 7002 is selected a cell shows 1.0 minus its value, so 0.4 becomes 0.60. Under 7001 the
  // stored value appears unchanged.
  column->SetMirror(selection, 7002, 1.0);
  selection->Select(7001);
  EXPECT_EQ(Cells(*column), (std::vector<CStr>{u" 0.40", u" 0.10"}));
  selection->Select(7002);
  EXPECT_EQ(Cells(*column), (std::vector<CStr>{u" 0.60", u" 0.90"}));
  // The number is mirrored as well as the text, so callers that read numbers agree with what is
  // displayed.
  EXPECT_DOUBLE_EQ(column->GetCellNumber(0), 0.6);
}

TEST_F(ReportTableTest, UnitChangeReRendersCellsHeadingsAndTitle) {
  CReportTableData table;
  // {%0%} stands for value 0 with its unit label, while {%0-v%} in the cell below gives the number
  // alone.
  SUnitAwareText title(u"At {%0%}");
  title.AddValue(DPressureAbs(760));
  table.SetTitle(title);
  SUnitAwareText cell(u"{%0-v%}");
  cell.AddValue(DPressureAbs(1));
  auto texts = CDataSetColumn::Create();
  texts->AppendUnitAwareText(cell);
  auto textColumn = table.AddColumn(u"Text", texts);
  auto numberColumn = table.AddColumn(SUnitAwareText(u"Pressure"), Numbers({760}));
  // This definition converts the cells and also adds the unit label to the heading when
  // GetHeadingText is called with true.
  numberColumn->SetNumberDefinition(DPressureAbs::Definition());

  CReportTextData text;
  text.SetText(title);
  EXPECT_EQ(table.GetTitleText(), CStr(u"At 760.000000 mmHg"));
  EXPECT_EQ(text.GetText(), CStr(u"At 760.000000 mmHg"));
  EXPECT_EQ(textColumn->GetCellText(0), CStr(u"1.000000"));
  EXPECT_EQ(numberColumn->GetCellText(0), CStr(u"760.000000"));
  EXPECT_EQ(numberColumn->GetHeadingText(true), CStr(u"Pressure \b(mmHg)"));
  // Choosing 33 switches to mbar. Nothing is set again on the table, the text item or the columns,
  // yet all must change: 760 * 1.333224 = 1013.25024.
  GetUnitSelection_GasPressure()->Select(33);
  EXPECT_EQ(table.GetTitleText(), CStr(u"At 1013.250240 mbar"));
  EXPECT_EQ(text.GetText(), CStr(u"At 1013.250240 mbar"));
  EXPECT_EQ(textColumn->GetCellText(0), CStr(u"1.333224"));
  EXPECT_EQ(numberColumn->GetCellText(0), CStr(u"1013.250240"));
  EXPECT_DOUBLE_EQ(numberColumn->GetCellNumber(0), 760 * 1.333224);
  EXPECT_EQ(numberColumn->GetHeadingText(true), CStr(u"Pressure \b(mbar)"));
  EXPECT_EQ(textColumn->GetHeadingText(true), CStr(u"Text")) << "no label, no unit part";
  EXPECT_EQ(numberColumn->GetHeadingText(false), CStr(u"Pressure"));
}

TEST_F(ReportTableTest, AColumnWhoseHeadingNamesItsUnitFollowsTheUnitInCellsAndHeading) {
  CReportTableData table;
  // The 0 is never shown: the heading uses only {%0-u%}, so the value is there just to supply its
  // unit.
  auto column = table.AddColumn(SUnitAwareText(u"Pressure ({%0-u%})", {DPressureAbs(0)}), Numbers({760, kNaN, 0.0012}));
  // Unlike SetNumberDefinition, this converts the cells without adding a label to the heading,
  // which already names the unit itself.
  column->SetDisplayDefinition(DPressureAbs::Definition());
  EXPECT_EQ(column->GetHeadingText(true), CStr(u"Pressure (mmHg)"));
  EXPECT_EQ(Cells(*column), (std::vector<CStr>{u"760.000000", u"", u"0.001200"}));
  GetUnitSelection_GasPressure()->Select(33);
  EXPECT_EQ(column->GetHeadingText(true), CStr(u"Pressure (mbar)"));
  EXPECT_EQ(Cells(*column), (std::vector<CStr>{u"1013.250240", u"", u"0.001600"}));
  EXPECT_DOUBLE_EQ(column->GetCellNumber(0), 760 * 1.333224);
  // ResetUnits also drops the conversion: the cell returns to the stored 760 with one decimal,
  // while the heading still follows the selection through its own placeholder.
  column->ResetUnits(1);
  EXPECT_EQ(column->GetHeadingText(true), CStr(u"Pressure (mbar)")) << "a plain column appends no label";
  EXPECT_EQ(Cells(*column)[0], CStr(u"760.0"));
}

TEST_F(ReportTableTest, TextCellsAndContexts) {
  CReportTableData table;
  auto texts = CDataSetColumn::Create();
  texts->AppendText(u"old");
  auto column = table.AddColumn(u"", texts);
  column->SetCellText(0, u"new");
  // Row 5 does not exist, so the write is dropped and the data is not extended, as the count of 1
  // below confirms.
  column->SetCellText(5, u"ignored");
  EXPECT_EQ(column->GetCellText(0), CStr(u"new"));
  EXPECT_EQ(texts->GetCount(), 1u);
  auto context = CUnitsContext::Create(u"t", {}, {{u"p", GetUT_GasPressure()}});
  // The row is added through the data object and read through the table's column, so both must
  // refer to the same data.
  texts->AppendText(u"{%UT:p%}");
  EXPECT_EQ(column->GetCellText(1), CStr(u"{%UT:p%}"));
  // The context reaches columns that already exist, and a column added later takes it too, even
  // one without data.
  table.SetUnitsContext(context);
  EXPECT_EQ(column->GetUnitsContext(), context);
  EXPECT_EQ(column->GetCellText(1), CStr(u"mmHg"));
  EXPECT_EQ(table.AddColumn(u"later", nullptr)->GetUnitsContext(), context);
  EXPECT_EQ(table.GetColumn(9), nullptr);
}

TEST_F(ReportTableTest, OptionTableNeedsTwoVisibleTextColumnsWithoutHeadings) {
  // Each call makes a fresh data object, so no two columns of a table share one.
  auto texts = [] {
    auto c = CDataSetColumn::Create();
    c->AppendText(u"t");
    return c;
  };
  struct SCase {
    const char* name;
    bool headings;
    int columns;
    bool hideSecond;
    bool numeric;
    bool option;
  };
  // Each case after the first changes one condition of the "option" case, so a failure points to
  // the condition that was missed.
  for (const SCase& c : std::vector<SCase>{{"option", false, 2, false, false, true},
                                           {"headings shown", true, 2, false, false, false},
                                           {"three columns", false, 3, false, false, false},
                                           {"hidden column", false, 2, true, false, false},
                                           {"numeric column", false, 2, false, true, false}}) {
    CReportTableData table;
    table.ShowHeadings(c.headings);
    for (int i = 0; i < c.columns; ++i) table.AddColumn(u"", i == 1 && c.numeric ? Numbers({1}) : texts());
    if (c.hideSecond) table.GetColumn(1)->visible = false;
    EXPECT_EQ(table.IsOptionTable(), c.option) << c.name;
  }
}

TEST_F(ReportTableTest, SettersNotifyOnlyOnChange) {
  CReportTableData table;
  // Declared after the table, so the view is destroyed first, while the table it is attached to
  // still exists.
  CCodeView view;
  view.Attach(&table);
  // Both flags are already true in a new table, so these calls change nothing. SetTitle sends no
  // code even though the text is new.
  table.ShowTitle(true);
  table.ShowHeadings(true);
  table.SetTitle(u"silent");
  EXPECT_TRUE(view.codes.empty());
  // Three real changes give three codes, one per call. Adding a column counts even when it has no
  // data.
  table.ShowTitle(false);
  table.SetNominalWidth(500);
  table.AddColumn(u"", nullptr);
  EXPECT_EQ(view.codes, (std::vector<int>{kChangeContent, kChangeContent, kChangeContent}));
  EXPECT_EQ(table.GetFontId(), 4);
  EXPECT_EQ(table.GetNominalWidth(), 500);
}

TEST_F(ReportTableTest, StandardTableReleasesOnlyItsColumns) {
  auto data = CDataSetColumn::Create();
  CReportTableData table;
  {
    CReportStdTable builder(&table);
    builder.KeepColumn(data);
    table.AddColumn(u"", data);
    // The three owners are the local pointer, the builder and the table. Destroying the builder
    // must take away exactly one of them.
    EXPECT_EQ(data.use_count(), 3);
  }
  EXPECT_EQ(data.use_count(), 2) << "the table still holds its column";
  EXPECT_EQ(table.GetColumnCount(), 1u);
}

}  // namespace
