/*
 * Presses the report button of an instrument log view and follows it through the question for the
 * start to the report window. The fixture registers the event categories, gives the unit its log
 * store and installs the report command that the button runs. The number of open report windows is
 * compared before and after, once with the question cancelled and once with it accepted.
 */
#include <memory>

#include <gtest/gtest.h>

#include "app/logreports/InstLogReportCommand.h"
#include "common/InputScript.h"
#include "common/MainWindowTest.h"
#include "reports/framework/run/ReportModelFrame.h"
#include "security/instlog/InstLogTestSupport.h"
#include "security/instlog/InstLogView.h"
#include "ui/views/ViewFrame.h"

namespace win = platform::win;

namespace {

class InstLogReportCommandTest : public testsupport::MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    NInstLog::RegisterCategoryDescs();
    unit->store = std::make_unique<CInstLogFile>(unit);
    steps.Install();
    NInstLogReport::InstallViewReportCommand();
  }
  void TearDown() override {
    // The runner is static on the view class, so it is removed before the next test.
    CInstLogView::SetReportRunner(nullptr);
    MainWindowTest::TearDown();
  }

  testsupport::TempFolder folder{"instlogreport"};
  // Time stands still at this value, and the test's log entry is dated one hour before it.
  platform::clock::FakeClock clock{0, 1773000000};
  std::shared_ptr<CTestUnit> unit = std::make_shared<CTestUnit>(folder.Path());
  testsupport::InputScript steps;
};

TEST_F(InstLogReportCommandTest, TheReportButtonAsksTheStartAndOpensAReportWindow) {
  NInstLog::SInstLogEntry entry;
  entry.desc = NInstLog::FindEventDesc(0, -1);
  entry.text = CStr(u"analysis started");
  entry.time = CDateTime(1773000000 - 3600);
  unit->store->Write(entry, false);
  CInstLogViewFactory factory(unit);
  factory.SetCategoryShown(0, true);
  CHVViewFrame* frame = OpenPlainFrame({0, 0, 900, 500});
  ASSERT_NE(frame, nullptr);
  auto* view = new CInstLogView(frame, factory, CInstLogViewSettings(), nullptr);
  const size_t before = CReportModelFrame::GetOpenFrames().size();
  // The answer is queued before the click, because the click does not return until the dialog is
  // closed.
  steps.Then([this](win::Hwnd dialog) { s.SendMessage(dialog, win::WM_COMMAND, win::IDCANCEL, 0); });
  s.Click(s.GetDlgItem(view->GetEditorWindow(), CInstLogView::kReportId));
  EXPECT_EQ(CReportModelFrame::GetOpenFrames().size(), before);
  steps.Then([this](win::Hwnd dialog) { s.SendMessage(dialog, win::WM_COMMAND, win::IDOK, 0); });
  s.Click(s.GetDlgItem(view->GetEditorWindow(), CInstLogView::kReportId));
  EXPECT_EQ(CReportModelFrame::GetOpenFrames().size(), before + 1);
  // Accepting also leaves a destination in the view's settings, in a file named 1234.log.
  EXPECT_TRUE(view->GetSettings().destination.GetFileSpec().GetFullPath().Text().ends_with(u"/1234.log"));
  // Report windows are kept in a list of the class, so the one opened here is closed before the
  // window system is torn down.
  CReportModelFrame::CloseAllReportWindows();
}

}  // namespace
