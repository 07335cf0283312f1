// The main frame's small dialogs on their templates, played by a user on the modal loop.
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/frame/ApplicationTypeChoice.h"
#include "app/frame/ColorChooserDlg.h"
#include "app/frame/CreateDirectoryDlg.h"
#include "app/frame/ShellDialogs.h"
#include "app/MainFrame.h"
#include "common/FakeLogUI.h"
#include "common/InputScript.h"
#include "common/MainWindowTest.h"
#include "common/TempFolder.h"
#include "common/TestDefaults.h"
#include "persistence/files/FileManager.h"
#include "platform/win/controls/ComboBoxControl.h"
#include "platform/win/controls/ListBoxControl.h"
#include "platform/win/mdi/MdiClient.h"
#include "platform/win/WindowSystem.h"
#include "ui/fields/Menu.h"
#include "ui/fileselect/FileSelectorInfo.h"

namespace {

namespace win = platform::win;

// Runs real dialogs on the modal loop. A callback given to steps.Then is queued before RunModal,
// because RunModal returns only when the dialog has ended, so the callback must both make the
// checks and close the dialog.
class ShellDialogs : public testsupport::MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    InstallApplicationLog(std::make_unique<CFakeLogUI>(record));
    steps.Install();
  }
  void TearDown() override {
    ResetUserMessagesForTest();
    MainWindowTest::TearDown();
  }
  bool Visible(win::Hwnd dialog, int id) const { return s.IsWindowVisible(s.GetDlgItem(dialog, id)); }
  std::u16string Text(win::Hwnd dialog, int id) const { return s.GetWindowText(s.GetDlgItem(dialog, id)); }

  // The members are built in this order, and the defaults file path is taken from the folder, so
  // the folder has to come first.
  testsupport::TempFolder folder{"shelldlg"};
  testsupport::CTestDefaults defaults{folder.Path() / "aldrane.ini"};
  std::shared_ptr<SFakeLogRecord> record = std::make_shared<SFakeLogRecord>();
  testsupport::InputScript steps;
};

TEST_F(ShellDialogs, TheApplicationChooserShowsOneLabelledButtonPerCandidateAndAClickChooses) {
  CFileManager::CreateFileManager(u"K618");
  CFileManager::GetFileManager()->AddFamilyName(300, CStr(u"K614"));
  CFileManager::GetFileManager()->AddFamilyName(580, CStr(u"K618"));
  // The file manager is global and outlives the fixture's members, so this test makes it, fills it
  // and destroys it itself before it ends.
  CFileManager::GetFileManager()->SetAcceptedModels({{0, CStr(u"K614"), 2}, {0, CStr(u"K618"), 6}});
  const std::vector<uint16_t> candidates{300, 580};
  int fullHeight = 0;
  int shownHeight = 0;
  steps.Then([&](win::Hwnd dialog) {
    EXPECT_EQ(s.GetWindowText(dialog), u"Pick one");
    EXPECT_EQ(Text(dialog, 100), CStr::CStrFromId(3104).c_str());
    EXPECT_EQ(Text(dialog, 101), CStr::CStrFromId(3109).c_str());
    EXPECT_TRUE(Visible(dialog, 101));
    EXPECT_FALSE(Visible(dialog, 102));
    EXPECT_FALSE(Visible(dialog, 105));
    shownHeight = s.GetWindowRect(dialog).Height();
    // Button 101 is the second of the row that starts at 100, so the click picks the candidate at
    // index 1, which is 580.
    s.Click(s.GetDlgItem(dialog, 101));
  });
  CApplicationTypeChoice chooser(candidates, CStr(u"Pick one"));
  EXPECT_TRUE(chooser.RunModal());
  EXPECT_EQ(chooser.GetChosen(), 580);
  // Six candidates keep the template's height; two show a third of its rows.
  const std::vector<uint16_t> six{1, 2, 3, 4, 5, 6};
  steps.Then([&](win::Hwnd dialog) {
    fullHeight = s.GetWindowRect(dialog).Height();
    // Cancelling ends the loop with false and leaves the choice at 0, so 0 means that no candidate
    // was chosen.
    s.SendMessage(dialog, win::WM_COMMAND, win::IDCANCEL, 0);
  });
  CApplicationTypeChoice all(six, CStr());
  EXPECT_FALSE(all.RunModal());
  EXPECT_EQ(all.GetChosen(), 0);
  EXPECT_LT(shownHeight, fullHeight);
  // The lower bound catches a dialog that shrank too far: two of six rows are a third of the row
  // area, so the whole height has to stay above a quarter.
  EXPECT_GT(shownHeight, fullHeight / 4);
  CFileManager::DestroyFileManager();
  // The family kinds' icons of document windows.
  EXPECT_EQ(GetFamilyIcon(2), 201);
  EXPECT_EQ(GetFamilyIcon(8), 222);
  EXPECT_EQ(GetFamilyIcon(3), 200);
}

TEST_F(ShellDialogs, AFolderNameStopsAtTwentyCharactersAndAnExistingFolderIsReportedMade) {
  // The existing folder has exactly the twenty characters that remain after the cut, so OK meets a
  // folder that is already there and still has to report success.
  std::filesystem::create_directories(folder.Path() / "12345678901234567890");
  steps.Then([&](win::Hwnd dialog) {
    EXPECT_EQ(Text(dialog, CreateDirectoryDlg::kParentFolderId), CStr::FromUtf8(folder.Path().string() + "/").c_str());
    s.SetFocus(s.GetDlgItem(dialog, CreateDirectoryDlg::kNameId));
    // The text arrives as keystrokes at the focused field, so the field's limit applies: of 21
    // characters the last one is dropped.
    s.TypeText(u"123456789012345678901");
    EXPECT_EQ(Text(dialog, CreateDirectoryDlg::kNameId), u"12345678901234567890");
    s.SendMessage(dialog, win::WM_COMMAND, win::IDOK, 0);
  });
  CCreateDirectoryForm dialog;
  EXPECT_TRUE(dialog.RunModal());
  EXPECT_NE(dialog.GetMessage().ToUtf8().find("was created or is already there"), std::string::npos);
  // Calling back() on an empty vector is undefined, so the test stops here if no message box was
  // recorded.
  ASSERT_FALSE(record->boxes.empty());
  EXPECT_EQ(record->boxes.back().text, dialog.GetMessage());
}

TEST_F(ShellDialogs, WithoutLibrariesTheLibraryManagerListsNothingAndManagesNothing) {
  int managed = 0;
  // The manager is kept statically and this lambda refers to a local counter, so it is replaced
  // with null before the counter goes out of scope.
  CLibraryManagerDlg::SetManager([&](const CFileSpec&) { ++managed; });
  steps.Then([&](win::Hwnd dialog) {
    EXPECT_EQ(s.GetWindowText(dialog), CStr::CStrFromId(CLibraryManagerDlg::kTitleId).c_str());
    EXPECT_EQ(win::combobox::GetCount(s.GetDlgItem(dialog, CLibraryManagerDlg::kListId)), 0);
    // With an empty list the button has nothing to hand over. The dialog must stay open after the
    // click, because the next line still cancels it.
    s.Click(s.GetDlgItem(dialog, CLibraryManagerDlg::kManageId));
    s.SendMessage(dialog, win::WM_COMMAND, win::IDCANCEL, 0);
  });
  CLibraryManagerDlg dialog;
  dialog.RunModal();
  EXPECT_EQ(managed, 0);
  CLibraryManagerDlg::SetManager(nullptr);
}

// ParsePart gives the number, or -1 for text it refuses. Blanks around the digits are accepted,
// while an empty text, a sign, a letter or a value above 255 is not. "0012" is refused although
// its value, 12, lies in the range.
TEST_F(ShellDialogs, TheColourChooserTakesPartsFrom0To255) {
  const struct {
    const char16_t* text;
    int value;
  } cases[] = {{u"0", 0}, {u" 255 ", 255}, {u"256", -1}, {u"-1", -1}, {u"", -1}, {u"1a", -1}, {u"0012", -1}};
  for (const auto& c : cases) EXPECT_EQ(CColorChooserDlg::ParsePart(CStr(c.text)), c.value) << CStr(c.text).ToUtf8();
  steps.Then([&](win::Hwnd dialog) {
    EXPECT_EQ(Text(dialog, CColorChooserDlg::kRedId), u"10");
    s.SetFocus(s.GetDlgItem(dialog, CColorChooserDlg::kBlueId));
    // Only blue is changed, so the result also shows that the untouched fields keep their parts:
    // (10, 20, 30) becomes (10, 20, 200).
    s.SetWindowText(s.GetDlgItem(dialog, CColorChooserDlg::kBlueId), u"200");
    s.SendMessage(dialog, win::WM_COMMAND, win::IDOK, 0);
  });
  CColorChooserDlg dialog(main, win::Rgb(10, 20, 30));
  EXPECT_TRUE(dialog.RunModal());
  EXPECT_EQ(dialog.GetColor(), win::Rgb(10, 20, 200));
}

TEST_F(ShellDialogs, TheAboutBoxShowsTheVersionTexts) {
  steps.Then([&](win::Hwnd dialog) {
    const std::u16string title = s.GetWindowText(dialog);
    // A reverse search limited to position 0 can match only at the start, so this tests for a
    // prefix.
    EXPECT_EQ(title.rfind(u"About", 0), 0u);
    EXPECT_NE(Text(dialog, CAboutDlg::kVersionId).find(u"  ("), std::u16string::npos);
    s.SendMessage(dialog, win::WM_COMMAND, win::IDOK, 0);
  });
  CAboutDlg dialog;
  EXPECT_TRUE(dialog.RunModal());
}

TEST_F(ShellDialogs, TheWindowListActivatesTheChosenWindowAndHidesHelp) {
  CHVMenu menu;
  CMainFrame frame;
  ASSERT_TRUE(frame.Create(CStr(u"Main"), 128, &menu));
  std::vector<win::Hwnd> children;
  for (const char16_t* title : {u"one", u"two", u"three"}) {
    win::CreateParams p;
    p.className = win::kPlainWindowClass;
    p.text = title;
    p.style = win::WS_OVERLAPPEDWINDOW | win::WS_VISIBLE;
    p.rect = {0, 0, 200, 100};
    children.push_back(win::mdi::CreateChild(frame.GetMdiClient(), p));
  }
  s.ShowWindow(frame.GetSafeHwnd(), win::SW_SHOW);
  // The children were made directly on the MDI client, so the frame's window list is rebuilt
  // before the dialog reads it.
  frame.RebuildWindowMenu();
  steps.Then([&](win::Hwnd dialog) {
    EXPECT_FALSE(Visible(dialog, CWindowMenuDlg::kHelpId));
    const win::Hwnd list = s.GetDlgItem(dialog, CWindowMenuDlg::kListId);
    EXPECT_EQ(win::listbox::GetCount(list), 3);
    // Row 0 of the list stands for the first window of the frame's window menu list, which is the
    // one expected to be active after OK.
    win::listbox::SetCurSel(list, 0);
    s.SendMessage(dialog, win::WM_COMMAND, win::IDOK, 0);
  });
  CWindowMenuDlg dialog(frame);
  EXPECT_TRUE(dialog.RunModal());
  EXPECT_EQ(win::mdi::GetActive(frame.GetMdiClient()), frame.GetWindowMenuList().front());
  frame.ReleaseMainMenu();
}

}  // namespace
