// The variable choice of the chart-set editors: the list's variables in table order by their form-1
// names, the bound id's entry selected, and a choice written back as the entry's id.
#include <gtest/gtest.h>

#include "common/MainWindowTest.h"
#include "platform/resources/Resources.h"
#include "platform/win/controls/ComboBoxControl.h"
#include "platform/win/dialogs/Dialog.h"
#include "reports/spc/GasLibSPCVariable.h"
#include "reports/spc/SPCVarComboBox.h"
#include "ui/editors/EditorBase.h"

namespace {

using namespace platform::win;

constexpr int kComboId = 1272;

class ComboEditor : public CHVEditorBase {};

class SPCVarComboBoxTest : public testsupport::MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    platform::resources::LoadFolder(ALDRANE_SOURCE_DIR "/resources");
    DialogTemplate t;
    t.caption = u"Chart set";
    t.rect = DluRect{0, 0, 200, 100};
    t.items = {{kComboId, kComboBoxClass, WS_VISIBLE | WS_TABSTOP | CBS_DROPDOWNLIST, 0, {5, 5, 120, 60}, {}}};
    window = CreateDialogIndirect(t, kNoWindow, nullptr);
    editor.SetEditorWindow(window);
    list.ResetToDefaults();
    for (uint16_t id : {135, 108}) list.Append(id, 0.0, 0.0);
  }
  void TearDown() override {
    s.DestroyWindow(window);
    MainWindowTest::TearDown();
  }
  CSPCVarComboBox* Attach(uint16_t* bound) {
    auto* combo = editor.Add(std::make_unique<CSPCVarComboBox>(list, kComboId, bound));
    editor.AttachFields();
    return combo;
  }

  CGasLibSPCVarList list;
  Hwnd window = kNoWindow;
  ComboEditor editor;
};

TEST_F(SPCVarComboBoxTest, ListsTheTableAndWritesTheChosenId) {
  uint16_t bound = 108;
  CSPCVarComboBox* combo = Attach(&bound);
  ASSERT_EQ(combo->GetItemCount(), 3);
  const uint16_t ids[] = {0, 135, 108};
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(CStr(combobox::GetLBText(combo->GetSafeHwnd(), i)), NGasLibSPC::GetVariableLabel(ids[i], 1));
  EXPECT_EQ(combo->GetSelection(), 2);
  combobox::ChooseItem(combo->GetSafeHwnd(), 1);
  EXPECT_EQ(bound, 135);
  combobox::ChooseItem(combo->GetSafeHwnd(), 0);
  EXPECT_EQ(bound, 0);
}

TEST_F(SPCVarComboBoxTest, NoSelectionCountsAsTheFirstEntry) {
  // An id the list does not hold selects nothing; committing then takes the first entry.
  uint16_t bound = 150;
  CSPCVarComboBox* combo = Attach(&bound);
  EXPECT_EQ(combo->GetSelection(), -1);
  EXPECT_TRUE(combo->CommitChange());
  EXPECT_EQ(bound, 0);
}

}  // namespace
