// The alpha-s option faces on template 5276, headless: the plot limits under both enable rules, and the
// import of a reference file that changes everything only once a point is read.
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "common/MainWindowTest.h"
#include "common/TempFolder.h"
#include "platform/resources/Resources.h"
#include "platform/win/controls/ButtonControl.h"
#include "reports/editors/kinds/AlphaSEditors.h"
#include "reports/editors/kinds/EditorFaces.h"

using namespace platform::win;

namespace alphas_faces_test {

class AlphaSFacesTest : public testsupport::MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    platform::resources::LoadFolder(ALDRANE_SOURCE_DIR "/resources");
    InstallReportEditorFaces();
    type.SetDefaults();
    page = dynamic_cast<CAlphaSEditor*>(type.MakeOptionsEditor(main));
    ASSERT_TRUE(page);
    editor = page->GetSafeHwnd();
  }
  void TearDown() override {
    if (editor != kNoWindow) s.DestroyWindow(editor);
    MainWindowTest::TearDown();
  }
  Hwnd Item(int id) const { return s.GetDlgItem(editor, id); }
  bool Checked(int id) const { return s.SendMessage(Item(id), BM_GETCHECK, 0, 0) != 0; }
  void Set(int id, bool on) {
    if (Checked(id) != on) s.Click(Item(id));
  }
  std::filesystem::path Write(const char* name, const std::string& text) {
    const std::filesystem::path file = folder.Path() / name;
    std::ofstream(file, std::ios::binary) << text;
    return file;
  }

  CAlphaSReportType type{nullptr};
  CAlphaSEditor* page = nullptr;
  Hwnd editor = kNoWindow;
  testsupport::TempFolder folder{"alphas-", "/tmp"};
};

TEST_F(AlphaSFacesTest, PlotLimitsNeedThePlotShownAndTheirAxisNotAutoscaled) {
  Set(11014, true);
  Set(11032, false);
  EXPECT_TRUE(s.IsWindowEnabled(Item(11034)));
  Set(11014, false);
  EXPECT_FALSE(s.IsWindowEnabled(Item(11034)));
  EXPECT_FALSE(s.IsWindowEnabled(Item(11032)));
  Set(11014, true);
  Set(11032, true);
  EXPECT_FALSE(s.IsWindowEnabled(Item(11034)));
}

TEST_F(AlphaSFacesTest, AnImportReplacesTheReferenceOnlyOnceAPointIsRead) {
  type.GetReferencePoints() = {{0.3, 0.6}};
  type.SetReferenceArea(4.0);
  type.SetReferenceName(u"old");
  page->SetModified(false);
  struct Case {
    const char* file;
    std::string text;
    bool changes;
  };
  for (const Case& c :
       {Case{"blank.ALS", "Area=20\r\n\r\n0.2\t0.8\r\n", false}, {"words.ALS", "Area=x\nno point\n", false}}) {
    EXPECT_FALSE(SAlphaSFaceKind::ImportReference(*page, type, CFileSpec(Write(c.file, c.text).u16string())));
    EXPECT_EQ(type.GetReferencePoints(), (std::vector<CHVPoint>{{0.3, 0.6}})) << c.file;
    EXPECT_EQ(type.GetReferenceAreaValue(), 4.0);
    EXPECT_EQ(type.GetReferenceName(), CStr(u"old"));
    EXPECT_FALSE(page->IsModified());
  }
  EXPECT_FALSE(SAlphaSFaceKind::ImportReference(*page, type, CFileSpec((folder.Path() / "none.ALS").u16string())));
  EXPECT_EQ(type.GetReferenceName(), CStr(u"old"));

  const std::filesystem::path good = Write("good.ALS", "Area=12.5\r\n0.1\t0.5\r\n0.4\t1\r\n");
  ASSERT_TRUE(SAlphaSFaceKind::ImportReference(*page, type, CFileSpec(good.u16string())));
  EXPECT_EQ(type.GetReferencePoints(), (std::vector<CHVPoint>{{0.1, 0.5}, {0.4, 1.0}}));
  EXPECT_EQ(type.GetReferenceAreaValue(), 12.5);
  EXPECT_EQ(type.GetReferenceName(), CStr(good.u16string()));
  EXPECT_EQ(s.GetWindowText(Item(SAlphaSFaceKind::kReferenceName)), good.u16string());
  EXPECT_TRUE(page->IsModified());

  const std::filesystem::path out = folder.Path() / "out.ALS";
  ASSERT_TRUE(SAlphaSFaceKind::ExportReference(type, CFileSpec(out.u16string())));
  std::ifstream in(out, std::ios::binary);
  EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()),
            "Area=12.5\r\n0.1\t0.5\r\n0.4\t1\r\n");
}

}  // namespace alphas_faces_test
