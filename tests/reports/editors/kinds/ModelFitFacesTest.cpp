// The Freundlich and Temkin options pages on templates 5270 and 5272, headless: the capacity under its
// check, the unordered x limits of the model plot beside the ordered y limits, the isotherm plot's limits
// following only their autoscale checks, and Temkin's heat of adsorption.
#include <gtest/gtest.h>

#include "common/MainWindowTest.h"
#include "foundation/numbers/TypedNumberDefs.h"
#include "platform/resources/Resources.h"
#include "platform/win/controls/ButtonControl.h"
#include "reports/editors/kinds/EditorFaces.h"
#include "reports/editors/kinds/ModelFitEditors.h"
#include "ui/fields/NumericEditField.h"

using namespace platform::win;

namespace freundlich_faces_test {

// Exercises the Freundlich page made in SetUp, and a Temkin page that its test builds on the same
// window layer. Set and Type act on the controls as a user would, while Error reads the code a
// field gives for its present text. The fixture's helpers reach only the window in editor, so the
// Temkin test has its own.
class FreundlichFacesTest : public testsupport::MainWindowTest {
 protected:
  // The resource folder and the installed faces come before MakeOptionsEditor, which needs the
  // template and the page class. If the cast fails, editor stays kNoWindow and TearDown skips it.
  void SetUp() override {
    MainWindowTest::SetUp();
    platform::resources::LoadFolder(ALDRANE_SOURCE_DIR "/resources");
    InstallReportEditorFaces();
    type.SetDefaults();
    page = dynamic_cast<CFreundlichEditor*>(type.MakeOptionsEditor(main));
    ASSERT_TRUE(page);
    editor = page->GetSafeHwnd();
  }
  // The page goes before the window layer is torn down, and while the type it edits still exists.
  void TearDown() override {
    if (editor != kNoWindow) s.DestroyWindow(editor);
    MainWindowTest::TearDown();
  }
  Hwnd Item(int id) const { return s.GetDlgItem(editor, id); }
  void Set(int id, bool on) {
    if ((s.SendMessage(Item(id), BM_GETCHECK, 0, 0) != 0) != on) s.Click(Item(id));
  }
  // The id must name a field of this page, because the lookup is dereferenced without a check.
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

  // The plot is on and both autoscale checks are off, so that the four limit fields can be typed
  // into.
  Set(11014, true);
  Set(11032, false);
  Set(11033, false);
  // A minimum x of 2 above a maximum of -1 is accepted. The same reversal in y, 3 above -3, gives
  // error 5 on the maximum.
  Type(11034, u"2");
  Type(11035, u"-1");
  EXPECT_EQ(Error(11034), 0);
  EXPECT_EQ(Error(11035), 0);
  Type(11036, u"3");
  Type(11037, u"-3");
  EXPECT_EQ(Error(11037), 5);

  // The isotherm plot's limits follow their autoscale checks only.
  Set(11015, true);
  // Autoscale is cleared while the plot is on, and the plot is then switched off. Its autoscale
  // check becomes disabled, yet the limit field stays enabled because it does not look at the plot
  // check.
  Set(11040, false);
  Set(11015, false);
  EXPECT_FALSE(s.IsWindowEnabled(Item(11040)));
  EXPECT_TRUE(s.IsWindowEnabled(Item(11042)));
  // This kind has no modal dialog, so the call returns false without needing any scripted input.
  EXPECT_FALSE(type.EditOptionsModal(nullptr));
}

TEST_F(FreundlichFacesTest, TemkinHeatIsKeptAtLeastItsMinimumAndPlotOneNeedsItsCheck) {
  CTemkinReportType temkin(nullptr);
  temkin.SetDefaults();
  // Set before the page is made, since making it raises the record's value to the defined minimum.
  temkin.m_heat.SetValue(0.0);
  CHVEditor* other = temkin.MakeOptionsEditor(main);
  ASSERT_TRUE(dynamic_cast<CTemkinEditor*>(other));
  const Hwnd window = other->GetSafeHwnd();
  EXPECT_EQ(temkin.m_heat.GetValue(), DHeatOfAdsorption::Definition().minimum);
  const auto item = [&](int id) { return s.GetDlgItem(window, id); };
  const auto set = [&](int id, bool on) {
    if ((s.SendMessage(item(id), BM_GETCHECK, 0, 0) != 0) != on) s.Click(item(id));
  };
  set(103, false);
  EXPECT_FALSE(s.IsWindowEnabled(item(104)));
  set(103, true);
  EXPECT_TRUE(s.IsWindowEnabled(item(104)));
  set(11014, true);
  set(11032, false);
  set(11033, false);
  set(11014, false);
  // Autoscale is off here, so only the cleared plot check can be disabling the limits, unlike the
  // isotherm plot of the Freundlich page.
  for (int id : {11046, 11032, 11033, 11034, 11035, 11036, 11037}) EXPECT_FALSE(s.IsWindowEnabled(item(id))) << id;
  auto* minX = dynamic_cast<CHVNumericEditField<double>*>(other->FindFieldById(11034));
  ASSERT_TRUE(minX);
  EXPECT_TRUE(minX->IsInRange(-12.0));
  EXPECT_FALSE(minX->IsInRange(7.5));
  // TearDown knows only the window in editor, so this one is destroyed here, before the local type
  // goes out of scope.
  s.DestroyWindow(window);
}

}  // namespace freundlich_faces_test
