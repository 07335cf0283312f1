// The report window over the viewer: preview, printer and file destinations, the export file name and
// the set of open report windows.
#include <gtest/gtest.h>

#include "common/MainWindowTest.h"
#include "reports/framework/ReportModelFrame.h"
#include "reports/render/model/ReportModel.h"
#include "reports/render/viewer/ReportModelView.h"

namespace {

using testsupport::MainWindowTest;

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
      {1, u"/out/Run*.PDF", u"/out/RunS1.XLS"}, {3, u"/out/Run*", u"/out/RunS1.PDF"},
      {2, u"/out/*x.PDF", u"/out/S1.XML"},      {4, u"/out/Kept.PDF", u"/out/Kept.TXT"},
      {6, u"/out/Kept.PDF", u"/out/Kept.ECD"},  {5, u"/out/Kept.PDF", u"/out/Kept.PDF"},
      {0, u"/out/Kept.PDF", u"/out/Kept.PDF"},
  };
  for (const SCase& c : cases)
    EXPECT_EQ(CReportModelFrame::MakeExportFileSpec(Destination(kDestFile, c.type, c.dest), source).GetFullPath(),
              CStr(c.expect))
        << c.type;
}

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

TEST_F(ReportModelFrameTest, OutputDestinationsCloseTheFrame) {
  // Printer with 3 and 0 copies, a file, and the kinds 3 and 4 (nothing is output).
  const CReportDest dests[] = {Destination(kDestPrinter, 3, u"*.PDF", 3), Destination(kDestPrinter, 3, u"*.PDF", 0),
                               Destination(kDestFile, 1, u"/tmp/Run*.PDF"), Destination(3, 3, u"*.PDF"),
                               Destination(4, 3, u"*.PDF")};
  for (const CReportDest& dest : dests) {
    CReportModelFrame::OpenReportWindow(0, Model(), dest, CFileSpec(u"/d/S1.SMP"));
    ASSERT_EQ(CReportModelFrame::GetOpenFrames().size(), 1u);
    CReportModelFrame* frame = *CReportModelFrame::GetOpenFrames().begin();
    EXPECT_EQ(s.GetWindowText(frame->GetSafeHwnd()), CStr::CStrFromId(3067).Text());
    s.DispatchPending();
    EXPECT_TRUE(CReportModelFrame::GetOpenFrames().empty()) << dest.GetKind();
  }
}

TEST_F(ReportModelFrameTest, NoModelLeavesNothingBehind) {
  CReportModelFrame::OpenReportWindow(0, nullptr, Destination(kDestPreview, 3, u"*.PDF"), CFileSpec());
  EXPECT_TRUE(CReportModelFrame::GetOpenFrames().empty());
}

}  // namespace
