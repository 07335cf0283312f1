/*
 * Fills report tables and texts with small data, attaches item windows to them, and checks the
 * results of layout, paging, painting and export. A test sets up the data object, attaches the
 * window, then lays out or paginates before it reads groups, row tops, placements or drawn pages.
 * Drawing goes to a device context that records its calls, so text and rectangles can be compared
 * without a screen or printer. Item rectangles are in hundredths of an inch with inclusive edges,
 * while layout results are in device pixels. The export tests need no device context: they compare
 * the written strings character by character.
 */
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/win/paint/RecordingDeviceContext.h"
#include "reports/render/itemwin/MakeItemWindow.h"
#include "reports/render/itemwin/ReportTableWin.h"
#include "reports/render/itemwin/ReportTextWin.h"
#include "reports/render/itemwin/TableCell.h"
#include "reports/render/itemwin/TableTextColumn.h"
#include "reports/render/tables/ReportTableData.h"
#include "reports/render/text/ReportTextData.h"

namespace {

using platform::win::DeviceCaps;
using platform::win::RecordingDeviceContext;
using platform::win::Rect;

// Builds a text column with one cell per string. Columns of one table may differ in length, and
// the export tests use this to get missing cells.
std::shared_ptr<CDataSetColumn> Texts(const std::vector<std::u16string>& cells) {
  auto column = CDataSetColumn::Create();
  for (const auto& cell : cells) column->AppendText(cell);
  return column;
}

// Cell texts run from r0 to r9 and start again, so 12 rows end with r0 and r1. Row texts are
// therefore not unique beyond ten rows; n = 0 gives an empty column.
std::shared_ptr<CDataSetColumn> RowsOf(size_t n) {
  std::vector<std::u16string> cells;
  for (size_t i = 0; i < n; ++i) cells.push_back(u"r" + std::u16string(1, static_cast<char16_t>(u'0' + i % 10)));
  return Texts(cells);
}

// Splits at CR LF pairs; a lone line feed stays inside its line. What follows the last pair is
// kept even when empty, so text ending in a line break yields a final empty string, which the
// expected lists below include.
std::vector<std::u16string> Lines(const std::u16string& text) {
  std::vector<std::u16string> lines;
  size_t start = 0;
  for (size_t end = text.find(u"\r\n"); end != std::u16string::npos; end = text.find(u"\r\n", start)) {
    lines.push_back(text.substr(start, end - start));
    start = end + 2;
  }
  lines.push_back(text.substr(start));
  return lines;
}

// A table of three columns of 100, 150 and 100 hundredths in an item 800 wide.
void FillTable(CReportTableData& table, size_t rows, bool fold) {
  // The edges are inclusive: 0 to 799 is 800 hundredths, or 768 pixels at 96 dpi. The fold test's
  // numbers depend on this width.
  table.SetRect({0, 0, 799, 999}, false);
  table.SetFoldFlag(fold);
  table.SetTitle(u"Title");
  const int32_t widths[] = {100, 150, 100};
  for (int32_t width : widths) table.AddColumn(u"H", RowsOf(rows))->width = width;
}

// The window is declared after the table, so it is destroyed first, while the data it is attached
// to still exists.
class ReportTableWinTest : public ::testing::Test {
 protected:
  void MakeTable(size_t rows, bool fold) {
    FillTable(m_table, rows, fold);
    m_window.Attach(&m_table);
  }

  CReportTableData m_table;
  CReportTableWin m_window;
};

// The three columns take 350 hundredths, 336 pixels at 96 dpi. Two groups use 672 of the 768
// pixels and the remaining 96 become the gap, with no margin. A single group is centred instead:
// (768 - 336) / 2 = 216. The gap still reads 96 in that case, so a gap above zero does not mean
// that the table is folded.
TEST(ReportTableWinFoldTest, FoldedTableFormsGroupsSideBySide) {
  struct SCase {
    size_t rows;
    int32_t groups, gap, margin;
  };
  // S = 336 and A = 768 pixels at 96 dpi: two groups 96 pixels apart; one row falls back to one group.
  for (const SCase c : {SCase{5, 2, 96, 0}, SCase{1, 1, 96, 216}}) {
    CReportTableData table;
    FillTable(table, c.rows, true);
    CReportTableWin window;
    window.Attach(&table);
    RecordingDeviceContext dc(96);
    window.LayoutTable(&dc);
    EXPECT_EQ(window.GetGroupCount(), c.groups) << c.rows;
    EXPECT_EQ(window.GetGroupGap(), c.gap) << c.rows;
    EXPECT_EQ(window.GetLeftMargin(), c.margin) << c.rows;
  }
}

TEST_F(ReportTableWinTest, UnfoldedTableKeepsOneGroupWithRowTops) {
  MakeTable(4, false);
  RecordingDeviceContext dc(96);
  m_window.LayoutTable(&dc);
  EXPECT_EQ(m_window.GetGroupCount(), 1);
  // Four rows give five tops: the last entry is the bottom edge of the last row. The size is
  // asserted because the lines below index up to 4.
  ASSERT_EQ(m_window.GetRowTops().size(), 5U);
  EXPECT_EQ(m_window.GetRowTops()[0], 0);
  EXPECT_GT(m_window.GetRowTops()[1], 0);
  // Equal one-line rows lie at multiples of the first row's height, with no extra space between
  // them.
  EXPECT_EQ(m_window.GetRowTops()[4], 4 * m_window.GetRowTops()[1]);
}

// Two hundred rows cannot fit into a body 950 pixels high, so the table must be split. The test
// first checks how the parts join, then draws them page by page.
TEST_F(ReportTableWinTest, PrintedPartsRepeatTitleAndHeadings) {
  MakeTable(200, false);
  RecordingDeviceContext dc(DeviceCaps{96, 96});
  const Rect page{0, 0, 793, 1122};
  const Rect body{0, 100, 793, 1050};
  // Paginate must run before GetPlacements and DrawToDC are used: it decides which rows stand on
  // which page, and returns the number of the last page used.
  const int32_t last = m_window.Paginate(dc, page, body);
  const std::vector<SPagePlacement>& parts = m_window.GetPlacements();
  ASSERT_GE(parts.size(), 2U);
  EXPECT_EQ(last, parts.back().page);
  EXPECT_TRUE(parts[0].startsItem);
  // Starts at 1 because the first part stands where the item's own rectangle puts it; the later
  // parts begin at the top of the body.
  for (size_t i = 1; i < parts.size(); ++i) {
    EXPECT_FALSE(parts[i].startsItem);
    EXPECT_EQ(parts[i].page, parts[i - 1].page + 1);
    EXPECT_EQ(parts[i].firstRow, parts[i - 1].endRow) << "no row lost or repeated";
    EXPECT_EQ(parts[i].area.top, body.top);
    EXPECT_LE(parts[i].area.bottom, body.bottom);
  }
  // endRow is exclusive, so the last part ends at the row count. Together with the joined ranges
  // above, this shows that the rows up to the end are placed.
  EXPECT_EQ(parts.back().endRow, 200);

  // Every page draws the title and the headings again.
  for (const SPagePlacement& part : parts) {
    // The recorder collects calls until it is cleared. Without this, the counts of earlier pages
    // would be added to those of the current one.
    dc.Clear();
    m_window.DrawToDC(dc, part.page);
    int titles = 0;
    int headings = 0;
    for (const auto& call : dc.Calls()) {
      if (call.op != RecordingDeviceContext::Op::Text) continue;
      // A comparison adds 1 or 0, so both counters can be updated without branches. The three
      // columns share the heading H, hence three headings a page.
      titles += call.text == u"Title";
      headings += call.text == u"H";
    }
    EXPECT_EQ(titles, 1) << part.page;
    EXPECT_EQ(headings, 3) << part.page;
  }
}

// Pages count from 0, so a result of 1 means that the whole table went to the second page. There
// it begins at the body's top, 100, and not at its own distance from the page's top.
TEST_F(ReportTableWinTest, TableThatCannotStartBelowItsTopStartsOnTheNextPage) {
  MakeTable(3, false);
  m_table.SetRect({0, 1000, 799, 1099}, false);  // starts 40 pixels above the body's end at 96 dpi
  RecordingDeviceContext dc(96);
  EXPECT_EQ(m_window.Paginate(dc, {0, 0, 999, 1049}, {0, 100, 999, 1000}), 1);
  EXPECT_EQ(m_window.GetPlacements().front().area.top, 100);
}

// The no-rows text lies below the title, on screen and on a printed page where the table stands lower,
// and the table's height takes it in.
TEST_F(ReportTableWinTest, TableWithoutRowsShowsItsTextBelowTheTitle) {
  MakeTable(0, false);
  m_table.SetRect({75, 500, 775, 520}, false);
  // The expected text is loaded by the same id the window uses, so the test holds for other
  // wordings. It must not be empty, or the search below would have nothing definite to find.
  const std::u16string noRows = CStr::CStrFromId(CReportTableWin::kNoRowsText).Text();
  ASSERT_FALSE(noRows.empty());
  // An ASSERT leaves just this lambda, not the test, and requires it to return void. The
  // rectangles are optional so that a text that was not drawn is told apart from one drawn at
  // zero.
  const auto textBelowTitle = [&](const RecordingDeviceContext& dc, int32_t bottom) {
    std::optional<Rect> title;
    std::optional<Rect> text;
    for (const auto& call : dc.Calls()) {
      if (call.op != RecordingDeviceContext::Op::Text) continue;
      if (call.text == u"Title") title = call.rect;
      if (call.text == noRows) text = call.rect;
    }
    ASSERT_TRUE(title && text);
    EXPECT_GE(text->top, title->bottom);
    EXPECT_LE(text->bottom, bottom);
  };
  RecordingDeviceContext screen(96);
  m_window.LayoutTable(&screen);
  m_window.PaintTable(screen);
  // The lower limit leaves room for two text lines under the title, which ties the text to the
  // space just below it.
  textBelowTitle(screen, m_window.GetTitleHeight() + 2 * screen.GetTextMetrics().height);

  RecordingDeviceContext printer(DeviceCaps{96, 96});
  m_window.Paginate(printer, {0, 0, 793, 1122}, {0, 100, 793, 1050});
  const SPagePlacement& part = m_window.GetPlacements().front();
  // The item's top of 500 hundredths is 480 pixels at 96 dpi, far below the body's top of 100. The
  // text must move down with the table; a position counted from the page's top would fail the
  // check in the lambda.
  EXPECT_GE(part.area.top, 400);
  m_window.DrawToDC(printer, part.page);
  textBelowTitle(printer, part.area.bottom);
}

TEST(TableTextColumnTest, LongHeadingBreaksIntoLinesNearTheCellWidth) {
  auto column = std::make_shared<CTableColumnInfo>(u"Pore Volume \b(cm3/g)", Texts({u"0.1234", u"12.5"}), nullptr);
  const STextColumn text = BuildTextColumn(*column, 2);
  EXPECT_EQ(text.width, 7U);
  EXPECT_EQ(text.headingLines, (std::vector<CStr>{u"Pore", u"Volume", u"(cm3/g)"}));
  // An abbreviation's full stop is a separator and is not kept.
  auto dotted = std::make_shared<CTableColumnInfo>(u"Abs. Vol. Adsorbed", Texts({u"1"}), nullptr);
  for (const CStr& line : BuildTextColumn(*dotted, 2).headingLines) EXPECT_EQ(line.FindChar(u'.'), -1);
  // A number's decimal separator is not: the broken heading keeps the number whole.
  for (const std::u16string heading : {u"Exponent n = 1.469", u"Exponent n = 1,469"}) {
    auto number = std::make_shared<CTableColumnInfo>(SUnitAwareText(CStr(heading)), Texts({u"1"}), nullptr);
    const std::vector<CStr> lines = BuildTextColumn(*number, 2).headingLines;
    // At least two lines prove that the heading was really broken; an unbroken heading would pass
    // the next check without testing anything. The last five characters must then be the whole
    // number, 1.469 or 1,469.
    ASSERT_GE(lines.size(), 2U);
    EXPECT_EQ(lines.back().Text().substr(lines.back().GetLength() - 5), heading.substr(heading.size() - 5));
  }
}

// The second argument is a set of single separator characters, not one separator string: a space
// or a comma ends a word, and runs of them give no empty words.
TEST(TableTextColumnTest, SplitWordsDropsEmptyPieces) {
  EXPECT_TRUE(SplitWords(u"", u" ").empty());
  EXPECT_EQ(SplitWords(u"abc", u" "), (std::vector<CStr>{u"abc"}));
  EXPECT_EQ(SplitWords(u"  a,, b ", u" ,"), (std::vector<CStr>{u"a", u"b"}));
}

// A column's full width is its text width plus two spaces on either side: 7 + 4 = 11 and 1 + 4 =
// 5, together 16. The title is indented by (16 - 1) / 2 = 7. Headings are centred even over a
// right-aligned column: Pore, 4 of 7 characters, moves in by one more space. The second column has
// no second cell, so its place is filled with blanks.
TEST_F(ReportTableWinTest, TextExportAlignsHeadingsCellsAndRule) {
  m_table.SetRect({0, 0, 799, 999}, false);
  m_table.SetTitle(u"T");
  m_table.AddColumn(u"Pore Volume \b(cm3/g)", Texts({u"0.1234", u"12.5"}))->alignment = 2;
  m_table.AddColumn(u"N", Texts({u"a"}));
  m_window.Attach(&m_table);
  std::u16string out;
  m_window.WriteText(out);
  // Full widths 11 and 5; the title is centred over 16 characters.
  // The headings stand on their last line; numbers are right-aligned, texts left-aligned.
  EXPECT_EQ(Lines(out), (std::vector<std::u16string>{u"       T", u"", u"   Pore         ", u"  Volume        ",
                                                     u"  (cm3/g)    N  ", u"  -------    -  ", u"   0.1234    a  ",
                                                     u"     12.5       ", u""}));
}

// The title has 18 characters and the table is 5 wide, so centring would give a negative indent;
// it is held at 0.
TEST_F(ReportTableWinTest, TextExportOfATableWithoutRowsAndATitleWiderThanTheTable) {
  m_table.SetRect({0, 0, 799, 999}, false);
  m_table.SetTitle(u"A title much wider");
  m_table.AddColumn(u"N", Texts({}));
  m_window.Attach(&m_table);
  std::u16string out;
  m_window.WriteText(out);
  // Pad 0 still writes one space before the title; no row follows the rule.
  EXPECT_EQ(Lines(out), (std::vector<std::u16string>{u" A title much wider", u"", u"  N  ", u"  -  ", u""}));
}

// Fields are parted by tabs and rows end in a bare line feed, unlike the CR LF of the text export.
// The longest column sets the number of rows, hidden columns are written too, and neither title
// nor headings appear.
TEST_F(ReportTableWinTest, EcdWritesEveryColumnWithEmptyFieldsForMissingCells) {
  m_table.AddColumn(u"A", Texts({u"1", u"2", u"3"}));
  auto hidden = m_table.AddColumn(u"B", Texts({u"x"}));
  hidden->visible = false;
  m_window.Attach(&m_table);
  std::u16string out;
  m_window.WriteEcd(out);
  EXPECT_EQ(out, u"1\tx\n2\t\n3\t\n");
  CReportTableData empty;
  CReportTableWin emptyWindow;
  emptyWindow.Attach(&empty);
  // The string still holds the first table's rows; it is emptied so that the last check speaks of
  // the second window alone.
  out.clear();
  emptyWindow.WriteEcd(out);
  EXPECT_TRUE(out.empty());
}

TEST(ReportTextWinTest, HeightFollowsTheWrappedTextAndTextIsFramedByLineBreaks) {
  CReportTextData item;
  item.SetRect({0, 0, 299, 99}, false);
  item.SetText(u"A & B");
  CReportTextWin window;
  window.Attach(&item);
  // The same 96 dpi as the device context, so that the scaled rectangle and the measured line
  // height are in the same pixels.
  window.SetScreenPixelsPerInch(96, 96);
  RecordingDeviceContext dc(96);
  window.FitHeightOn(dc);
  const int lineHeight = dc.GetTextMetrics().height;
  // The item began 100 hundredths high, so the height must have shrunk to one text line plus its
  // borders. The tolerance of 2 takes up rounding between hundredths and pixels.
  EXPECT_NEAR(window.GetScaledRect().bottom - window.GetScaledRect().top, lineHeight + 2 * 4 + 4, 2);
  std::u16string out;
  window.WriteText(out);
  EXPECT_EQ(out, u"\r\nA & B\r\n");
  EXPECT_FALSE(window.CanTakeFocus());
}

// A number is drawn as two texts, the whole part and the fraction with its point, which meet at
// the same x in each row. Two rows therefore give four text calls in row order, and 12.5 appears
// as 12 and .50.
TEST(TableCellTest, NumbersOfCentredColumnsStandOnTheirDecimalPoint) {
  auto data = CDataSetColumn::Create();
  const double values[] = {12.5, 3.25, std::numeric_limits<double>::quiet_NaN()};
  data->SetNumbers(values, 3);
  CTableColumnInfo column(u"N", data, nullptr);
  column.ResetUnits(2);
  column.alignment = 1;
  RecordingDeviceContext dc(96);
  // The cell runs from 100 to 200, so its middle, where the two parts should meet, is 150.
  const Rect cell{100, 0, 200, 20};
  for (size_t row = 0; row < 2; ++row) DrawCell(dc, cell, column, row);
  std::vector<RecordingDeviceContext::Call> texts;
  for (const auto& call : dc.Calls())
    if (call.op == RecordingDeviceContext::Op::Text) texts.push_back(call);
  ASSERT_EQ(texts.size(), 4U);
  EXPECT_EQ(texts[0].text, u"12");
  EXPECT_EQ(texts[1].text, u".50");
  EXPECT_EQ(texts[2].text, u"3");
  EXPECT_EQ(texts[3].text, u".25");
  // The whole parts end where the fractions begin, in the middle of the cell.
  EXPECT_EQ(texts[0].rect.right, texts[2].rect.right);
  EXPECT_EQ(texts[1].rect.left, texts[3].rect.left);
  EXPECT_LE(texts[0].rect.right, 150);
  EXPECT_GE(texts[1].rect.left, 150);
  dc.Clear();
  DrawCell(dc, cell, column, 2);
  EXPECT_TRUE(dc.Calls().empty()) << "NaN draws nothing";
  // Measuring agrees with drawing: a cell that draws nothing needs no height.
  EXPECT_EQ(MeasureCell(dc, cell, column, 2), 0);
}

// The returned pointer is a temporary that lives until the end of its statement, long enough for
// the cast. An item of the plain base class has no window, and the result is null, which callers
// must expect.
TEST(MakeItemWindowTest, WindowClassFollowsTheItemClass) {
  CReportTextData text;
  CReportTableData table;
  CReportDataItemBase plain;
  EXPECT_NE(dynamic_cast<CReportTextWin*>(MakeItemWindow(text).get()), nullptr);
  EXPECT_NE(dynamic_cast<CReportTableWin*>(MakeItemWindow(table).get()), nullptr);
  EXPECT_EQ(MakeItemWindow(plain), nullptr);
}

}  // namespace
