// The options page of the gas-adsorption user report (template 5550) and the dialog of one part (5551),
// headless: the rows' enabling, the library's changes in the combos, the dialog's copies, the locked user.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/DefaultObjectFileSubsystem.h"
#include "common/InputScript.h"
#include "common/MainWindowTest.h"
#include "common/ScopedEnv.h"
#include "common/TempFolder.h"
#include "platform/resources/Resources.h"
#include "platform/win/controls/ComboBoxControl.h"
#include "python/gasads/UDREditors.h"
#include "ui/fields/ButtonField.h"
#include "ui/fields/CheckField.h"
#include "ui/fields/EditField.h"
#include "ui/lists/ListBoxField.h"

namespace win = platform::win;

namespace {

using NGasAds::CUDRDlg;
using NGasAds::CUDREditor;

// The test passes this object to nobody: it has to be alive before the page is opened, which then
// finds the user restricted.
class LockedFileSubsystem : public CDefaultObjectFileSubsystem {
 public:
  LockedFileSubsystem() : CDefaultObjectFileSubsystem(nullptr) {}
  bool IsRestrictUser() const override { return true; }
};

class UDREditorsTest : public testsupport::MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    platform::resources::LoadFolder(ALDRANE_SOURCE_DIR "/resources");
    CUDRScripts& library = *type.GetGasState().library;
    for (const char* name : {"one", "two"}) ids.push_back(library.AddScript(CStr::FromUtf8(name), u"pass"));
    // Parts count from 0. Part 1 gets script "one" and part 3 gets "two"; parts 0, 2 and 4 stay
    // without a script, so each test has rows of both sorts.
    for (int part : {1, 3}) {
      type.GetConfig(part)->selected = 1;
      type.GetConfig(part)->scriptId = ids[part == 1 ? 0 : 1];
    }
  }
  // The page works on the report's own state, so a choice made in it shows in type.GetConfig at
  // once, unlike in the part dialog.
  std::unique_ptr<CUDREditor> OpenPage() {
    auto pressures = std::make_unique<NGasAds::CUDREditPressures>(type, type.GetState()->GetPartConfigs());
    return std::make_unique<CUDREditor>(CUDREditor::kTemplateId, type.GetState(), type, std::move(pressures), main);
  }
  // True only when title, overlays box and pressures button are all on. A false result therefore
  // says that at least one is off, not that all three are.
  bool RowEnabled(const CUDREditor& page, int row) {
    return s.IsWindowEnabled(page.GetTitleField(row)->GetControl()) &&
           s.IsWindowEnabled(page.GetOverlaysCheck(row)->GetControl()) &&
           s.IsWindowEnabled(page.GetPressuresButton(row)->GetControl());
  }

  // Members are built in this order: the folder must exist before its path goes into the
  // environment, and the variable is set before the report type is made.
  testsupport::TempFolder tmp{"udrgaseditors-", "/tmp"};
  testsupport::ScopedEnv config{"XDG_CONFIG_HOME", tmp.Path().string()};
  NGasAds::CUDRType type{nullptr};
  std::vector<uint32_t> ids;
};

TEST_F(UDREditorsTest, RowsFollowTheirScriptsAndTheLibrary) {
  auto page = OpenPage();
  for (int row = 0; row < 5; ++row) {
    ASSERT_TRUE(page->GetCombo(row) && page->GetTitleField(row) && page->GetOverlaysCheck(row) &&
                page->GetPressuresButton(row))
        << row;
    EXPECT_EQ(RowEnabled(*page, row), row == 1 || row == 3) << row;
  }
  // Item 0 of a combo stands for no script, so the first script of the library is item 1.
  EXPECT_EQ(page->GetCombo(1)->GetSelection(), 1);
  EXPECT_FALSE(page->IsModified());

  // The user picks item 0 (no script) in row 2 (index 1).
  win::combobox::ChooseItem(page->GetCombo(1)->GetControl(), 0);
  s.DispatchPending();
  EXPECT_FALSE(RowEnabled(*page, 1));
  EXPECT_EQ(type.GetConfig(1)->scriptId, 0u);
  EXPECT_TRUE(page->IsModified());

  // Deleting row 4's script in the list refills its combo with no script.
  page->GetListEdit().GetListField()->SetSelection(1, true);
  // List row 1 is script "two", the one part 3 uses. After the deletion its combo holds two items,
  // no script and "one", and the part's own configuration is switched off as well.
  page->GetListEdit().OnDelete(nullptr);
  EXPECT_EQ(page->GetCombo(3)->GetSelection(), 0);
  EXPECT_EQ(page->GetCombo(3)->GetItemCount(), 2);
  EXPECT_FALSE(RowEnabled(*page, 3));
  EXPECT_EQ(type.GetConfig(3)->selected, 0);
}

TEST_F(UDREditorsTest, ALockedUserGetsEveryFieldOff) {
  LockedFileSubsystem files;
  auto page = OpenPage();
  for (int row = 0; row < 5; ++row) {
    EXPECT_FALSE(s.IsWindowEnabled(page->GetCombo(row)->GetControl())) << row;
    EXPECT_FALSE(RowEnabled(*page, row)) << row;
  }
  EXPECT_FALSE(page->GetListEdit().GetListField()->IsInputEnabled());
  for (int id : {2591, 2593, 2594, 2596}) EXPECT_FALSE(s.IsWindowEnabled(s.GetDlgItem(page->GetSafeHwnd(), id))) << id;
}

TEST_F(UDREditorsTest, ThePartDialogEditsCopiesThatOnlyOkPutsIntoTheReport) {
  // Cancel goes first because it must leave the report as SetUp made it; the OK round then starts
  // from the same two scripts and the same title.
  for (int ok : {0, 1}) {
    auto pressures = std::make_unique<NGasAds::CUDREditPressures>(type, type.GetState()->GetPartConfigs());
    CUDRDlg dialog(main, 5551, 1, type.GetState(), nullptr, std::move(pressures), true);
    testsupport::InputScript script;
    // RunModal returns only once the dialog is closed, so the edits are queued beforehand and run
    // inside it. The last step must send OK or Cancel, or the call would not come back.
    script.Then([&](win::Hwnd d) {
      EXPECT_TRUE(s.IsWindowEnabled(s.GetDlgItem(d, CUDREditor::kTitleId)));
      s.SetWindowText(s.GetDlgItem(d, CUDREditor::kTitleId), u"Mine");
      // This goes into the dialog's copy of the library. The report's own count stays 2 after
      // Cancel and becomes 3 after OK.
      dialog.GetEditedLibrary()->AddScript(u"three", u"pass");
      // Choosing no script turns the overlays box off in the dialog, and after OK leaves the part
      // with script id 0.
      win::combobox::ChooseItem(dialog.GetCombo()->GetControl(), 0);
      s.DispatchPending();
      EXPECT_FALSE(s.IsWindowEnabled(s.GetDlgItem(d, CUDREditor::kOverlaysId)));
      s.SendMessage(d, win::WM_COMMAND, ok ? win::IDOK : win::IDCANCEL, 0);
    });
    script.Install();
    EXPECT_EQ(dialog.RunModal(), ok == 1);
    EXPECT_EQ(type.GetGasState().library->GetScriptCount(), ok ? 3u : 2u);
    EXPECT_EQ(type.GetConfig(1)->title.ToUtf8(), ok ? "Mine" : "User Report");
    EXPECT_EQ(type.GetConfig(1)->scriptId, ok ? 0u : ids[0]);
  }
}

// The interactive window's options command hands its part to the report face: that part's dialog opens.
TEST_F(UDREditorsTest, TheOptionsDialogOfAPartEditsThatPart) {
  // A title of its own tells part 3 from the others, which keep "User Report"; a dialog opened on
  // the wrong part would show that instead.
  type.GetConfig(3)->title = u"Third";
  testsupport::InputScript script;
  script.Then([&](win::Hwnd d) {
    EXPECT_EQ(s.GetWindowText(s.GetDlgItem(d, CUDREditor::kTitleId)), u"Third");
    s.SetWindowText(s.GetDlgItem(d, CUDREditor::kTitleId), u"Changed");
    s.SendMessage(d, win::WM_COMMAND, win::IDOK, 0);
  });
  script.Install();
  // The call goes through the base class, so it is the override behind the general report
  // interface that gets tested.
  CReport& face = type;
  EXPECT_TRUE(face.EditOptionsModal(nullptr, 3));
  EXPECT_EQ(type.GetConfig(3)->title.ToUtf8(), "Changed");
  EXPECT_EQ(type.GetConfig(1)->title.ToUtf8(), "User Report");
}

// Five parts are numbered 0 to 4, so 5 is the first index past the end. The getters must answer
// null for it, and callers have to check.
TEST_F(UDREditorsTest, APartIndexPastTheLastHasNoFields) {
  CUDRDlg dialog(main, 5551, 5, type.GetState(), nullptr, nullptr, true);
  EXPECT_EQ(dialog.GetCombo(), nullptr);
  EXPECT_EQ(dialog.GetTitleField(), nullptr);
  EXPECT_EQ(dialog.GetEditedPart(), nullptr);
}

}  // namespace
