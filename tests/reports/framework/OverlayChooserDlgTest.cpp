/*
 * Drives the overlay chooser with scripted input over a temporary folder of small files. Each test
 * queues its steps first and then calls ChooseOverlayFiles, which consumes them while the dialog
 * is open. A step checks what the previous one caused and then clicks or presses a key for the
 * next. The list passed in takes the chosen files on OK and stays as it was on Escape.
 */
#include <cstdio>
#include <fstream>
#include <memory>

#include <gtest/gtest.h>

#include "common/FakeLogUI.h"
#include "common/InputScript.h"
#include "common/TempFolder.h"
#include "foundation/messages/UserMessage.h"
#include "platform/resources/Resources.h"
#include "platform/win/controls/ListBoxControl.h"
#include "platform/win/WindowSystem.h"
#include "reports/framework/OverlayChooserDlg.h"
#include "reports/framework/OverlayList.h"

using namespace platform::win;

namespace {

class OverlayChooserDlgTest : public ::testing::Test {
 protected:
  void SetUp() override {
    s.Reset();
    platform::resources::LoadFolder(ALDRANE_SOURCE_DIR "/resources");
    InstallFakeLog(record);
    // Together with s01.SMP below this makes 28 sample files. The count holds only on a file
    // system that tells upper from lower case, as otherwise s01.SMP would overwrite S01.SMP.
    for (int i = 1; i <= 27; ++i) {
      char name[16];
      std::snprintf(name, sizeof name, "S%02d.SMP", i);
      std::ofstream(folder.Path() / name) << "x";
    }
    std::ofstream(folder.Path() / "notes.TXT") << "x";
    std::ofstream(folder.Path() / "s01.SMP") << "x";  // another file than S01.SMP
    steps.Install();
  }
  // The message state and the window system outlive a test, so both are reset here.
  void TearDown() override {
    ResetUserMessagesForTest();
    s.Reset();
  }
  CStr Path(const char* name) const { return CStr::FromUtf8((folder.Path() / name).string()); }
  Hwnd Ctl(Hwnd dialog, int id) const { return s.GetDlgItem(dialog, id); }

  WindowSystem& s = System();
  std::shared_ptr<SFakeLogRecord> record;
  testsupport::TempFolder folder{"overlays"};
  testsupport::InputScript steps;
};

TEST_F(OverlayChooserDlgTest, TheTwentySixthFileIsRefusedAndChosenFilesLeaveTheFolderRows) {
  OverlayList list;
  list.Assign({Path("S01.SMP")});
  steps.Then([&](Hwnd d) {
    const Hwnd browse = Ctl(d, kChooserBrowseId);
    ASSERT_EQ(listbox::GetCount(browse), 27);  // S02..S27 and s01, not the chosen S01 nor the text file
    EXPECT_FALSE(s.IsWindowVisible(Ctl(d, kChooserSwitchId)));
    // Twenty-five selected rows and the one file already chosen make 26, one above the limit.
    for (int i = 0; i < 25; ++i) listbox::SetSel(browse, i, true);
    s.Click(Ctl(d, kChooserAddId));
  });
  steps.Then([&](Hwnd d) {
    // S02 to S25 were taken before the limit stopped S26. That is 24 new files plus S01, and 27 -
    // 24 = 3 rows stay in the folder list.
    ASSERT_EQ(record->boxes.size(), 1u);
    EXPECT_EQ(record->boxes[0].text, CStr(u"At most 25 files can be chosen."));
    EXPECT_EQ(listbox::GetCount(Ctl(d, 1450)), 25);
    EXPECT_EQ(listbox::GetText(Ctl(d, 1450), 0), Path("S02.SMP").Text());  // before the first chosen row
    EXPECT_EQ(listbox::GetText(Ctl(d, 1450), 24), Path("S01.SMP").Text());
    EXPECT_EQ(listbox::GetCount(Ctl(d, kChooserBrowseId)), 3);
    EXPECT_FALSE(s.IsWindowEnabled(Ctl(d, kChooserAddId)));
    // Index -1 addresses all rows. Clearing them first makes sure that Remove takes only row 24,
    // which is S01.
    listbox::SetSel(Ctl(d, 1450), -1, false);
    listbox::SetSel(Ctl(d, 1450), 24, true);
    s.Click(Ctl(d, kChooserRemoveId));
  });
  steps.Then([&](Hwnd d) {
    // The removed file returns to the folder rows, 3 + 1 = 4, and with 24 chosen there is room to
    // add again.
    EXPECT_EQ(listbox::GetCount(Ctl(d, 1450)), 24);
    EXPECT_EQ(listbox::GetCount(Ctl(d, kChooserBrowseId)), 4);
    EXPECT_TRUE(s.IsWindowEnabled(Ctl(d, kChooserAddId)));
    s.Click(Ctl(d, IDOK));
  });
  // The call returns only after the dialog has closed, so the steps must be queued before it.
  ASSERT_TRUE(ChooseOverlayFiles(list, CStr::FromUtf8(folder.Path().string())));
  EXPECT_EQ(list.GetName(0), Path("S02.SMP"));
  // With S01 removed, the 24 names fill positions 0 to 23 and position 24 reads as empty.
  EXPECT_EQ(list.GetName(23), Path("S25.SMP"));
  EXPECT_TRUE(list.GetName(24).IsEmpty());
  EXPECT_TRUE(list.GetCompanion(0).IsEmpty());
}

TEST_F(OverlayChooserDlgTest, CancelKeepsTheList) {
  OverlayList list;
  list.Assign({Path("S03.SMP"), Path("S04.SMP")});
  steps.Then([&](Hwnd d) {
    listbox::SetSel(Ctl(d, kChooserBrowseId), 0, true);
    s.Click(Ctl(d, kChooserAddId));
  });
  steps.Then([&](Hwnd d) {
    // The dialog shows the two old files and the added one, but Escape must not carry the third
    // into the caller's list.
    EXPECT_EQ(listbox::GetCount(Ctl(d, 1450)), 3);
    s.PressKey(VK_ESCAPE);
  });
  EXPECT_FALSE(ChooseOverlayFiles(list, CStr::FromUtf8(folder.Path().string())));
  EXPECT_EQ(list.GetChosenNames(), (std::vector<CStr>{Path("S03.SMP"), Path("S04.SMP")}));
}

}  // namespace
