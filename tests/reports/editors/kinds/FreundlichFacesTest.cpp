// The Freundlich options page on template 5270, headless: the capacity under its check, the unordered x
// limits of the Freundlich plot beside the ordered y limits, and the isotherm plot's limits following only
// their autoscale checks.
#include <gtest/gtest.h>

#include "common/MainWindowTest.h"
#include "platform/resources/Resources.h"
#include "platform/win/controls/ButtonControl.h"
#include "reports/editors/kinds/EditorFaces.h"
#include "reports/editors/kinds/FreundlichEditors.h"
#include "ui/fields/NumericEditField.h"

using namespace platform::win;

namespace freundlich_faces_test {

class FreundlichFacesTest : public testsupport::MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    platform::resources::LoadFolder(ALDRANE_SOURCE_DIR "/resources");
    InstallReportEditorFaces();
    type.SetDefaults();
    page = dynamic_cast<CFreundlichEditor*>(type.MakeOptionsEditor(main));
    ASSERT_TRUE(page);
    editor = page->GetSafeHwnd();
  }
  void TearDown() override {
    if (editor != kNoWindow) s.DestroyWindow(editor);
    MainWindowTest::TearDown();
  }
  Hwnd Item(int id) const { return s.GetDlgItem(editor, id); }
  void Set(int id, bool on) {
    if ((s.SendMessage(Item(id), BM_GETCHECK, 0, 0) != 0) != on) s.Click(Item(id));
  }
  int Error(int id) const { return page->FindFieldById(id)->GetErrorCode(); }
  void Type(int id, const char16_t* text) {
    s.SetFocus(Item(id));
    s.SetWindowText(Item(id), text);
  }

  CFreundlichReportType type{nullptr};
  CFreundlichEditor* page = nullptr;
  Hwnd editor = kNoWindow;
};

TEST_F(FreundlichFacesTest, CapacityAndPlotLimits) {
  Set(100, false);
  EXPECT_FALSE(s.IsWindowEnabled(Item(101)));
  Set(100, true);
  EXPECT_TRUE(s.IsWindowEnabled(Item(101)));
  // No field for the further flags: the template has no 11930.
  EXPECT_EQ(page->FindFieldById(11930), nullptr);

  Set(11014, true);
  Set(11032, false);
  Set(11033, false);
  Type(11034, u"2");
  Type(11035, u"-1");
  EXPECT_EQ(Error(11034), 0);
  EXPECT_EQ(Error(11035), 0);
  Type(11036, u"3");
  Type(11037, u"-3");
  EXPECT_EQ(Error(11037), 5);

  // The isotherm plot's limits follow their autoscale checks only.
  Set(11015, true);
  Set(11040, false);
  Set(11015, false);
  EXPECT_FALSE(s.IsWindowEnabled(Item(11040)));
  EXPECT_TRUE(s.IsWindowEnabled(Item(11042)));
  EXPECT_FALSE(type.EditOptionsModal(nullptr));
}

}  // namespace freundlich_faces_test
