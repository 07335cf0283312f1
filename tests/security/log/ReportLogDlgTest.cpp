/*
 * Runs the report log dialog under a fake clock, with a settings file in a temporary folder, and
 * checks the start date it proposes, what OK stores and which date texts are read. The dialog
 * tests go through Run, which queues one input step before entering the modal loop; that step
 * makes its checks and presses OK. Expected dates are worked out in UTC, so the fixture changes
 * the time zone of the whole process during each of them.
 */
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/InputScript.h"
#include "common/MainWindowTest.h"
#include "common/TempFolder.h"
#include "common/TestDefaults.h"
#include "platform/os/Clock.h"
#include "platform/win/commoncontrols/DateTimeControl.h"
#include "platform/win/controls/ListBoxControl.h"
#include "security/instlog/InstLogTestSupport.h"
#include "security/log/ReportLogDlg.h"

namespace win = platform::win;

namespace {

constexpr int64_t kNow = 1773000000;  // 2026-03-08 20:00 UTC
constexpr int64_t kDay = 86400;

// Rounds down to the start of the day for times from 1970 on: kNow is 72000 seconds past midnight,
// so 1773000000 becomes 1772928000.
int64_t Midnight(int64_t time) { return time - time % kDay; }  // in UTC

class ReportLogDlgTest : public testsupport::MainWindowTest {
 protected:
  void SetUp() override {
    // The old zone has to be saved before it is overwritten, and tzset makes the C library take up
    // the new one.
    if (const char* tz = std::getenv("TZ")) oldTz = tz;
    setenv("TZ", "UTC", 1);
    tzset();
    MainWindowTest::SetUp();
    std::ofstream(ini) << "[private]\n";
    steps.Install();
  }
  void TearDown() override {
    MainWindowTest::TearDown();
    // An unset TZ is not the same as an empty one, so a variable that did not exist before is
    // removed again.
    if (oldTz)
      setenv("TZ", oldTz->c_str(), 1);
    else
      unsetenv("TZ");
    tzset();
  }
  // Runs the dialog; the step sees the dialog once it is up, then OK is pressed.
  bool Run(CReportLogDlg& dlg, std::function<void()> check = {}) {
    // The check runs while the window still exists. A failed ASSERT inside it leaves only the
    // check, so OK is still sent and RunModal can return.
    steps.Then([&, check](win::Hwnd dialog) {
      if (check) check();
      s.SendMessage(dialog, win::WM_COMMAND, win::IDOK, 0);
    });
    return dlg.RunModal();
  }
  std::u16string PickerText(const CReportLogDlg& dlg) const {
    return win::datetime::FormatDate(win::datetime::GetDate(dlg.GetDatePicker()), u"MM/dd/yyyy");
  }

  testsupport::TempFolder folder{"reportlog"};
  std::filesystem::path ini = folder.Path() / "Aldrane.INI";
  testsupport::CTestDefaults defaults{ini};
  platform::clock::FakeClock clock{0, kNow};
  testsupport::InputScript steps;
  CReportDest destination;
  std::optional<std::string> oldTz;
};

// Thirty-one days before 8 March 2026 is 5 February. The clock stands at 20:00, but the stored
// start is 00:00 of that day, 1770249600, so the time of day is dropped.
TEST_F(ReportLogDlgTest, UnitModeProposesThirtyOneDaysBackAndStoresTheChosenMidnight) {
  auto unit = std::make_shared<CTestUnit>(folder.Path());
  destination.SetKind(2);
  CReportLogDlg dlg(main, CReportLogDlg::kTemplateId, destination, unit, false, {});
  ASSERT_TRUE(Run(dlg, [&] {
    EXPECT_EQ(PickerText(dlg), u"02/05/2026");
    EXPECT_FALSE(s.IsWindowVisible(s.GetDlgItem(dlg.GetEditorWindow(), CReportLogDlg::kFileListId)));
  }));
  EXPECT_EQ(dlg.GetStartTime(), Midnight(kNow - 31 * kDay));
  EXPECT_EQ(unit->settings["LogStartDate"], std::to_string(Midnight(kNow - 31 * kDay)));
  EXPECT_EQ(destination.GetKind(), 2);

  unit->settings["LogStartDate"] = std::to_string(kNow - 2 * kDay);  // a stored start is proposed
  CReportLogDlg again(main, CReportLogDlg::kTemplateId, destination, unit, false, {});
  ASSERT_TRUE(Run(again, [&] { EXPECT_EQ(PickerText(again), u"03/06/2026"); }));
}

// No unit is passed, and the start goes to the settings file instead. The proposal is 8 March and
// the key press moves it to 7 March, so 1772841600 is stored. Row 1 of the list is the second
// file, which must come back as the report file.
TEST_F(ReportLogDlgTest, AuditModeProposesTodayOffersTheFilesAndStoresTheStartInTheSettingsFile) {
  std::vector<CFileSpec> files{CFileSpec(CStr(u"/data/Aldrane.DB3")), CFileSpec(CStr(u"/data/Aldrane-1.DB3"))};
  CReportLogDlg dlg(main, CReportLogDlg::kTemplateId, destination, nullptr, true, files, 3674);
  ASSERT_TRUE(Run(dlg, [&] {
    EXPECT_EQ(PickerText(dlg), u"03/08/2026");
    EXPECT_EQ(s.GetWindowText(dlg.GetEditorWindow()), CStr::CStrFromId(3674).Text());
    const win::Hwnd list = s.GetDlgItem(dlg.GetEditorWindow(), CReportLogDlg::kFileListId);
    ASSERT_EQ(win::listbox::GetCount(list), 2);
    win::listbox::SetCurSel(list, 1);
    s.SetFocus(dlg.GetDatePicker());
    s.SendMessage(dlg.GetDatePicker(), win::WM_KEYDOWN, 0x28, 0);  // one day back
  }));
  EXPECT_EQ(dlg.GetStartTime(), Midnight(kNow - kDay));
  CStr stored;
  CFileSpec(CStr::FromUtf8(ini.string())).GetProfileString(u"private", u"AuditTrailLogStartDate", stored, 512, CStr());
  EXPECT_EQ(stored.ToUtf8(), std::to_string(Midnight(kNow - kDay)));
  EXPECT_EQ(dlg.GetReportFileSpec().GetFileName(), CStr(u"Aldrane-1.DB3"));
}

// A refused date still fills month, day and year: 13/01/2026 returns false and yet gives 13, 1 and
// 2026. The years 1900 and 1899 lie on either side of the lower limit.
TEST(ReportLogDlgDateTest, OnlyDatesFrom1900WithAMonthAndDayInRangeAreRead) {
  struct SCase {
    const char16_t* text;
    bool ok;
    int month, day, year;
  } cases[] = {
      {u"03/08/2026", true, 3, 8, 2026},   {u"12/31/1900", true, 12, 31, 1900}, {u"01/01/1899", false, 1, 1, 1899},
      {u"13/01/2026", false, 13, 1, 2026}, {u"00/10/2026", false, 0, 10, 2026}, {u"02/32/2026", false, 2, 32, 2026},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(CStr(c.text).ToUtf8());
    int month = 0, day = 0, year = 0;
    EXPECT_EQ(CReportLogDlg::ParseDateText(CStr(c.text), month, day, year), c.ok);
    EXPECT_EQ(month, c.month);
    EXPECT_EQ(day, c.day);
    EXPECT_EQ(year, c.year);
  }
  int month = 0, day = 0, year = 0;
  EXPECT_FALSE(CReportLogDlg::ParseDateText(CStr(u"1/2"), month, day, year));
}

}  // namespace
