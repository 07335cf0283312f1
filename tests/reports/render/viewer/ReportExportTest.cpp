/*
 * Exports a small report model to text, ECD, XML, XLS and PDF files, prints it to a file, and
 * judges the result by its bytes, by the pdfinfo and pdftotext programs and by the message boxes
 * shown. Each test fills the fixture's model and calls Export, which makes a view and lets the
 * target's extension choose the format. Questions raised on the way are answered from the replies
 * of the fake log, which have to be set before the export. The failure tests also check that an
 * older file survives and that nothing is left beside it.
 */
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>

#include "common/FakeLogUI.h"
#include "common/RunProgram.h"
#include "common/TempFolder.h"
#include "platform/os/files/File.h"
#include "platform/os/files/FileSystemFault.h"
#include "platform/picture/PainterDeviceContext.h"
#include "platform/win/WindowSystem.h"
#include "reports/render/model/ReportModel.h"
#include "reports/render/tables/ReportTableData.h"
#include "reports/render/text/ReportHeaderData.h"
#include "reports/render/text/ReportTextData.h"
#include "reports/render/viewer/ReportModelView.h"

namespace {

namespace fs = std::filesystem;

std::shared_ptr<CDataSetColumn> ExportTexts(const std::vector<std::u16string>& cells) {
  auto column = CDataSetColumn::Create();
  for (const auto& cell : cells) column->AppendText(cell);
  return column;
}

// Binary mode matters: line ends and byte order marks are part of what is compared. A file that
// cannot be opened reads as an empty string.
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The low byte goes first: U+0391 becomes 0x91 0x03. Callers that look for a text in the middle of
// a file drop the two mark bytes with substr(2).
std::string Utf16LeWithBom(const std::u16string& text) {
  std::string bytes = "\xFF\xFE";
  for (const char16_t c : text) {
    bytes += static_cast<char>(c & 0xFF);
    bytes += static_cast<char>(c >> 8);
  }
  return bytes;
}

class ReportExportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::win::System().Reset();
    ResetUserMessagesForTest();
    auto log = std::make_unique<CFakeLogUI>(m_record);
    // Taken before the move below empties the owner. The pointer does not own the log and may be
    // used only while that log stays installed.
    m_log = log.get();
    InstallApplicationLog(std::move(log));
    m_model = std::make_shared<CReportModel>(u"Report");
  }
  void TearDown() override {
    ResetUserMessagesForTest();
    platform::win::System().Reset();
  }

  // Items are 20 high at the given top. Exports follow these positions and not the order of
  // adding, so tests may add items in either order.
  CReportTextData* AddText(CReportPageData& page, const std::u16string& text, int32_t top) {
    CReportTextData* item = page.AddTextItem();
    item->SetRect({75, top, 775, top + 20}, false);
    item->SetText(CStr(text));
    return item;
  }
  CReportTableData* AddTable(CReportPageData& page, int32_t top, std::vector<std::u16string> cells) {
    CReportTableData* table = page.AddTableItem();
    table->SetRect({75, top, 775, top + 20}, false);
    table->SetTitle(u"T");
    table->AddColumn(u"N", ExportTexts(cells))->width = 100;
    return table;
  }
  fs::path PathOf(const char* name) const { return m_folder.Path() / name; }
  // The view lives for one call, so nothing it holds carries over to the next export. The source
  // path only gives the view a name to work with; no such file is created here.
  bool Export(const fs::path& path) {
    CReportModelView view(m_model, CFileSpec(CStr::FromUtf8(PathOf("source.smp").string())));
    return view.ExportReportModel(CFileSpec(CStr::FromUtf8(path.string())));
  }

  testsupport::TempFolder m_folder{"viewer-export-"};
  std::shared_ptr<SFakeLogRecord> m_record = std::make_shared<SFakeLogRecord>();
  CFakeLogUI* m_log = nullptr;
  std::shared_ptr<CReportModel> m_model;
};

TEST_F(ReportExportTest, TextFileIsUtf16WithByteOrderMarkAndKeepsGreek) {
  CReportPageData* first = m_model->AddPage(u"First");
  AddTable(*first, 100, {u"1", u"22"});
  AddText(*first, u"\u0391\u03b2\u03b3 & x", 0);  // placed above the table although added later
  m_model->AddPage(u"Empty");
  ASSERT_TRUE(Export(PathOf("report.TxT")));
  // The column is as wide as its longest cell, "22", with two spaces on either side. "N" and "1"
  // are therefore padded by one more space, and the rule under the heading has two dashes.
  const std::u16string expected =
      u"\r\n\u0391\u03b2\u03b3 & x\r\n\r\n"  // the text item, then the page's line end
      u"  T\r\n\r\n  N   \r\n  --  \r\n  1   \r\n  22  \r\n\r\n";
  EXPECT_EQ(ReadFile(PathOf("report.TxT")), Utf16LeWithBom(expected));
  EXPECT_TRUE(m_record->boxes.empty());
}

TEST_F(ReportExportTest, EcdFileIsWindows1252WithCrLfAndOnlyTableData) {
  CReportPageData* page = m_model->AddPage(u"Page");
  AddText(*page, u"not written", 0);
  AddTable(*page, 100, {u"1", u"\u00e922", u"\u03b1"});
  m_model->AddPage(u"Empty");
  ASSERT_TRUE(Export(PathOf("report.ecd")));
  // Only the cells are written, without title, heading or text item. The e acute has the code E9
  // in Windows-1252, while alpha has none and becomes a question mark. The literal is split after
  // \xE9 because the escape would otherwise take in the digits 22.
  EXPECT_EQ(ReadFile(PathOf("report.ecd")),
            "1\r\n\xE9"
            "22\r\n?\r\n");
}

TEST_F(ReportExportTest, WorkbookAndXmlGoThroughTheSameDispatch) {
  AddTable(*m_model->AddPage(u"Page"), 0, {u"1"});
  // The mixed case shows that extensions are matched without regard to it. Only success and a file
  // that is not empty are checked here.
  for (const char* name : {"report.Xml", "report.XLS"}) {
    EXPECT_TRUE(Export(PathOf(name))) << name;
    EXPECT_GT(fs::file_size(PathOf(name)), 0U) << name;
  }
  EXPECT_TRUE(m_record->boxes.empty());
}

TEST_F(ReportExportTest, RefusedExportsWriteNothingAndSaySo) {
  m_model->AddPage(u"Page");
  // An extension of no format.
  EXPECT_FALSE(Export(PathOf("report.doc")));
  ASSERT_EQ(m_record->boxes.size(), 1U);
  // The message must name the full path; FindText gives -1 when the text is not found.
  EXPECT_NE(m_record->boxes[0].text.FindText(CStr::FromUtf8(PathOf("report.doc").string())), -1);
  EXPECT_FALSE(fs::exists(PathOf("report.doc")));

  // A target that cannot be written is asked about until Cancel.
  m_log->replies = {0, 0, 2};
  // Replies 0 and 0 try again and 2 cancels: three questions on top of the one box so far make 4.
  // The missing folder is not created on the way.
  EXPECT_FALSE(Export(PathOf("missing/report.txt")));
  EXPECT_EQ(m_record->boxes.size(), 4U);
  EXPECT_FALSE(fs::exists(PathOf("missing")));

  // An output-locked model is refused with a message.
  m_model->SetOutputLocked();
  EXPECT_FALSE(Export(PathOf("locked.txt")));
  EXPECT_EQ(m_record->boxes.size(), 5U);
  EXPECT_FALSE(fs::exists(PathOf("locked.txt")));
}

// Each way a PDF export can fail says so with the path and leaves the old file as it was, with no
// temporary file beside it.
TEST_F(ReportExportTest, FailedPdfExportsKeepTheOldFileAndNameThePath) {
  AddText(*m_model->AddPage(u"One"), u"First page text", 0);
  // arm brings about the failure just before the export and disarm lifts it right after, so that
  // the checks that follow can read the folder undisturbed.
  struct SCase {
    const char* name;
    std::function<void(const fs::path& folder)> arm;
    std::function<void()> disarm;
  };
  // Kept to be put back later, as the limit holds for the whole process and would hit every later
  // test that writes a file.
  rlimit limit{};
  getrlimit(RLIMIT_FSIZE, &limit);
  // The write hook answers n / 2 for a request of n bytes: 4096 becomes 2048, and a single byte
  // becomes 0. The lambdas with [&] refer to the limit above, which therefore has to outlive this
  // list.
  const std::vector<SCase> cases = {
      {"full disk",
       [](const fs::path&) { platform::File::SetWriteFaultForTests([](uint64_t, size_t n) { return n / 2; }); },
       [] { platform::File::SetWriteFaultForTests({}); }},
      {"file-size limit",
       [&](const fs::path&) {
         // Only the soft limit is lowered. A process without privileges may raise it again up to
         // the hard limit, but could not raise a lowered hard one.
         rlimit small = limit;
         small.rlim_cur = 2048;
         setrlimit(RLIMIT_FSIZE, &small);
       },
       [&] { setrlimit(RLIMIT_FSIZE, &limit); }},
      {"read-only folder",
       [](const fs::path& folder) {
         // Permission bits on the folder would not stop a test run as root; an injected EACCES
         // does.
         platform::fsfault::Arm(platform::fsfault::Operation::Open, folder.string() + "/", EACCES);
       },
       [] { platform::fsfault::ClearAll(); }},
  };
  const std::string old = "%PDF-1.4 the old report\n%%EOF\n";
  for (const SCase& c : cases) {
    const fs::path folder = PathOf(c.name);
    fs::create_directory(folder);
    const fs::path target = folder / "report.pdf";
    std::ofstream(target, std::ios::binary) << old;
    // Boxes pile up over the cases, so each case counts from where the one before it ended.
    const size_t boxes = m_record->boxes.size();
    c.arm(folder);
    // The result is kept and tested only after disarm: an ASSERT in between would leave the test
    // with the failure still armed.
    const bool exported = Export(target);
    c.disarm();
    EXPECT_FALSE(exported) << c.name;
    EXPECT_TRUE(ReadFile(target) == old) << c.name << ": the old file changed";
    // One entry is the old report itself; a leftover temporary file would make it two.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1) << c.name;
    ASSERT_EQ(m_record->boxes.size(), boxes + 1) << c.name;
    EXPECT_NE(m_record->boxes.back().text.FindText(CStr::FromUtf8(target.string())), -1)
        << c.name << ": " << m_record->boxes.back().text.ToUtf8();
  }
  // A name as long as a file name may be (its temporary form is cut short) exports whole.
  const fs::path longName = PathOf((std::string(250, 'r') + ".pdf").c_str());
  // The name has 250 + 4 = 254 characters. With ".partial" added it would have 262, more than the
  // 255 a name may have on common Linux file systems.
  ASSERT_TRUE(Export(longName));
  EXPECT_NE(testsupport::RunProgram({"pdfinfo", longName.string()}).output.find("Pages:           1"),
            std::string::npos);
  // Three case folders and the long-named PDF.
  EXPECT_EQ(std::distance(fs::directory_iterator(m_folder.Path()), fs::directory_iterator()), 4);
}

// A real full file system, where one can be mounted (a private mount namespace, as root).
TEST_F(ReportExportTest, PdfExportOnAFullTmpfsKeepsTheOldFile) {
  const fs::path mountPoint = PathOf("tiny");
  fs::create_directory(mountPoint);
  // The order counts: first a mount namespace of its own, then private propagation for all mounts,
  // and only then the tmpfs, so that it never shows up in the rest of the system. The first call
  // that fails ends the chain and the test is skipped.
  if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
      mount("tmpfs", mountPoint.c_str(), "tmpfs", 0, "size=64k") != 0)
    GTEST_SKIP() << "no tmpfs can be mounted here";
  AddText(*m_model->AddPage(u"One"), u"First page text", 0);
  const std::string old = "%PDF-1.4 the old report\n%%EOF\n";
  const fs::path target = mountPoint / "report.pdf";
  // Written while there is still room; the temporary stream closes at the end of the statement,
  // which puts the bytes on disk.
  std::ofstream(target, std::ios::binary) << old;
  {
    std::ofstream filler(mountPoint / "filler", std::ios::binary);
    const std::string block(4096, 'x');
    // Stops when a write fails or at most one 4096-byte block is free. The enclosing block then
    // closes the filler before the export starts.
    while (filler.write(block.data(), block.size()) && fs::space(mountPoint).available > 4096) {
    }
  }
  EXPECT_FALSE(Export(target));
  EXPECT_TRUE(ReadFile(target) == old) << "the old file changed";
  EXPECT_FALSE(m_record->boxes.empty());
  EXPECT_NE(m_record->boxes.back().text.FindText(CStr::FromUtf8(target.string())), -1);
  // The old report and the filler, without a partial PDF.
  EXPECT_EQ(std::distance(fs::directory_iterator(mountPoint), fs::directory_iterator()), 2);
  // A folder that is still a mount point cannot be removed, so this has to come before the
  // temporary folder is cleared away.
  umount(mountPoint.c_str());
}

TEST_F(ReportExportTest, PdfHoldsOneA4PagePerSheet) {
  AddText(*m_model->AddPage(u"One"), u"First page text", 0);
  std::vector<std::u16string> rows;
  // The letters repeat after 26 rows, so "cellZ" first occurs in row 25, counted from 0.
  for (int i = 0; i < 80; ++i) rows.push_back(u"cell" + std::u16string(1, static_cast<char16_t>(u'A' + i % 26)));
  AddTable(*m_model->AddPage(u"Two"), 0, rows);  // two sheets
  AddText(*m_model->AddPage(u"Three"), u"Last page text", 0);
  ASSERT_TRUE(Export(PathOf("report.pdf")));
  EXPECT_FALSE(fs::exists(PathOf("report.pdf.partial")));

  const testsupport::ProgramResult info = testsupport::RunProgram({"pdfinfo", PathOf("report.pdf").string()});
  ASSERT_EQ(info.exitCode, 0);
  const size_t pages = info.output.find("Pages:");
  ASSERT_NE(pages, std::string::npos) << info.output;
  // Skips the six characters of "Pages:"; stoi passes over the blanks after it. The 4 is one sheet
  // each for the text pages and two for the table.
  EXPECT_EQ(std::stoi(info.output.substr(pages + 6)), 4) << info.output;
  EXPECT_NE(info.output.find("(A4)"), std::string::npos) << info.output;
  const testsupport::ProgramResult text =
      testsupport::RunProgram({"pdftotext", "-layout", PathOf("report.pdf").string(), "-"});
  ASSERT_EQ(text.exitCode, 0);
  const std::string& out = text.output;
  const size_t first = out.find("First page text");
  const size_t cell = out.find("cellZ");
  const size_t last = out.find("Last page text");
  ASSERT_NE(first, std::string::npos);
  ASSERT_NE(cell, std::string::npos);
  ASSERT_NE(last, std::string::npos);
  // Offsets in the extracted text stand for the order of the sheets, which must be that of the
  // model's pages.
  EXPECT_LT(first, cell);
  EXPECT_LT(cell, last);
}

TEST_F(ReportExportTest, HeaderRepeatsOnEverySheetWithItsNumberAndTheBodyBelowIt) {
  std::vector<std::u16string> rows;
  for (int i = 0; i < 80; ++i) rows.push_back(u"row" + std::u16string(1, static_cast<char16_t>(u'A' + i % 26)));
  for (const char16_t* name : {u"One", u"Two", u"Three"}) {
    CReportPageData* page = m_model->AddPage(name);
    CReportHeaderData* header = page->AddHeaderItem();
    header->SetTitle(u"Header Title");
    header->SetApplicationName(u"Identity Cell");
    if (std::u16string_view(name) == u"Two")
      AddTable(*page, 0, rows);  // two sheets
    else
      AddText(*page, u"Body text", 0);
  }
  ASSERT_TRUE(Export(PathOf("numbered.pdf")));
  const testsupport::ProgramResult info = testsupport::RunProgram({"pdfinfo", PathOf("numbered.pdf").string()});
  EXPECT_NE(info.output.find("Pages:           4"), std::string::npos) << info.output;

  // The options -f and -l with the same number extract a single sheet. Sheets 1 and 4 hold the
  // body texts, 2 and 3 the two halves of the table, and each must say its own number "of 4",
  // counted over the whole document.
  for (int sheet = 1; sheet <= 4; ++sheet) {
    const std::string n = std::to_string(sheet);
    const testsupport::ProgramResult text =
        testsupport::RunProgram({"pdftotext", "-layout", "-f", n, "-l", n, PathOf("numbered.pdf").string(), "-"});
    ASSERT_EQ(text.exitCode, 0);
    const std::string& out = text.output;
    const size_t title = out.find("Header Title");
    ASSERT_NE(title, std::string::npos) << out;
    EXPECT_NE(out.find("Identity Cell"), std::string::npos) << out;
    EXPECT_NE(out.find(n + " of 4"), std::string::npos) << out;
    const size_t body = sheet == 1 || sheet == 4 ? out.find("Body text") : out.find("row");
    ASSERT_NE(body, std::string::npos) << out;
    EXPECT_LT(title, body) << "the body is printed below the header";
  }
  // The sheet numbers are only lent to the header while it prints.
  CReportModelView view(m_model, CFileSpec());
  ASSERT_TRUE(view.ExportReportModel(CFileSpec(CStr::FromUtf8(PathOf("numbered.txt").string()))));
  const std::string text = ReadFile(PathOf("numbered.txt"));
  EXPECT_NE(text.find(Utf16LeWithBom(u"Identity Cell").substr(2)), std::string::npos);
  EXPECT_NE(text.find(Utf16LeWithBom(u"Header Title").substr(2)), std::string::npos);
  // The text export comes after the PDF one on the same model, so a number left behind in the
  // header would turn up here.
  EXPECT_EQ(text.find(Utf16LeWithBom(u"of 4").substr(2)), std::string::npos);
}

TEST_F(ReportExportTest, TallHeaderIsAskedAboutOnceAndCancelWritesNoPdf) {
  for (const char16_t* name : {u"A", u"B"}) {
    CReportPageData* page = m_model->AddPage(name);
    // The header's height follows its children: a title of many lines makes it taller than a sheet's body.
    std::u16string title;
    for (int i = 0; i < 80; ++i) title += u"title line\r\n";
    page->AddHeaderItem()->SetTitle(CStr(title));
    AddText(*page, u"text", 0);
  }
  // Both pages have too tall a header, yet one reply is enough: the question comes once per
  // export. Reply 0 goes on and 2 cancels, which takes the count of boxes from 1 to 2.
  m_log->replies = {0};
  ASSERT_TRUE(Export(PathOf("ok.pdf")));
  EXPECT_EQ(m_record->boxes.size(), 1U);
  m_log->replies = {2};
  EXPECT_FALSE(Export(PathOf("cancelled.pdf")));
  EXPECT_EQ(m_record->boxes.size(), 2U) << "no message after the cancelled question";
  EXPECT_FALSE(fs::exists(PathOf("cancelled.pdf")));
  EXPECT_FALSE(fs::exists(PathOf("cancelled.pdf.partial")));
}

TEST_F(ReportExportTest, PrintingToAFileGoesThroughThePrinterLoop) {
  AddText(*m_model->AddPage(u"One"), u"Printed text", 0);
  CReportModelView view(m_model, CFileSpec());
  platform::win::PrinterTarget target;
  target.outputFile = PathOf("printed.pdf").string();
  view.SetPrinterTarget(target);
  ASSERT_TRUE(view.PrintToDefaultPrinter());
  const testsupport::ProgramResult text = testsupport::RunProgram({"pdftotext", target.outputFile, "-"});
  EXPECT_NE(text.output.find("Printed text"), std::string::npos) << text.output;
  // The lock that refuses exports refuses printing too, even in a view that has just printed.
  m_model->SetOutputLocked();
  EXPECT_FALSE(view.PrintToDefaultPrinter());
}

}  // namespace
