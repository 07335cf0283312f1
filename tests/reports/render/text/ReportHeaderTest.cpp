/*
 * Checks the report header, an item that owns child items for logo, title and several tables and
 * fills them through its own methods. A new header takes its title and logo from the shared report
 * style, so tests that need other values change the style first and restore its defaults at the
 * end. A title set by the producer takes precedence over the style. The file also covers text
 * heights, the comment table and the test for long comments.
 */
#include <fstream>
#include <vector>

#include <gtest/gtest.h>

#include "common/TempFolder.h"
#include "foundation/text/Format.h"
#include "reports/render/model/ReportPageData.h"
#include "reports/render/style/ReportStyle.h"
#include "reports/render/text/ReportHeaderData.h"

namespace {

// Cell and Rows dereference the column unchecked, so the index passed must exist in the table.
CStr Cell(CReportTableData& table, size_t column, size_t row) { return table.GetColumn(column)->GetCellText(row); }
size_t Rows(CReportTableData& table, size_t column) { return table.GetColumn(column)->GetData()->GetCount(); }

TEST(ReportTextTest, HeightFitsTheLinesOfTheFont) {
  struct SCase {
    int font, lines, height;
  };
  // Height is the line height of the font times the number of lines: font 5 gives 28 for one line
  // and 84 for three.
  for (const SCase& c : {SCase{1, 1, 26}, {5, 1, 28}, {5, 3, 84}, {6, 1, 27}}) {
    CReportTextData text;
    text.SetRect({75, 0, 775, 50}, false);
    text.SetFontId(c.font);
    text.FitHeightToLines(c.lines);
    EXPECT_EQ(text.GetHeight(), c.height) << c.font << " x " << c.lines;
    // Both edges belong to the rectangle, so 75 to 775 is 701 wide.
    EXPECT_EQ(text.GetWidth(), 701);
  }
  EXPECT_EQ(TextHeightForLines(13, 1), 26);
  EXPECT_EQ(TextHeightForLines(16, 1), 28);
}

TEST(ReportHeaderTest, ConstructionAndStyle) {
  CReportHeaderData header;
  EXPECT_EQ(header.GetRect(), (SItemRect{75, 25, 775, 25}));
  EXPECT_TRUE(header.GetFlagB());
  for (CReportDataItemBase* child : header.GetChildren()) {
    EXPECT_FALSE(child->GetFlagB());
    EXPECT_TRUE(child->GetFlagC());
  }
  EXPECT_EQ(header.GetTitleItem().GetFontId(), 2);
  EXPECT_EQ(header.GetTitleItem().GetAlignment(), CReportTextData::kAlignCenter);
  EXPECT_EQ(header.GetTitleItem().GetText(), GetCommonHeaderDefaults().titleText);
  EXPECT_FALSE(header.IsLogoShown()) << "the default logo file is not there";
  EXPECT_EQ(header.GetInfoTable().GetColumn(2)->width, 135);
  EXPECT_EQ(header.GetPairTable().GetColumn(1)->width, 525);
  EXPECT_EQ(header.GetIdentityTable().GetFontId(), 10);
  EXPECT_FALSE(header.GetIdentityTable().AreHeadingsShown());
}

TEST(ReportHeaderTest, StyleLogoIsCentredAtItsSize) {
  testsupport::TempFolder folder("logo");
  const auto logo = folder.Path() / "logo.emf";
  // The temporary stream is closed at the end of this statement, so the file is complete before
  // the header looks for it. Its content is no real picture, so the checks below cannot depend on
  // decoding it.
  std::ofstream(logo, std::ios::binary) << "picture";
  // This is a reference to the shared style, and the header reads it on construction, so the
  // values must be set before the header is made.
  auto& defaults = GetReportStyle().header;
  defaults.logoPath = CStr::FromUtf8(logo.string());
  defaults.titleText = u"Lab";
  defaults.logoWidth = NRSDefaults::DRSBitmapWidth(3.0);
  CReportHeaderData header;
  EXPECT_TRUE(header.IsLogoShown());
  EXPECT_TRUE(header.GetLogo().IsMetafile());
  // A width of 3.0 becomes 300 units, centred between 75 and 775: the middle is 425, so the logo
  // runs from 275 to 575.
  EXPECT_EQ(header.GetLogo().GetRect(), (SItemRect{275, 25, 575, 50}));
  EXPECT_EQ(header.GetTitleItem().GetText(), CStr(u"Lab"));
  // Without this, later tests would build their headers with this title and logo path.
  defaults.SetDefaults();
}

TEST(ReportHeaderTest, ProducerTitleStopsTheStyle) {
  CReportHeaderData header;
  // Even an empty title counts as set by the producer. It hides title and logo, and applying the
  // style afterwards must not bring them back.
  header.SetTitle(u"");
  EXPECT_FALSE(header.IsTitleShown());
  EXPECT_FALSE(header.IsLogoShown());
  GetReportStyle().header.titleText = u"From style";
  header.ApplyStyle();
  EXPECT_FALSE(header.IsTitleShown());
  EXPECT_TRUE(header.GetTitleItem().GetText().IsEmpty());
  GetReportStyle().header.SetDefaults();
}

TEST(ReportHeaderTest, InfoPairsNotesAndSampleLine) {
  CReportHeaderData header;
  // Rows fill two pairs of columns in turn: even numbers go to columns 0 and 1, odd ones to 2 and
  // 3. Ten rows hold 20 entries, so the last of the 21 is dropped.
  for (int i = 0; i < 21; ++i) header.AddInfoRow(FormatStr(CStr(u"l%1%"), i), FormatStr(CStr(u"v%1%"), i));
  EXPECT_EQ(Rows(header.GetInfoTable(), 0), 10u);
  EXPECT_EQ(Rows(header.GetInfoTable(), 3), 10u);
  EXPECT_EQ(Cell(header.GetInfoTable(), 2, 0), CStr(u"l1"));
  EXPECT_EQ(Cell(header.GetInfoTable(), 3, 9), CStr(u"v19"));

  // Notes stop at seven lines, and the two beyond that are ignored.
  for (int i = 0; i < 9; ++i) header.AddNoteLine(u"n");
  EXPECT_EQ(header.GetNoteCount(), 7);
  EXPECT_EQ(Rows(header.GetNotesTable(), 0), 7u);

  // Empty texts and zero counts are left out. With no file path the sample line stands in row 0;
  // with one, as below, the path takes row 0 and the line moves to row 1.
  header.SetSampleLine(u"", u"x", 0, 0, u"");
  EXPECT_EQ(Cell(header.GetIdentityTable(), 1, 0), FormatId(10343, CStr(u"x")) + CStr(u"  "));
  header.SetSampleLine(u"/data/a.smp", u"x", 2, 0, u"E");
  EXPECT_EQ(Cell(header.GetIdentityTable(), 1, 0), CStr(u"/data/a.smp"));
  EXPECT_EQ(Cell(header.GetIdentityTable(), 1, 1),
            CStr(u"E  ") + FormatId(10343, CStr(u"x")) + CStr(u"  ") + FormatId(10341, 2) + CStr(u"  "));
  header.SetNumberCell(3);
  EXPECT_EQ(Cell(header.GetIdentityTable(), 2, 0), FormatId(10344, 3));
  header.AddPairRowDefaultLabel(u"value", u"");
  EXPECT_EQ(Cell(header.GetPairTable(), 0, 0), CStr::CStrFromId(10345));
  // Empty text clears the line altogether, so the label never stands alone.
  header.SetLabelledLine(u"");
  EXPECT_TRUE(header.GetLabelledLine().GetText().IsEmpty());
  header.SetLabelledLine(u"t");
  EXPECT_EQ(header.GetLabelledLine().GetText(), CStr::CStrFromId(10346) + CStr(u" t"));
}

TEST(ReportHeaderTest, PrepColumnsShareTheWidth) {
  CReportHeaderData header;
  header.SetPrepColumnCount(3);
  ASSERT_EQ(header.GetPrepTable().GetColumnCount(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    // 700 divided by three, rounded down.
    EXPECT_EQ(header.GetPrepTable().GetColumn(i)->width, 233);
    EXPECT_EQ(header.GetPrepTable().GetColumn(i)->alignment, 1);
  }
  EXPECT_EQ(header.GetPrepTable().GetColumn(2)->GetHeadingText(false), CStr(u"TablePrepCol2"));
  header.AddPrepCell(1, u"c");
  header.AddPrepCell(7, u"ignored");
  EXPECT_EQ(Cell(header.GetPrepTable(), 1, 0), CStr(u"c"));
}

TEST(ReportHeaderTest, MovingAndSizingCarryTheChildren) {
  CReportHeaderData header;
  // The header starts at 75, 25, so this moves it by 10 both ways. The logo keeps its offset
  // within the header instead of jumping to the left edge.
  header.MoveTo(85, 35, true);
  EXPECT_EQ(header.GetLogo().GetRect().left, 335);
  EXPECT_EQ(header.GetTitleItem().GetRect().top, 35);
  EXPECT_EQ(header.GetPrepTable().GetRect().left, 75) << "the preparation table stays";
  header.SetSize(600, 40, true);
  EXPECT_EQ(header.GetHeight(), 40);
  EXPECT_EQ(header.GetNotesTable().GetWidth(), 600);
  EXPECT_EQ(header.GetNotesTable().GetHeight(), 26) << "children keep their heights";
}

TEST(ReportHeaderTest, CommentsTableAndLongComments) {
  CReportPageData page(u"p");
  // The page holds the table, and the pointer returned is only for access.
  CReportTableData* table = AddCommentTable(u"Some words", page);
  EXPECT_EQ(table->GetRect(), (SItemRect{75, 0, 775, 50}));
  EXPECT_FALSE(table->AreHeadingsShown());
  EXPECT_EQ(table->GetColumn(0)->width, 500);
  EXPECT_EQ(table->GetColumn(0)->GetCellText(0), CStr(u"Some words"));
  EXPECT_EQ(table->GetTitleText(), CStr::CStrFromId(10340));

  // Five lines of 79 characters with their breaks make 403 characters and are not long, yet 400
  // without a break are, since they need more than five such lines. Six short lines are long too,
  // while a break after the fifth line does not count as a sixth.
  const CStr line79(std::u16string(79, u'a'));
  CStr five = line79;
  for (int i = 0; i < 4; ++i) five.AppendText(u"\r\n").Append(line79);
  struct SCase {
    CStr text;
    bool isLong;
  };
  for (const SCase& c :
       {SCase{u"a\r\nb\r\nc\r\nd\r\ne\r\nf", true}, SCase{five, false}, SCase{CStr(std::u16string(400, u'b')), true},
        SCase{u"", false}, SCase{u"a\r\nb\r\nc\r\nd\r\ne\r\n", false}})
    EXPECT_EQ(IsLongComment(c.text), c.isLong) << c.text.ToUtf8().substr(0, 20);
}

}  // namespace
