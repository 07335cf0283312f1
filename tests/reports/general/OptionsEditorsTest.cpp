// The options pages of the manufacturer isotherm and validation reports on their templates, headless.
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "common/DefaultObjectFileSubsystem.h"
#include "common/FakeLogUI.h"
#include "common/MainWindowTest.h"
#include "common/TempFolder.h"
#include "platform/resources/Resources.h"
#include "reports/general/ManuIsothermEditor.h"
#include "reports/general/ManuIsothermReport.h"
#include "reports/general/ValidationEditor.h"
#include "reports/general/ValidationReportType.h"
#include "ui/fields/NumericEditField.h"

using namespace platform::win;

namespace {

// Each test lets a report type build its options page under main, keeps the page's window in
// editor, clicks controls by id and then reads the flags back from the report type. Item and
// Enabled look inside editor, so it has to be set before either is used.
class OptionsEditorsTest : public testsupport::MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    platform::resources::LoadFolder(ALDRANE_SOURCE_DIR "/resources");
    InstallFakeLog(record);
  }
  // The page goes before the base class tears down. The shipped resources are loaded again because
  // LoadFolder replaces them outside the fixture, and a test may have switched to a folder of its
  // own.
  void TearDown() override {
    if (editor != kNoWindow) s.DestroyWindow(editor);
    platform::resources::LoadFolder(ALDRANE_SOURCE_DIR "/resources");
    MainWindowTest::TearDown();
  }
  Hwnd Item(int id) const { return s.GetDlgItem(editor, id); }
  bool Enabled(int id) const { return s.IsWindowEnabled(Item(id)); }

  std::shared_ptr<SFakeLogRecord> record;
  // kNoWindow means that no page is left to destroy. TearDown destroys just the page held here, so
  // a test that makes a second page destroys the first itself.
  Hwnd editor = kNoWindow;
};

TEST_F(OptionsEditorsTest, ManufacturerIsothermChecksAndTheScaleFactorFollowingTheScaledTable) {
  CManuIsothermReport type(nullptr);
  CHVEditor* page = type.MakeOptionsEditor(main);
  ASSERT_TRUE(page);
  editor = page->GetSafeHwnd();
  auto* manu = dynamic_cast<CManuIsothermEditor*>(page);
  ASSERT_TRUE(manu);
  // Graph 2 is off by default: its scale factor is disabled until it is checked.
  EXPECT_FALSE(Enabled(CManuIsothermEditor::kScaleFactor));
  s.Click(Item(CManuIsothermEditor::kTable2));
  EXPECT_EQ(type.GetShowFlag(1), 1);
  EXPECT_TRUE(Enabled(CManuIsothermEditor::kScaleFactor));
  // Both limits belong to the range: 10 and 2000 are accepted, 9.99 and 2000.5 are not.
  for (auto [value, inRange] : {std::pair{10.0, true}, {2000.0, true}, {9.99, false}, {2000.5, false}})
    EXPECT_EQ(manu->GetScaleField()->IsInRange(value), inRange) << value;
  // Each check is bound to its own flag.
  s.Click(Item(CManuIsothermEditor::kTable3));
  s.Click(Item(CManuIsothermEditor::kTable1));
  s.Click(Item(CManuIsothermEditor::kOverlay));
  // Every check has had one click by now. The overlay flag lives outside the four show flags and
  // is read on its own.
  EXPECT_EQ(type.GetShowFlags(), (std::array<uint16_t, 4>{1, 1, 0, 0}));
  EXPECT_EQ(type.GetOverlayFlag(), 0);
  // A second click clears the check again, and the scale factor must follow it back to disabled.
  s.Click(Item(CManuIsothermEditor::kTable2));
  EXPECT_FALSE(Enabled(CManuIsothermEditor::kScaleFactor));
}

TEST_F(OptionsEditorsTest, ValidationChecksAreBoundToTheirFlags) {
  CValidationReportType type(nullptr);
  CHVEditor* page = type.MakeOptionsEditor(main);
  ASSERT_TRUE(page);
  editor = page->GetSafeHwnd();
  // The control ids run on without gaps from kFirstCheck in the order of the flags, so check i
  // must change flag i. Comparing with the value before the click keeps the test independent of
  // the defaults.
  for (int i = 0; i < CValidationReportType::kFlagCount; ++i) {
    const uint16_t before = type.GetFlag(i);
    s.Click(Item(CValidationEditor::kFirstCheck + i));
    EXPECT_NE(type.GetFlag(i), before) << i;
  }
}

TEST_F(OptionsEditorsTest, AMissingControlLeavesItsFlagUnboundAndAMissingTemplateMakesNoPage) {
  // Resources whose validation template lacks check 107 and which have no manufacturer template.
  testsupport::TempFolder folder{"optpages-", "/tmp"};
  namespace fs = std::filesystem;
  // The strings are the shipped ones, linked in, so that only the dialogs differ.
  fs::create_directory_symlink(fs::path(ALDRANE_SOURCE_DIR) / "resources" / "strings", folder.Path() / "strings");
  fs::create_directories(folder.Path() / "dialogs");
  // The stream is a temporary that closes at the end of the statement, so the file is complete
  // before LoadFolder reads it.
  std::ofstream(folder.Path() / "dialogs" / "page.xml")
      << R"(<dialogs><dialog id="5356" caption="" rect="0,0,200,60" style="WS_CHILD">)"
      << R"(<control id="106" class="Button" style="BS_AUTOCHECKBOX" rect="5,5,80,10" caption="a"/>)"
      << R"(<control id="108" class="Button" style="BS_AUTOCHECKBOX" rect="5,20,80,10" caption="b"/>)"
      << R"(</dialog></dialogs>)";
  ASSERT_TRUE(platform::resources::LoadFolder(folder.Path().string()));
  CManuIsothermReport manu(nullptr);
  EXPECT_EQ(manu.MakeOptionsEditor(main), nullptr);
  EXPECT_FALSE(manu.CreateOptionsEditor(nullptr));

  CValidationReportType type(nullptr);
  CHVEditor* page = type.MakeOptionsEditor(main);
  ASSERT_TRUE(page);
  editor = page->GetSafeHwnd();
  EXPECT_EQ(Item(107), kNoWindow);
  // Check 108 is the second control of the template. If checks were bound by position instead of
  // by id, its click would land on the wrong flag, which is why flag 7 is compared with its value
  // from before the clicks.
  const uint16_t seven = type.GetFlag(7);
  s.Click(Item(106));
  s.Click(Item(108));
  EXPECT_EQ(type.GetFlag(6), 1);
  EXPECT_EQ(type.GetFlag(8), 1);
  EXPECT_EQ(type.GetFlag(7), seven);
}

// Nothing receives this object from the test: constructing it is enough for the pages to see a
// restricted user, so it must exist before a page is made.
class RestrictedFiles : public CDefaultObjectFileSubsystem {
 public:
  RestrictedFiles() : CDefaultObjectFileSubsystem(nullptr) {}
  bool IsRestrictUser() const override { return true; }
};

TEST_F(OptionsEditorsTest, ARestrictedUserGetsEveryFieldDisabledAndCheck122HasNoField) {
  RestrictedFiles files;
  CValidationReportType validation(nullptr);
  CHVEditor* page = validation.MakeOptionsEditor(main);
  ASSERT_TRUE(page);
  editor = page->GetSafeHwnd();
  for (int i = 0; i < CValidationReportType::kFlagCount; ++i) EXPECT_FALSE(Enabled(CValidationEditor::kFirstCheck + i));
  // The record holds 22 flags: a 23rd control would bind nothing.
  EXPECT_EQ(page->FindFieldById(CValidationEditor::kFirstCheck + 22), nullptr);
  // The first page is destroyed here because editor is about to hold the second one.
  s.DestroyWindow(editor);
  CManuIsothermReport manu(nullptr);
  page = manu.MakeOptionsEditor(main);
  ASSERT_TRUE(page);
  editor = page->GetSafeHwnd();
  for (int id : {CManuIsothermEditor::kTable1, CManuIsothermEditor::kTable2, CManuIsothermEditor::kOverlay})
    EXPECT_FALSE(Enabled(id)) << id;
}

}  // namespace
