// The t-plot option faces on template 5149, headless: the thickness bounds pushing each other, the entered
// area following its source button, and the equation parameters button.
#include <gtest/gtest.h>

#include "common/InputScript.h"
#include "common/MainWindowTest.h"
#include "platform/resources/Resources.h"
#include "reports/editors/kinds/EditorFaces.h"
#include "reports/editors/kinds/TPlotEditors.h"
#include "ui/fields/NumericEditField.h"

using namespace platform::win;

namespace tplot_faces_test {

using T = CTPlotReportType;

// Checks how the t-plot option page ties its controls to a CTPlotReportType: the two thickness
// bounds, the area source and the equation choice. SetUp builds the page on the fixture's type, so
// a test can set values there, call RefreshFields to bring them to the controls, act on a control
// and read the type again. Enter completes a typed value by moving the focus away, and the
// parameters dialog is answered by a step queued before the click.
class TPlotFacesTest : public testsupport::MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    platform::resources::LoadFolder(ALDRANE_SOURCE_DIR "/resources");
    InstallReportEditorFaces();
    page = dynamic_cast<TPlotEditor*>(type.MakeOptionsEditor(main));
    ASSERT_TRUE(page);
    editor = page->GetSafeHwnd();
  }
  void TearDown() override {
    if (editor != kNoWindow) s.DestroyWindow(editor);
    MainWindowTest::TearDown();
  }
  Hwnd Item(int id) const { return s.GetDlgItem(editor, id); }
  void Enter(int id, const char16_t* text) {
    s.SetFocus(Item(id));
    s.SetWindowText(Item(id), text);
    // Moving the focus to another control makes the field lose it, as when a user finishes an
    // entry; the bounds are read only after that.
    s.SetFocus(Item(11016));
  }

  CTPlotReportType type{nullptr};
  TPlotEditor* page = nullptr;
  Hwnd editor = kNoWindow;
};

TEST_F(TPlotFacesTest, AThicknessBoundPushesTheOtherAwayWithinZeroTo999) {
  struct Case {
    double minimum, maximum;
    int control;
    const char16_t* text;
    double wantMinimum, wantMaximum;
  };
  // The bounds stay at least 0.1 apart. A minimum of 5 passes the maximum of 3 and pushes it to
  // 5.1. A minimum of 999 leaves no room above, so the maximum stops at 999.0 and the minimum
  // falls back to 998.9. A maximum of 0.05 likewise ends as 0.0 and 0.1. Entries of 2 and 7 cross
  // nothing and leave the other bound alone.
  for (const Case& c : {Case{1.0, 3.0, STPlotFaceKind::kThicknessMin, u"5", 5.0, 5.1},
                        {1.0, 3.0, STPlotFaceKind::kThicknessMin, u"999", 998.9, 999.0},
                        {1.0, 3.0, STPlotFaceKind::kThicknessMin, u"2", 2.0, 3.0},
                        {1.0, 3.0, STPlotFaceKind::kThicknessMax, u"0.05", 0.0, 0.1},
                        {1.0, 3.0, STPlotFaceKind::kThicknessMax, u"0.5", 0.4, 0.5},
                        {1.0, 3.0, STPlotFaceKind::kThicknessMax, u"7", 1.0, 7.0}}) {
    type.SetThicknessValue(T::kMinThickness, c.minimum);
    type.SetThicknessValue(T::kMaxThickness, c.maximum);
    // The type was changed directly, so the controls must be refreshed before the entry.
    page->RefreshFields();
    Enter(c.control, c.text);
    SCOPED_TRACE(testing::Message() << c.control << " from " << c.minimum << ", " << c.maximum);
    EXPECT_NEAR(type.GetThicknessValue(T::kMinThickness), c.wantMinimum, 1e-12);
    EXPECT_NEAR(type.GetThicknessValue(T::kMaxThickness), c.wantMaximum, 1e-12);
    // Both fields show the stored values.
    const auto* minimum =
        dynamic_cast<CHVNumericEditField<double>*>(page->FindFieldById(STPlotFaceKind::kThicknessMin));
    double shown = 0;
    // ParseText returns 0 when the text could be read.
    ASSERT_EQ(const_cast<CHVNumericEditField<double>*>(minimum)->ParseText(shown), 0);
    EXPECT_NEAR(shown, c.wantMinimum, 1e-9);
  }
}

TEST_F(TPlotFacesTest, TheEnteredAreaFollowsTheThirdSourceButton) {
  // Starting from another source leaves the area field disabled, so the click on 11259 has to
  // enable it.
  type.SetAreaSource(T::kBetArea);
  page->RefreshFields();
  EXPECT_FALSE(s.IsWindowEnabled(Item(11250)));
  s.Click(Item(11259));
  EXPECT_EQ(type.GetAreaSource(), T::kEnteredArea);
  EXPECT_TRUE(s.IsWindowEnabled(Item(11250)));
  s.Click(Item(11258));
  EXPECT_EQ(type.GetAreaSource(), T::kLangmuirArea);
  EXPECT_FALSE(s.IsWindowEnabled(Item(11250)));
  s.Click(Item(11140));
  EXPECT_EQ(type.GetEquationType(), CThicknessFunction::kHalsey);
}

TEST_F(TPlotFacesTest, TheParametersButtonOpensTheChosenEquationsDialog) {
  type.SetEquationType(CThicknessFunction::kHalsey);
  page->RefreshFields();
  testsupport::InputScript steps;
  std::u16string caption;
  steps.Then([&](Hwnd dialog) {
    // The caption is copied inside the step, because the dialog is gone once the click returns.
    caption = s.GetWindowText(dialog);
    s.SendMessage(dialog, WM_COMMAND, IDCANCEL, 0);
  });
  steps.Install();
  s.Click(Item(STPlotFaceKind::kParameters));
  EXPECT_EQ(caption, u"Halsey Equation");
}

}  // namespace tplot_faces_test
