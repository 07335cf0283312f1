// The report window over the viewer: preview, printer and file destinations, the export file name and
// the set of open report windows.
#include <filesystem>

#include <gtest/gtest.h>

#include "common/FakeLogUI.h"
#include "common/MainWindowTest.h"
#include "common/RunProgram.h"
#include "common/TempFolder.h"
#include "common/XlsDump.h"
#include "platform/picture/PainterDeviceContext.h"
#include "reports/framework/run/ReportModelFrame.h"
#include "reports/render/model/ReportModel.h"
#include "reports/render/tables/DataSetColumn.h"
#include "reports/render/tables/ReportTableData.h"
#include "reports/render/tables/TableColumnInfo.h"
#include "reports/render/viewer/ReportModelSplitterWnd.h"
#include "reports/render/viewer/ReportModelView.h"

namespace {

namespace fs = std::filesystem;
using testsupport::MainWindowTest;

// Builds a destination from the four values the frame uses. The kind is a plain number so that
// tests can also pass kinds outside the named ones.
CReportDest Destination(int16_t kind, uint16_t fileType, const char16_t* path, int16_t copies = 1) {
  CReportDest dest;
  dest.SetKind(kind);
  dest.SetFileType(fileType);
  dest.SetFileSpec(CStr(path));
  dest.SetCopies(copies);
  return dest;
}

TEST(ReportModelFrameNameTest, ExportFileFollowsTheStarAndTheFileType) {
  const CFileSpec source(u"/data/S1.SMP");
  struct SCase {
    uint16_t type;
    const char16_t* dest;
    const char16_t* expect;
  };
  const SCase cases[] = {
      {1, u"/out/Run*.PDF", u"/out/RunS1.XLS"},
      {3, u"/out/Run*", u"/out/RunS1.PDF"},
      {2, u"/out/*x.PDF", u"/out/S1.XML"},
      {4, u"/out/Kept.PDF", u"/out/Kept.TXT"},
      {6, u"/out/Kept.PDF", u"/out/Kept.ECD"},
      {5, u"/out/Kept.PDF", u"/out/Kept.PDF"},
      {0, u"/out/Kept.PDF", u"/out/Kept.PDF"},
      // Without a folder, the source's.
      {1, u"*.XLS", u"/data/S1.XLS"},
      {3, u"Kept.PDF", u"/data/Kept.PDF"},
  };
  for (const SCase& c : cases)
    EXPECT_EQ(CReportModelFrame::MakeExportFileSpec(Destination(kDestFile, c.type, c.dest), source).GetFullPath(),
              CStr(c.expect))
        << c.type;
}

// Checks the plan for a wheel turn without a window, from the delta, the lines setting, the
// pointer's y and the spans of up to two panes.
TEST(ReportModelFrameWheelTest, NotchesPickLinesOrPagesAndThePaneUnderThePointer) {
  namespace win = platform::win;
  // The spans leave a gap from 200 to 205, where a pointer belongs to neither pane. The default
  // span stands for a pane that is not there.
  const SPaneSpan header{true, 100, 200};
  const SPaneSpan body{true, 205, 600};
  const SPaneSpan none{};
  struct SCase {
    int delta;
    int lines;
    int32_t y;
    SPaneSpan first;
    SPaneSpan second;
    SWheelScroll expect;
  };
  // A delta of 120 is one notch and scrolls by lines, as often as the setting says. Larger turns
  // scroll by pages, once per notch: -360 gives 3 pages down and 240 gives 2 up, whatever the
  // lines setting. -119 still counts as lines. At y 50 and 202 no pane is hit, so pane and count
  // are 0, though the code is still filled in.
  const SCase cases[] = {
      {120, 3, 300, header, body, {2, win::SB_LINEUP, 3}},    {-120, 5, 300, header, body, {2, win::SB_LINEDOWN, 5}},
      {-360, 3, 300, header, body, {2, win::SB_PAGEDOWN, 3}}, {240, 3, 150, header, body, {1, win::SB_PAGEUP, 2}},
      {-119, 3, 150, header, body, {1, win::SB_LINEDOWN, 3}}, {-120, 3, 300, body, none, {1, win::SB_LINEDOWN, 3}},
      {-120, 3, 50, header, body, {0, win::SB_LINEDOWN, 0}},  {-120, 3, 202, header, body, {0, win::SB_LINEDOWN, 0}},
  };
  for (const SCase& c : cases) {
    // The pane in the plan is 1 for the first span and 2 for the second.
    const SWheelScroll plan = PlanWheelScroll(c.delta, c.lines, c.y, c.first, c.second);
    EXPECT_EQ(plan.pane, c.expect.pane) << c.delta << " at " << c.y;
    EXPECT_EQ(plan.code, c.expect.code) << c.delta << " at " << c.y;
    EXPECT_EQ(plan.count, c.expect.count) << c.delta << " at " << c.y;
  }
}

// Tests here need only a model with a title and one empty page, since they look at the windows and
// not at the output.
class ReportModelFrameTest : public MainWindowTest {
 protected:
  std::shared_ptr<CReportModel> Model() {
    auto model = std::make_shared<CReportModel>(u"S1 report");
    model->AddPage(u"page");
    return model;
  }
};

TEST_F(ReportModelFrameTest, PreviewStaysOpenUntilAllReportWindowsClose) {
  CReportModelFrame::OpenReportWindow(0, Model(), Destination(kDestPreview, 3, u"*.PDF"), CFileSpec(u"/d/S1.SMP"));
  // Opening and closing finish through queued messages, so the queue is emptied before the open
  // frames are checked.
  s.DispatchPending();
  ASSERT_EQ(CReportModelFrame::GetOpenFrames().size(), 1u);
  CReportModelFrame* frame = *CReportModelFrame::GetOpenFrames().begin();
  EXPECT_EQ(s.GetWindowText(frame->GetSafeHwnd()), u"S1 report");
  ASSERT_TRUE(frame->GetView());
  EXPECT_TRUE(s.IsWindowVisible(frame->GetView()->GetHwnd()));
  EXPECT_EQ(frame->GetView()->GetModel()->GetTitle(), CStr(u"S1 report"));

  CReportModelFrame::CloseAllReportWindows();
  s.DispatchPending();
  EXPECT_TRUE(CReportModelFrame::GetOpenFrames().empty());
}

// Counts the vertical scroll messages a pane receives.
class CScrollSpy : public platform::win::WindowHandler {
 public:
  // Records the scroll code from the low word of wParam, then passes the message on so that the
  // pane goes on working as usual.
  platform::win::LResult OnMessage(const platform::win::MessageCall& call) override {
    if (call.Msg() == platform::win::WM_VSCROLL) codes.push_back(static_cast<unsigned>(call.msg.wParam & 0xFFFF));
    return call.Default();
  }
  std::vector<unsigned> codes;
};

// Sends wheel messages to the frame and counts what arrives at the pane, which covers the way from
// the lines setting through the plan to the scroll messages.
TEST_F(ReportModelFrameTest, WheelOverThePageScrollsItsPane) {
  namespace win = platform::win;
  // Returning true makes the 2 count in place of the window layer's setting. The query is static
  // and outlives the frame, so it is taken away again below.
  CReportModelFrame::SetWheelLinesQuery([](int& lines) {
    lines = 2;
    return true;
  });
  CReportModelFrame::OpenReportWindow(0, Model(), Destination(kDestPreview, 3, u"*.PDF"), CFileSpec(u"/d/S1.SMP"));
  s.DispatchPending();
  ASSERT_EQ(CReportModelFrame::GetOpenFrames().size(), 1u);
  CReportModelFrame* frame = *CReportModelFrame::GetOpenFrames().begin();
  // A fixed size gives the pane an area for the pointer to be over.
  s.MoveWindow(frame->GetSafeHwnd(), win::Rect{0, 0, 600, 500});
  const win::Hwnd splitter = s.GetDlgItem(frame->GetView()->GetHwnd(), CReportModelSplitterWnd::kSplitterId);
  ASSERT_NE(splitter, win::kNoWindow);
  const win::Hwnd pane = s.GetWindow(splitter, win::GW_CHILD);
  ASSERT_NE(pane, win::kNoWindow);
  CScrollSpy spy;
  // The spy lives on the stack, so the window must be gone before the test ends. That is why the
  // frames are closed and the queue emptied in the last two lines.
  s.Attach(pane, &spy);
  const win::Rect rect = s.GetWindowRect(pane);
  // The middle of the pane, away from its edges.
  const int32_t y = (rect.top + rect.bottom) / 2;
  // The message goes to the frame, which has to find the pane by the pointer position in lParam.
  // The delta travels in the high word of wParam, and the cast keeps the bits of a negative turn.
  const auto wheel = [&](int delta) {
    s.SendMessage(frame->GetSafeHwnd(), win::WM_MOUSEWHEEL, win::MakeWParam(0, static_cast<unsigned>(delta)),
                  win::MakeLParam(rect.left + 1, y));
  };
  wheel(120);
  // One notch with a setting of 2 gives two single line messages.
  EXPECT_EQ(spy.codes, (std::vector<unsigned>{win::SB_LINEUP, win::SB_LINEUP}));
  spy.codes.clear();
  wheel(-360);
  // Three notches give three page messages, and the lines setting plays no part.
  EXPECT_EQ(spy.codes, (std::vector<unsigned>{win::SB_PAGEDOWN, win::SB_PAGEDOWN, win::SB_PAGEDOWN}));

  // Without a query the window layer's setting counts: 3 by default.
  CReportModelFrame::SetWheelLinesQuery({});
  spy.codes.clear();
  wheel(120);
  EXPECT_EQ(spy.codes, (std::vector<unsigned>(3, win::SB_LINEUP)));
  // Changing the setting between turns shows that it is read for each turn and not kept from the
  // opening.
  s.SetWheelScrollLines(1);
  spy.codes.clear();
  wheel(-120);
  EXPECT_EQ(spy.codes, (std::vector<unsigned>{win::SB_LINEDOWN}));
  CReportModelFrame::CloseAllReportWindows();
  s.DispatchPending();
}

// Frames that only produce output must close by themselves, even when there is nothing to produce.
TEST_F(ReportModelFrameTest, OutputDestinationsCloseTheFrame) {
  // Printer with 3 and 0 copies, a file, and the kinds 3 and 4 (nothing is output).
  const CReportDest dests[] = {Destination(kDestPrinter, 3, u"*.PDF", 3), Destination(kDestPrinter, 3, u"*.PDF", 0),
                               Destination(kDestFile, 1, u"/tmp/Run*.PDF"), Destination(3, 3, u"*.PDF"),
                               Destination(4, 3, u"*.PDF")};
  for (const CReportDest& dest : dests) {
    CReportModelFrame::OpenReportWindow(0, Model(), dest, CFileSpec(u"/d/S1.SMP"));
    ASSERT_EQ(CReportModelFrame::GetOpenFrames().size(), 1u);
    CReportModelFrame* frame = *CReportModelFrame::GetOpenFrames().begin();
    // Checked before the queue runs: the frame exists already and shows text 3067 in place of the
    // model's title. The output and the closing come with the dispatch that follows.
    EXPECT_EQ(s.GetWindowText(frame->GetSafeHwnd()), CStr::CStrFromId(3067).Text());
    s.DispatchPending();
    EXPECT_TRUE(CReportModelFrame::GetOpenFrames().empty()) << dest.GetKind();
  }
}

// Output through the frame onto real files: PDF files standing in for the printer, and the exports.
class ReportModelFrameOutputTest : public MainWindowTest {
 protected:
  // The printer function is static and captures this fixture, so TearDown has to remove it.
  void SetUp() override {
    MainWindowTest::SetUp();
    InstallApplicationLog(std::make_unique<CFakeLogUI>(m_record));
    // The copy number counts from 0, so three copies ask for copy0.pdf, copy1.pdf and copy2.pdf.
    CReportModelFrame::SetPrinterTargets([this](int copy) {
      platform::win::PrinterTarget target;
      target.outputFile = PathOf("copy" + std::to_string(copy) + ".pdf");
      return target;
    });
  }
  // Cleared before the fixture goes away; a later print would otherwise call into a destroyed
  // object.
  void TearDown() override {
    CReportModelFrame::SetPrinterTargets(nullptr);
    MainWindowTest::TearDown();
  }
  // One page with one table, whose texts the tests look for in the files: the page title, the
  // table title and the cell.
  std::shared_ptr<CReportModel> Model() {
    auto model = std::make_shared<CReportModel>(u"S1 report");
    CReportTableData* table = model->AddPage(u"Isotherm")->AddTableItem();
    table->SetRect({75, 50, 775, 100}, false);
    table->SetTitle(u"Points");
    auto column = CDataSetColumn::Create();
    column->AppendText(u"0.25 \u00b0C");
    table->AddColumn(u"Value", column)->width = 200;
    return model;
  }
  std::string PathOf(const std::string& name) const { return (m_folder.Path() / name).string(); }
  // Opens a window for the destination and lets it close; answers whether it closed.
  bool Run(const CReportDest& dest) {
    CReportModelFrame::OpenReportWindow(0, Model(), dest, CFileSpec(u"/d/S1.SMP"));
    s.DispatchPending();
    return CReportModelFrame::GetOpenFrames().empty();
  }

  testsupport::TempFolder m_folder{"report-frame-"};
  // Shared with the installed log, so messages shown during a run can be counted afterwards.
  std::shared_ptr<SFakeLogRecord> m_record = std::make_shared<SFakeLogRecord>();
};

TEST_F(ReportModelFrameOutputTest, EachCopyIsPrintedOnce) {
  // Zero copies come first, while no copy0.pdf can exist from the other run. The frame closes
  // although nothing is printed.
  ASSERT_TRUE(Run(Destination(kDestPrinter, 3, u"*.PDF", 0)));
  EXPECT_FALSE(fs::exists(PathOf("copy0.pdf")));
  ASSERT_TRUE(Run(Destination(kDestPrinter, 3, u"*.PDF", 3)));
  for (const char* name : {"copy0.pdf", "copy1.pdf", "copy2.pdf"}) {
    // The dash sends the extracted text to standard output, where the table title is looked for.
    // The test needs pdftotext on the machine.
    const testsupport::ProgramResult text = testsupport::RunProgram({"pdftotext", PathOf(name), "-"});
    ASSERT_EQ(text.exitCode, 0) << name;
    EXPECT_NE(text.output.find("Points"), std::string::npos) << name;
  }
  // Copy numbers end at 2, so a fourth file would mean one print too many.
  EXPECT_FALSE(fs::exists(PathOf("copy3.pdf")));
  EXPECT_TRUE(m_record->boxes.empty());
}

// Each export is opened by a separate reader, so the test checks that the format holds and not
// merely that a file appeared.
TEST_F(ReportModelFrameOutputTest, FileTypesGiveFilesTheirReadersAccept) {
  const CStr folder = CStr::FromUtf8(m_folder.Path().string());
  // The pattern has no extension; the file type adds it, giving RunS1.XLS, RunS1.XML and
  // RunS1.TXT.
  const CStr pattern = folder.Concat(CStr(u"/Run*"));
  ASSERT_TRUE(Run(Destination(kDestFile, 1, pattern.Text().c_str())));
  const testsupport::XlsDump xls = testsupport::ReadXls(PathOf("RunS1.XLS"));
  ASSERT_TRUE(xls.failure.empty()) << xls.failure;
  // The sheet takes its name from the report page.
  EXPECT_EQ(xls.sheets, std::vector<std::string>{"Isotherm"});

  ASSERT_TRUE(Run(Destination(kDestFile, 2, pattern.Text().c_str())));
  // With --noout the program prints no document, and exit code 0 means that it parsed the file.
  EXPECT_EQ(testsupport::RunProgram({"xmllint", "--noout", PathOf("RunS1.XML")}).exitCode, 0);

  ASSERT_TRUE(Run(Destination(kDestFile, 4, pattern.Text().c_str())));
  // The text export is UTF-16, so it is converted to UTF-8 before the search for the cell text.
  const testsupport::ProgramResult text =
      testsupport::RunProgram({"iconv", "-f", "UTF-16", "-t", "UTF-8", PathOf("RunS1.TXT")});
  ASSERT_EQ(text.exitCode, 0);
  EXPECT_NE(text.output.find("0.25 \u00b0C"), std::string::npos);

  // Kinds 3 and 4 write nothing.
  const size_t files = std::distance(fs::directory_iterator(m_folder.Path()), fs::directory_iterator());
  ASSERT_TRUE(Run(Destination(3, 3, pattern.Text().c_str())));
  ASSERT_TRUE(Run(Destination(4, 4, pattern.Text().c_str())));
  EXPECT_EQ(std::distance(fs::directory_iterator(m_folder.Path()), fs::directory_iterator()), files);
  // No message box over the whole test, so the exports reported no failure either.
  EXPECT_TRUE(m_record->boxes.empty());
}

TEST_F(ReportModelFrameOutputTest, AFailedPrintOrExportShowsOneMessageAndTheFrameCloses) {
  // Replaces the function from SetUp. The folder in this path is never created, so the print
  // cannot open its file.
  CReportModelFrame::SetPrinterTargets([this](int copy) {
    platform::win::PrinterTarget target;
    target.outputFile = PathOf("missing-folder/copy" + std::to_string(copy) + ".pdf");
    return target;
  });
  EXPECT_TRUE(Run(Destination(kDestPrinter, 3, u"*.PDF", 3)));
  // Three copies were asked for, yet the failure is reported once and not once per copy.
  EXPECT_EQ(m_record->boxes.size(), 1u);

  // File type 5 keeps the name, whose extension no writer takes.
  const CStr pattern = CStr::FromUtf8(PathOf("Run*.ABC"));
  EXPECT_TRUE(Run(Destination(kDestFile, 5, pattern.Text().c_str())));
  // The record keeps the box from the failed print, so 2 means one more message.
  EXPECT_EQ(m_record->boxes.size(), 2u);
  // Neither failure leaves anything on disk: the missing folder is not created and no export file
  // remains.
  EXPECT_FALSE(fs::exists(PathOf("missing-folder")));
  EXPECT_FALSE(fs::exists(PathOf("RunS1.ABC")));
}

// Without a model no frame is registered, and this holds straight after the call, before the
// message queue has run.
TEST_F(ReportModelFrameTest, NoModelLeavesNothingBehind) {
  CReportModelFrame::OpenReportWindow(0, nullptr, Destination(kDestPreview, 3, u"*.PDF"), CFileSpec());
  EXPECT_TRUE(CReportModelFrame::GetOpenFrames().empty());
}

}  // namespace
