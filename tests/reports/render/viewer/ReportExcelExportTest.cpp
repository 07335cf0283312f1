/*
 * Checks the Excel export from the inside out: first the naming of sheets alone, then small
 * workbooks read back cell by cell, then a whole workbook turned into CSV by LibreOffice. The
 * fixture gives each test a temporary folder and a log that records message boxes, so a test fills
 * a model, writes it, reads the file again and looks at the record. In the dump's keys the middle
 * number is the row, counted from 0.
 */
#include <cmath>
#include <fstream>
#include <limits>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

#include "common/FakeLogUI.h"
#include "common/RunProgram.h"
#include "common/TempFolder.h"
#include "common/XlsDump.h"
#include "reports/render/graph/ReportGraphData.h"
#include "reports/render/model/ReportModel.h"
#include "reports/render/tables/ReportTableData.h"
#include "reports/render/text/ReportTextData.h"
#include "reports/render/viewer/ReportExcelExport.h"

namespace {

std::vector<CStr> Names(std::initializer_list<const char16_t*> names) {
  std::vector<CStr> out;
  for (const char16_t* name : names) out.emplace_back(name);
  return out;
}

// Thirty characters are cut to 23, the first 5, three dots and the last 15, while 26 stay whole.
// The first page of a name keeps it bare and later ones get (1), (2). The comparison ignores case,
// so "a(1)" clashes with the "A(1)" made for the second page and is numbered itself.
TEST(ReportExcelExportTest, SheetNamesAreShortenedAndNumberedUntilDistinct) {
  struct SCase {
    std::vector<CStr> pages, sheets;
  };
  const SCase cases[] = {
      {Names({u"ABCDEFGHIJKLMNOPQRSTUVWXYZ1234"}), Names({u"ABCDE...PQRSTUVWXYZ1234"})},
      {Names({u"ABCDEFGHIJKLMNOPQRSTUVWXYZ"}), Names({u"ABCDEFGHIJKLMNOPQRSTUVWXYZ"})},
      {Names({u"BET", u"BET", u"BET"}), Names({u"BET", u"BET(1)", u"BET(2)"})},
      {Names({u"A", u"B", u"A", u"B"}), Names({u"A", u"B", u"A(1)", u"B(1)"})},
      // A page named like a numbered one, in another case: numbered on.
      {Names({u"A", u"A", u"a(1)"}), Names({u"A", u"A(1)", u"a(1)(1)"})},
  };
  for (const SCase& c : cases) EXPECT_EQ(ReportSheetNames(c.pages), c.sheets) << c.pages.front().ToUtf8();
}

// The record is shared with the log installed in SetUp: the log writes the boxes into it and the
// tests read them here.
class ReportExcelWorkbookTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetUserMessagesForTest();
    InstallApplicationLog(std::make_unique<CFakeLogUI>(m_record));
  }
  void TearDown() override { ResetUserMessagesForTest(); }
  std::string PathOf(const char* name) const { return (m_folder.Path() / name).string(); }
  // A page "BET": a table titled "Table" of 1.5, NaN and 3 (added first) above the text "First".
  static void AddFirstPage(CReportModel& model) {
    CReportPageData* page = model.AddPage(u"BET");
    CReportTableData* table = page->AddTableItem();
    // Top 100 against 0 for the text below: the table is added first but lies lower, so a writer
    // going by the order of adding would put it in the wrong rows.
    table->SetRect({0, 100, 700, 200}, false);
    table->SetTitle(u"Table");
    auto numbers = CDataSetColumn::Create();
    const double values[] = {1.5, std::numeric_limits<double>::quiet_NaN(), 3};
    numbers->SetNumbers(values, 3);
    table->AddColumn(u"P \b(mmHg)", numbers);
    CReportTextData* text = page->AddTextItem();
    text->SetRect({0, 0, 700, 20}, false);
    text->SetText(CStr(u"First"));
  }

  testsupport::TempFolder m_folder{"viewer-xls-"};
  std::shared_ptr<SFakeLogRecord> m_record = std::make_shared<SFakeLogRecord>();
};

// Expected rows: 0 the text, 1 the table's title, 2 blank, 3 the heading, 4 to 6 the values. The
// NaN still uses up row 5, so 3 stays in row 6. The backspace in the heading comes out as a space,
// hence two spaces before the bracket.
TEST_F(ReportExcelWorkbookTest, ItemsGoDownTheSheetInPositionOrder) {
  CReportModel model(u"Report");
  AddFirstPage(model);
  model.AddPage(u"BET");

  ASSERT_TRUE(WriteReportModelExcel(model, CStr::FromUtf8(PathOf("report.xls"))));
  const testsupport::XlsDump dump = testsupport::ReadXls(PathOf("report.xls"));
  // Checked before the cells, since at() throws for a key that was never read.
  ASSERT_TRUE(dump.failure.empty()) << dump.failure;
  EXPECT_EQ(dump.sheets, (std::vector<std::string>{"BET", "BET(1)"}));
  EXPECT_EQ(dump.texts.at({0, 0, 0}), "First");
  EXPECT_EQ(dump.texts.at({0, 1, 0}), "Table");
  EXPECT_EQ(dump.texts.at({0, 3, 0}), "P  (mmHg)");
  EXPECT_EQ(dump.numbers.at({0, 4, 0}), 1.5);
  EXPECT_EQ(dump.numbers.count({0, 5, 0}), 0U) << "NaN leaves the cell empty";
  EXPECT_EQ(dump.numbers.at({0, 6, 0}), 3);
  EXPECT_TRUE(m_record->boxes.empty());
}

TEST_F(ReportExcelWorkbookTest, RowsPastTheSheetLimitAreReportedNotWrapped) {
  CReportModel model(u"Report");
  CReportTableData* table = model.AddPage(u"Long")->AddTableItem();
  // Without title and headings, value i belongs in row i. Of the 70000 values, rows 0 to 65535
  // take 65536 and 4464 are left over. Had row numbers wrapped at 16 bits, value 65536 would have
  // replaced the 0 in row 0.
  table->ShowTitle(false);
  table->ShowHeadings(false);
  std::vector<double> values(70000);
  for (size_t i = 0; i < values.size(); ++i) values[i] = static_cast<double>(i);
  auto column = CDataSetColumn::Create();
  column->SetNumbers(values.data(), values.size());
  table->AddColumn(u"N", column);
  // Lost rows do not make the export fail: it returns true and tells the user in a single box.
  ASSERT_TRUE(WriteReportModelExcel(model, CStr::FromUtf8(PathOf("long.xls"))));
  ASSERT_EQ(m_record->boxes.size(), 1U);
  EXPECT_EQ(m_record->boxes[0].text, CStr::CStrFromId(3329));
  const testsupport::XlsDump dump = testsupport::ReadXls(PathOf("long.xls"));
  ASSERT_TRUE(dump.failure.empty()) << dump.failure;
  EXPECT_EQ(dump.numbers.at({0, 0, 0}), 0);
  EXPECT_EQ(dump.numbers.at({0, 65535, 0}), 65535);
}

// Every sheet, saved as CSV by LibreOffice, equals its hand-made CSV: numbered and shortened sheet names,
// a NaN cell left empty, a curve's twin in the two columns right of it.
TEST_F(ReportExcelWorkbookTest, EverySheetReadByLibreOfficeEqualsItsHandMadeCsv) {
  const char* soffice = "/usr/bin/soffice";
  ASSERT_EQ(access(soffice, X_OK), 0) << soffice << " is missing: install libreoffice-calc-nogui";
  CReportModel model(u"Report");
  AddFirstPage(model);

  CReportGraphData* graph = model.AddPage(u"BET")->AddGraphItem(nullptr, 75, 775);
  graph->SetTitle(u"Isotherm");
  graph->SetSubtitle(u"S1");
  const SReportGraphAxis* x = graph->AddAxis(SReportGraphAxis::kBottom, 1, u"Relative pressure");
  const SReportGraphAxis* y = graph->AddAxis(SReportGraphAxis::kLeft, 2, u"Quantity");
  SReportCurve* adsorption = graph->AddCurve(u"Adsorption", 1, 2);
  adsorption->AddPoint(0.1, 10);
  adsorption->AddPoint(0.2, 20);
  // The twin has one point and the main curve two, so the last row of this sheet ends in two empty
  // cells: "0.2,20,,".
  adsorption->AddTwin(u"Desorption")->AddPoint(0.3, 30);

  const std::pair<const char16_t*, const char16_t*> textPages[] = {
      {u"BET", u"Third"}, {u"A", u"a"},  {u"B", u"b"},
      {u"A", u"a1"},      {u"B", u"b1"}, {u"ABCDEFGHIJKLMNOPQRSTUVWXYZ1234", u"Long"}};
  for (const auto& [name, line] : textPages) {
    CReportTextData* item = model.AddPage(name)->AddTextItem();
    item->SetRect({0, 0, 700, 20}, false);
    item->SetText(CStr(line));
  }
  const std::string path = PathOf("report.xls");
  ASSERT_TRUE(WriteReportModelExcel(model, CStr::FromUtf8(path)));

  const std::string out = PathOf("csv");
  // A profile of its own keeps the conversion away from the user's settings and from a LibreOffice
  // already running on them.
  const std::string profile = "file://" + PathOf("profile");
  // The closing -1 of the filter options asks for every sheet, each in its own file named
  // report-<sheet>.csv, the name that read() opens.
  const testsupport::ProgramResult run = testsupport::RunProgram(
      {soffice, "-env:UserInstallation=" + profile, "--headless", "--norestore", "--convert-to",
       "csv:Text - txt - csv (StarCalc):44,34,76,1,,0,false,true,false,false,false,-1", "--outdir", out, path});
  ASSERT_EQ(run.exitCode, 0) << run.output;
  // A sheet without a file yields a marker text, so the comparison fails with the sheet's name in
  // it.
  const auto read = [&](const std::string& sheet) {
    std::ifstream in(out + "/report-" + sheet + ".csv", std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return in ? content.str() : "<no sheet " + sheet + ">";
  };
  const std::string xTitle = x->GetTitleText(true).ToUtf8();
  const std::string yTitle = y->GetTitleText(true).ToUtf8();
  // Rows are padded with commas to the widest row of their sheet: four columns here, so the lone
  // title becomes "Isotherm,,,".
  const std::pair<std::string, std::string> expected[] = {
      {"BET", "First\nTable\n\nP  (mmHg)\n1.5\n\n3\n"},
      {"BET(1)", "Isotherm,,,\nS1,,,\n,,,\nAdsorption,,Desorption,\n" + xTitle + "," + yTitle + "," + xTitle + "," +
                     yTitle + "\n0.1,10,0.3,30\n0.2,20,,\n"},
      {"BET(2)", "Third\n"},
      {"A", "a\n"},
      {"B", "b\n"},
      {"A(1)", "a1\n"},
      {"B(1)", "b1\n"},
      {"ABCDE...PQRSTUVWXYZ1234", "Long\n"},
  };
  for (const auto& [sheet, csv] : expected) EXPECT_EQ(read(sheet), csv) << sheet;
}

}  // namespace
