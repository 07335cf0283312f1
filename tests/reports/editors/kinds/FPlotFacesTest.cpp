// The f-plot options page on template 5277, headless: the plot limits under both enable rules, and a
// reference file that cannot be read as a sample keeping the reference as it was.
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "common/MainWindowTest.h"
#include "common/TempFolder.h"
#include "platform/resources/Resources.h"
#include "platform/win/controls/ButtonControl.h"
#include "reports/editors/kinds/EditorFaces.h"
#include "reports/editors/kinds/FPlotEditors.h"

using namespace platform::win;

namespace fplot_faces_test {

// Works the f-plot options page through its check boxes and hands it reference files. SetUp makes
// the page from type in the main window, with resources and faces loaded beforehand, and TearDown
// destroys it before the base class cleans up. The tests then read the enabled state of the page's
// controls, or the reference that type holds.
class FPlotFacesTest : public testsupport::MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    platform::resources::LoadFolder(ALDRANE_SOURCE_DIR "/resources");
    InstallReportEditorFaces();
    type.SetDefaults();
    page = dynamic_cast<CFPlotEditor*>(type.MakeOptionsEditor(main));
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

  CFPlotReportType type{nullptr};
  CFPlotEditor* page = nullptr;
  Hwnd editor = kNoWindow;
};

TEST_F(FPlotFacesTest, PlotUncheckedDisablesItsChecksAndLimits) {
  Set(11014, true);
  // Both checks are cleared first, so that 11014 alone decides in the two loops below.
  Set(11032, false);
  Set(11033, false);
  for (int id : {11046, 11032, 11033, 11034, 11035, 11036, 11037}) EXPECT_TRUE(s.IsWindowEnabled(Item(id))) << id;
  Set(11014, false);
  for (int id : {11046, 11032, 11033, 11034, 11035, 11036, 11037}) EXPECT_FALSE(s.IsWindowEnabled(Item(id))) << id;
  // The f-plot type has no modal dialog.
  EXPECT_FALSE(type.EditOptionsModal(nullptr));
}

TEST_F(FPlotFacesTest, AnUnreadableReferenceKeepsTheReference) {
  testsupport::TempFolder folder{"fplot-", "/tmp"};
  const std::filesystem::path bad = folder.Path() / "bad.SMP";
  std::ofstream(bad, std::ios::binary) << "not a sample";
  type.GetReferencePoints() = {{0.2, 5.0}, {0.4, 7.0}};
  type.SetReferenceFile(CFileSpec(u"/old/ref.SMP"));
  page->SetModified(false);
  // The two files fail differently: one exists but holds no sample, the other is missing. Points,
  // file path and modified flag are all compared, so a reference taken over in part would show.
  // Both passes start from the same reference, because the first must leave it untouched.
  for (const std::filesystem::path& file : {bad, folder.Path() / "missing.SMP"}) {
    EXPECT_FALSE(SFPlotFaceKind::TakeReferenceFile(*page, type, CFileSpec(file.u16string())));
    EXPECT_EQ(type.GetReferencePoints(), (std::vector<CHVPoint>{{0.2, 5.0}, {0.4, 7.0}}));
    EXPECT_EQ(type.GetReferenceFile().GetFullPath(), CStr(u"/old/ref.SMP"));
    EXPECT_FALSE(page->IsModified());
  }
}

}  // namespace fplot_faces_test
