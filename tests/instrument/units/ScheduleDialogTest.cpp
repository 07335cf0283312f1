// A unit's diagnostic schedule on the virtual clock: a due entry is announced by dialog 1250, whose
// countdown starts the tests after one minute; the once-only entry is cleared afterwards; a busy unit is
// offered nothing until it becomes idle; done entries are looked at again in an hour.
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "common/MainWindowTest.h"
#include "common/TempFolder.h"
#include "common/TestDefaults.h"
#include "instrument/helpers/LinkTestSupport.h"
#include "instrument/model/InstConfigK614.h"
#include "instrument/units/InstrumentSystemK614.h"
#include "instrument/units/service/SchedStartOrNotDlg.h"
#include "instrument/units/service/ScrScheduleDiagnosticData.h"
#include "ui/fileselect/FileSelectorInfo.h"

namespace scheduledialog_test {

namespace win = platform::win;

class ScheduleDialogTest : public testsupport::MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    scripts.SetLocation(CFileSpec(CStr::FromUtf8(folder.Path().string() + "/")));
    SetDirectoryInfoSource([this](int32_t number) { return number == 4 ? &scripts : nullptr; });
    system = std::make_unique<CInstrumentSystemK614>(nullptr, 1);
    system->SetModelConfiguration(std::make_shared<CInstConfigK614>(1));
    system->SetScheduledTestStarter([this](int entry) { started.push_back(entry); });
    ASSERT_NE(nullptr, system->GetSchedule());
  }
  void TearDown() override {
    system.reset();
    SetDirectoryInfoSource(nullptr);
    MainWindowTest::TearDown();
  }
  CScrScheduleDiagnosticData& Schedule() { return *system->GetSchedule(); }
  void Give(int entry, int32_t start, int32_t end) {
    Schedule().SetTests(entry, {CFileSpec(CStr::FromUtf8(folder.Path().string() + "/leak.SVT"))});
    Schedule().SetWindow(entry, start, end);
  }

  testsupport::TempFolder folder{"schedule"};
  testsupport::CTestDefaults defaults{folder.Path() / "aldrane.ini"};
  // Wednesday 31 January 2024, local time of the machine; the windows below take the whole day.
  platform::clock::FakeClock clock{1000, 1706702400};
  testsupport::LinkDriver driver{clock, nullptr};
  CFileSelectorInfo scripts;
  std::unique_ptr<CInstrumentSystemK614> system;
  std::vector<int> started;
};

TEST_F(ScheduleDialogTest, TheDialogStartsTheTestsAfterOneMinuteAndTheOnceEntryIsCleared) {
  Give(3, 0, 86399);
  system->ReplanSchedule();
  CSchedStartOrNotDlg* dialog = system->GetScheduleDialog();
  ASSERT_NE(nullptr, dialog);
  EXPECT_TRUE(s.IsWindowVisible(dialog->GetEditorWindow()));
  EXPECT_NE(std::string::npos, dialog->GetMessage().ToUtf8().find("One-time tests are due"));
  EXPECT_NE(std::string::npos, dialog->GetMessage().ToUtf8().find("leak.SVT : leak"));
  EXPECT_TRUE(Schedule().IsDone(3));
  driver.Run(59000);
  EXPECT_TRUE(started.empty());
  driver.Run(2000);
  EXPECT_EQ(std::vector<int>{3}, started);
  EXPECT_EQ(nullptr, system->GetScheduleDialog());
  EXPECT_TRUE(Schedule().GetTests(3).empty());
  EXPECT_FALSE(Schedule().IsDone(3));
}

TEST_F(ScheduleDialogTest, ABusyUnitIsOfferedItsTestsWhenItBecomesIdle) {
  Give(2, 0, 86399);
  system->GetConfiguration()->BeginBusy();  // the idle notifier re-plans: due, but busy
  EXPECT_EQ(nullptr, system->GetScheduleDialog());
  EXPECT_FALSE(system->GetScheduleTimer().IsActive());
  system->GetConfiguration()->EndBusy();
  ASSERT_NE(nullptr, system->GetScheduleDialog());
  // Cancel re-plans: the entry is done today, so it is looked at again in an hour.
  system->GetScheduleDialog()->OnCancel();
  driver.Run(200);
  EXPECT_TRUE(started.empty());
  EXPECT_EQ(nullptr, system->GetScheduleDialog());
  EXPECT_TRUE(system->GetScheduleTimer().IsActive());
  EXPECT_EQ(3600000, system->GetScheduleTimer().GetInterval());
}

TEST_F(ScheduleDialogTest, WithoutTestsOrARunnerNothingIsOfferedOrTimed) {
  system->ReplanSchedule();
  EXPECT_FALSE(system->GetScheduleTimer().IsActive());
  Give(2, 0, 86399);
  system->SetScheduledTestStarter(nullptr);
  system->ReplanSchedule();
  EXPECT_EQ(nullptr, system->GetScheduleDialog());
  EXPECT_FALSE(Schedule().IsDone(2));
}

}  // namespace scheduledialog_test
