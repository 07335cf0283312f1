/*
 * Writes workbooks with CReportExcelWriter into a temporary folder and compares what is read back
 * from the saved files with what was put in. A test adds a sheet, sets cells relative to the
 * current origin, and saves either by calling Save or by letting the writer go out of scope. The
 * files are then read by ReadXls or converted to CSV by LibreOffice. Failures and overflows are
 * also checked through the queue of user messages, which the tests share and the fixture therefore
 * clears around each one.
 */
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>
#include <unistd.h>

#include "common/RunProgram.h"
#include "common/TempFolder.h"
#include "common/XlsDump.h"
#include "foundation/messages/UserMessage.h"
#include "foundation/text/Format.h"
#include "reports/render/export/ReportExcelWriter.h"

namespace {

namespace fs = std::filesystem;
using testsupport::XlsDump;

class ReportExcelWriterTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetUserMessagesForTest(); }
  void TearDown() override { ResetUserMessagesForTest(); }

  CStr PathOf(const char* name) const { return CStr::FromUtf8((m_folder.Path() / name).string()); }

  // Keeps the texts alone, in queue order, so comparing the whole list also proves that no further
  // message was queued.
  static std::vector<CStr> QueuedTexts() {
    std::vector<CStr> texts;
    for (const SMessageItem& item : GetQueuedMessages()) texts.push_back(item.text);
    return texts;
  }

  // GoogleTest builds a new fixture object for each test, so each has its own folder. As a member
  // it outlives the writers local to a test body, whose destructors may still save into it.
  testsupport::TempFolder m_folder{"xlsw"};
};

// One page gives one worksheet with the page's cleaned name; cells go to the origin plus their position.
TEST_F(ReportExcelWriterTest, OnePageOneCleanedSheet) {
  {
    CReportExcelWriter writer(PathOf("one.xls"));
    writer.AddSheet(CStr(u"Isotherm [1/2]"));
    writer.SetCellText(0, 0, CStr(u"Relative pressure"));
    // The origin moves only the cells set after it: the text above stays at row 0, column 0, while
    // 0.25 goes to row 2, column 3.
    writer.SetOrigin(2, 3);
    writer.SetCellNumber(0, 0, 0.25);
    // NaN and infinity leave no cell in the file, yet their positions count towards the largest
    // row: origin 2 plus row 2 gives 4.
    writer.SetCellNumber(1, 0, std::nan(""));
    writer.SetCellNumber(2, 0, HUGE_VAL);
    EXPECT_EQ(writer.GetSheetCount(), 1);
    EXPECT_EQ(writer.GetLargestRow(), 4u);
    EXPECT_EQ(writer.GetLargestColumn(), 3u);
  }  // the destructor saves
  EXPECT_TRUE(QueuedTexts().empty());
  XlsDump dump = testsupport::ReadXls((m_folder.Path() / "one.xls").string());
  ASSERT_EQ(dump.failure, "");
  EXPECT_EQ(dump.sheets, std::vector<std::string>{"Isotherm -1-2-"});
  EXPECT_EQ(dump.texts, (std::map<XlsDump::Position, std::string>{{{0, 0, 0}, "Relative pressure"}}));
  EXPECT_EQ(dump.numbers, (std::map<XlsDump::Position, double>{{{0, 2, 3}, 0.25}}));
}

// 300 columns: columns 0 to 255 are filled, the rest skipped; message 3329 is shown and written in column 0
// two rows below the last row.
TEST_F(ReportExcelWriterTest, TooManyColumns) {
  const CStr path = PathOf("wide.xls");
  CReportExcelWriter writer(path);
  writer.AddSheet(CStr(u"Wide"));
  // Each number encodes its position, so a misplaced cell is noticed: row 2, column 255 holds 2 *
  // 1000 + 255 = 2255.
  for (uint32_t row = 0; row < 3; ++row)
    for (uint32_t column = 0; column < 300; ++column) writer.SetCellNumber(row, column, row * 1000.0 + column);
  EXPECT_TRUE(writer.Save());
  EXPECT_TRUE(writer.Save());  // once only
  const CStr message = CStr::CStrFromId(3329);
  // With an empty text the message comparisons below would prove nothing.
  ASSERT_FALSE(message.IsEmpty());
  EXPECT_EQ(writer.GetMessage(), message);
  EXPECT_EQ(QueuedTexts(), std::vector<CStr>{message});

  XlsDump dump = testsupport::ReadXls(path.ToUtf8());
  ASSERT_EQ(dump.failure, "");
  EXPECT_EQ(dump.numbers.size(), 3u * 256u);
  EXPECT_EQ(dump.numbers[std::make_tuple(0, 2, 255)], 2255.0);
  // The last filled row is 2, so the message stands in row 4. Comparing the whole map shows that
  // it is the only text.
  EXPECT_EQ(dump.texts, (std::map<XlsDump::Position, std::string>{{{0, 4, 0}, message.ToUtf8()}}));
}

// 70,000 rows: rows 0 to 65535 are filled and message 3329 shown; there is no row left to write it in.
TEST_F(ReportExcelWriterTest, TooManyRows) {
  const CStr path = PathOf("long.xls");
  CReportExcelWriter writer(path);
  writer.AddSheet(CStr(u"Long"));
  for (uint32_t row = 0; row < 70000; ++row) writer.SetCellNumber(row, 0, row);
  // In 32 bits UINT32_MAX + 5 would wrap round to 4. Row 4 must therefore still hold 4.0 and not 1
  // when read back, and the largest row stays at UINT32_MAX.
  writer.SetOrigin(UINT32_MAX, 0);
  writer.SetCellNumber(5, 0, 1);  // past the end, not wrapped round to row 4
  EXPECT_TRUE(writer.Save());
  EXPECT_EQ(writer.GetLargestRow(), UINT32_MAX);
  EXPECT_EQ(QueuedTexts(), std::vector<CStr>{CStr::CStrFromId(3329)});

  XlsDump dump = testsupport::ReadXls(path.ToUtf8());
  ASSERT_EQ(dump.failure, "");
  EXPECT_TRUE(dump.texts.empty());
  ASSERT_EQ(dump.numbers.size(), 65536u);
  // The map is ordered by sheet, row and column, so its last key is the lowest filled cell.
  EXPECT_EQ(dump.numbers.rbegin()->first, std::make_tuple(0, 65535, 0));
  EXPECT_EQ(dump.numbers[std::make_tuple(0, 4, 0)], 4.0);
}

// A save that fails is reported (text 2647 with the path), answers false and leaves no file.
TEST_F(ReportExcelWriterTest, FailedSaveIsReported) {
  // The subfolder "missing" is never created, so the file cannot be opened for writing.
  const CStr path = PathOf("missing/report.xls");
  {
    CReportExcelWriter writer(path);
    writer.AddSheet(CStr(u"Page"));
    writer.SetCellText(0, 0, CStr(u"x"));
    EXPECT_FALSE(writer.Save());
    // The second call answers false again without a second message, and the destructor at the end
    // of the block adds none either.
    EXPECT_FALSE(writer.Save());
  }
  std::vector<CStr> texts = QueuedTexts();
  ASSERT_EQ(texts.size(), 1u);
  // rfind with position 0 tests for a prefix, so the message may go on after the formatted text.
  EXPECT_EQ(texts[0].Text().rfind(FormatId(2647, path).Text(), 0), 0u) << texts[0].ToUtf8();
  EXPECT_FALSE(fs::exists(path.ToUtf8()));
  EXPECT_TRUE(fs::is_empty(m_folder.Path()));
}

// Read back by another spreadsheet program: LibreOffice, headless, saving every sheet as CSV in one run.
TEST_F(ReportExcelWriterTest, ReadBackByLibreOffice) {
  const char* soffice = "/usr/bin/soffice";
  ASSERT_EQ(access(soffice, X_OK), 0) << soffice << " is missing: install libreoffice-calc-nogui";
  const CStr path = PathOf("report.xls");
  {
    CReportExcelWriter writer(path);
    writer.AddSheet(CStr(u"Isotherm [1/2]"));
    writer.SetCellText(0, 0, CStr(u"Price €"));
    writer.SetCellNumber(1, 0, 0.1);
    writer.SetCellNumber(1, 1, std::nan(""));
    writer.SetCellNumber(1, 2, -2.5);
    // The last letter differs from the 9000 before it, so a text cut short would be noticed.
    writer.SetCellText(2, 0, CStr(std::u16string(9000, u'α') + u"Ω"));
    double sheet = 1;
    // "BET" and "bet" differ only in case and count as the same sheet name, so the second is saved
    // as "bet(2)". The numbers 1 to 3 tell which sheet each CSV file came from.
    for (const char16_t* name : {u"Ισόθερμη", u"BET", u"bet"}) {
      writer.AddSheet(CStr(name));
      writer.SetCellNumber(0, 0, sheet++);
    }
    ASSERT_TRUE(writer.Save());
  }
  const fs::path out = m_folder.Path() / "csv";
  // A profile of its own keeps the run apart from the user's settings and from an instance already
  // open.
  const std::string profile = "file://" + (m_folder.Path() / "profile").string();
  const auto started = std::chrono::steady_clock::now();
  // In the filter options 44 is the comma, 34 the double quote and 76 UTF-8. The closing -1
  // exports every sheet to a file of its own, named after the workbook and the sheet.
  testsupport::ProgramResult run =
      testsupport::RunProgram({soffice, "-env:UserInstallation=" + profile, "--headless", "--norestore", "--convert-to",
                               "csv:Text - txt - csv (StarCalc):44,34,76,1,,0,false,true,false,false,false,-1",
                               "--outdir", out.string(), path.ToUtf8()});
  const auto seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  RecordProperty("libreoffice_seconds", std::to_string(seconds));
  ASSERT_EQ(run.exitCode, 0) << run.output;

  // A file that cannot be opened gives a marker text, so the failed comparison names the sheet.
  auto read = [&](const std::string& sheet) {
    std::ifstream in(out / ("report-" + sheet + ".csv"), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return in ? text.str() : "<no file for sheet " + sheet + ">";
  };
  // The NaN cell is an empty field between 0.1 and -2.5, and the shorter rows are filled up with
  // commas to the sheet's three columns.
  EXPECT_EQ(read("Isotherm -1-2-"),
            "Price €,,\n0.1,,-2.5\n" + CStr(std::u16string(9000, u'α') + u"Ω").ToUtf8() + ",,\n");
  EXPECT_EQ(read("Ισόθερμη"), "1\n");
  EXPECT_EQ(read("BET"), "2\n");
  EXPECT_EQ(read("bet(2)"), "3\n");
}

}  // namespace
