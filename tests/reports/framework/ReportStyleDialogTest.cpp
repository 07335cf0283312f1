/*
 * Drives the report style dialog with queued steps, each a callback that acts on the open dialog.
 * Steps are queued before the modal call, which returns once one of them closes the dialog.
 * Changes go straight into the shared style and are announced to listeners; OK also saves the
 * style file, while Escape restores the style. Style, path, font chooser and window system are
 * global, so the fixture sets them up and puts them back around each test.
 */
#include <filesystem>

#include <gtest/gtest.h>

#include "common/FakeLogUI.h"
#include "common/InputScript.h"
#include "common/TempFolder.h"
#include "platform/resources/Resources.h"
#include "platform/win/controls/ButtonControl.h"
#include "platform/win/controls/ComboBoxControl.h"
#include "platform/win/WindowSystem.h"
#include "reports/framework/destinations/ReportStyleDialog.h"
#include "reports/render/style/ReportDefaultsNotify.h"
#include "reports/render/style/ReportStyle.h"
#include "reports/render/viewer/ReportStyleDialogRunner.h"

using namespace platform::win;

namespace {

// Being constructed is enough to be notified; no test registers it anywhere.
struct SCountingListener : CReportDefaultsNotify {
  void OnReportDefaultsChanged() override { ++count; }
  int count = 0;
};

class ReportStyleDialogTest : public ::testing::Test {
 protected:
  // The path must point into the new temporary folder before the reload, or the style would come
  // from the previous path and carry over another test's changes.
  void SetUp() override {
    s.Reset();
    platform::resources::LoadFolder(ALDRANE_SOURCE_DIR "/resources");
    SetReportStylePath(CStr::FromUtf8((folder.Path() / "reportstyle.dta").string()));
    ReloadReportStyle();
    InstallFakeLog(log);
    steps.Install();
  }
  void TearDown() override {
    CReportStyleDialog::SetFontChooser(nullptr);
    SetReportStylePath(u"reportstyle.dta");
    ReloadReportStyle();
    s.Reset();
  }
  Hwnd Ctl(Hwnd dialog, int id) const { return s.GetDlgItem(dialog, id); }
  bool Enabled(Hwnd dialog, int id) const { return s.IsWindowEnabled(Ctl(dialog, id)); }

  WindowSystem& s = System();
  testsupport::TempFolder folder{"reportstyledlg"};
  std::shared_ptr<SFakeLogRecord> log;
  testsupport::InputScript steps;
  SCountingListener listener;
};

// The forward conversion cuts off the fraction, so the way back has to round up. Height 13 at 96
// ppi gives -1248 / 100 = -12 pixels; 12 * 100 / 96 is 12.5, which must become 13.
TEST(ReportFontHeight, PixelHeightsConvertBackToTheStyleHeightAtScreenAndPrinterResolutions) {
  for (int ppi : {96, 600}) {
    for (int32_t height : {2, 8, 13, 14, 16, 25, 72, 200}) {
      // The description's height as the style gives it, then back.
      const int32_t pixels = -(ppi * height) / 100;
      EXPECT_EQ(ReportFontHeightFromPixels(pixels, ppi), height) << ppi << " dpi, " << height;
    }
  }
  EXPECT_EQ(ReportFontStyleName(true, true), CStr(u"Bold Italic"));
  EXPECT_EQ(ReportFontStyleName(false, true), CStr(u"Italic"));
  EXPECT_EQ(ReportFontStyleName(false, false), CStr(u"Regular"));
}

TEST_F(ReportStyleDialogTest, TheLogoSwitchGatesItsFieldsAndEveryChangeIsAnnouncedAtOnce) {
  NRSDefaults::SReportStyleData& style = GetReportStyle();
  ASSERT_EQ(style.header.showLogo, 1);
  steps.Then([&](Hwnd d) {
    for (int id : {1177, 1178, 1179, 1211}) EXPECT_TRUE(Enabled(d, id)) << id;
    // Cleared after the dialog has opened, so that only notifications caused by the click are
    // counted.
    listener.count = 0;
    s.Click(Ctl(d, 1176));
  });
  steps.Then([&](Hwnd d) {
    // The style has already changed although OK has not been pressed.
    EXPECT_EQ(style.header.showLogo, 0);
    EXPECT_GE(listener.count, 1);  // the open reports drop the logo now
    for (int id : {1177, 1178, 1179, 1180, 1211}) EXPECT_FALSE(Enabled(d, id)) << id;
    s.Click(Ctl(d, 1174));
    combobox::ChooseItem(Ctl(d, 1559), 2);  // cross
  });
  steps.Then([&](Hwnd d) { s.Click(Ctl(d, IDOK)); });
  ASSERT_TRUE(RunReportStyleEditor(kNoWindow));
  EXPECT_EQ(style.header.showTitle, 0);
  EXPECT_EQ(style.hatchStyle, 4);
  EXPECT_TRUE(log->boxes.empty());
  // The file holds the changed style.
  ReloadReportStyle();
  EXPECT_EQ(GetReportStyle().header.showLogo, 0);
  EXPECT_EQ(GetReportStyle().hatchStyle, 4);
}

// A position in the list is not the stored value: item 3 stands for 5, item 0 for -1 and, in the
// test above, item 2 for 4. Reordering the list therefore means changing the mapping with it.
TEST_F(ReportStyleDialogTest, TheFillPatternsListInOrderAndSolidStoresMinusOne) {
  GetReportStyle().hatchStyle = 5;
  steps.Then([&](Hwnd d) {
    const Hwnd combo = Ctl(d, 1559);
    ASSERT_EQ(combobox::GetCount(combo), 7);
    const uint32_t order[] = {2881, 2885, 2883, 2884, 2882, 2886, 2887};
    for (int i = 0; i < 7; ++i) EXPECT_EQ(combobox::GetLBText(combo, i), CStr::CStrFromId(order[i]).Text());
    EXPECT_EQ(combobox::GetCurSel(combo), 3);  // diagonal cross
    combobox::ChooseItem(combo, 0);
    s.Click(Ctl(d, IDOK));
  });
  ASSERT_TRUE(RunReportStyleEditor(kNoWindow));
  EXPECT_EQ(GetReportStyle().hatchStyle, -1);
}

TEST_F(ReportStyleDialogTest, FontButtonEightEditsTheLegendFontAndItsPreview) {
  int seenPpi = 0;
  // The chooser receives the current font in pixels for the given resolution. It answers in pixels
  // too, so 20 is converted here and must come back as exactly 20 in the style.
  CReportStyleDialog::SetFontChooser([&](Hwnd, SReportFontChoice& choice, int ppi) {
    seenPpi = ppi;
    EXPECT_EQ(choice.font.height, -(ppi * 13) / 100);
    EXPECT_EQ(choice.styleName, CStr(u"Regular"));
    choice.font.faceName = u"DejaVu Serif";
    choice.font.weight = 700;
    choice.font.italic = true;
    choice.font.height = -(ppi * 20) / 100;
    choice.color = Rgb(10, 20, 30);
    return true;
  });
  CReportStyleDialog dialog(kNoWindow);
  // Declared outside the steps because the first one stores the old handle and the second compares
  // with it.
  FontHandle before;
  steps.Then([&](Hwnd d) {
    before = dialog.GetPreviewFont(7);
    EXPECT_EQ(s.GetFont(Ctl(d, 1157)), before);
    listener.count = 0;
    s.Click(Ctl(d, 1137));
  });
  steps.Then([&](Hwnd d) {
    EXPECT_EQ(listener.count, 1);
    // An edit makes a new preview font, and the preview control must be given the new handle as
    // well. Preview index 7 belongs to style font 9, so the two indexes are not interchangeable.
    EXPECT_NE(dialog.GetPreviewFont(7), before);
    EXPECT_EQ(s.GetFont(Ctl(d, 1157)), dialog.GetPreviewFont(7));
    s.Click(Ctl(d, IDOK));
  });
  ASSERT_TRUE(dialog.RunModal());
  // Shows that the chooser really ran; otherwise its own expectations would have been skipped
  // silently.
  EXPECT_GT(seenPpi, 0);
  const NRSDefaults::SSingleFontData& legend = GetFontData(9);
  EXPECT_EQ(legend.height, 20);
  EXPECT_EQ(legend.faceName, CStr(u"DejaVu Serif"));
  EXPECT_EQ(legend.bold, 1);
  EXPECT_EQ(legend.italic, 1);
  EXPECT_EQ(legend.red, 10);
  EXPECT_EQ(legend.blue, 30);
  EXPECT_EQ(GetFontData(1).faceName, GetFontData(0).faceName);  // no other font changed
}

TEST_F(ReportStyleDialogTest, AFailedSaveShowsItsMessageAndCancelRestoresAndTellsTheListeners) {
  // The folder "missing" does not exist, so the style file cannot be written. The dialog still
  // closes as confirmed and the change stays in memory.
  SetReportStylePath(CStr::FromUtf8((folder.Path() / "missing" / "reportstyle.dta").string()));
  steps.Then([&](Hwnd d) {
    s.Click(Ctl(d, 1111));
    s.Click(Ctl(d, IDOK));
  });
  ASSERT_TRUE(RunReportStyleEditor(kNoWindow));
  ASSERT_EQ(log->boxes.size(), 1u);
  EXPECT_EQ(log->boxes[0].text, CStr::CStrFromId(kStyleSaveFailedStringId));
  EXPECT_EQ(GetReportStyle().gridBytes[0], 0);  // changed in memory

  steps.Then([&](Hwnd d) {
    s.Click(Ctl(d, 1111));
    s.Click(Ctl(d, 1114));
    // Cleared right before Escape, so the count below comes from the restore and not from the two
    // clicks.
    listener.count = 0;
    s.PressKey(VK_ESCAPE);
  });
  EXPECT_FALSE(RunReportStyleEditor(kNoWindow));
  EXPECT_GE(listener.count, 1);
  // Cancel goes back to the style as it was when this dialog opened, including the change that was
  // never saved, and not to the file's contents.
  EXPECT_EQ(GetReportStyle().gridBytes[0], 0);
  EXPECT_EQ(GetReportStyle().majorGridDotted, 1);
}

TEST_F(ReportStyleDialogTest, TheViewerRunsTheInstalledDialog) {
  InstallReportStyleDialog();
  steps.Then([&](Hwnd d) {
    EXPECT_EQ(s.GetDlgCtrlID(Ctl(d, 1559)), 1559);
    s.PressKey(VK_ESCAPE);
  });
  EXPECT_FALSE(RunReportStyleDialog(kNoWindow));
  // RunReportStyleDialog answers false on cancel, so only the used-up step proves that a dialog
  // was opened.
  EXPECT_TRUE(steps.Empty());
}

}  // namespace
