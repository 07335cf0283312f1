// The Dubinin option faces, headless on the resource module's templates: one analysis always on, the part
// list and enable rules following the analyses, the curve flags of the distribution plot, and the
// transform axis through which a dragged range becomes a pressure range.
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/MainWindowTest.h"
#include "platform/resources/Resources.h"
#include "platform/win/controls/ButtonControl.h"
#include "reports/editors/kinds/dubinin/DubininEditors.h"
#include "reports/editors/kinds/dubinin/DubininPlotEditors.h"
#include "reports/editors/kinds/EditorFaces.h"
#include "ui/lists/CheckListBoxField.h"

using namespace platform::win;

namespace dubinin_faces_test {

using D = CDubininReportType;

// Builds an option page over the report type held by the fixture, sends it clicks and typed text
// through the headless window system, and compares the type's flags with the state of the
// controls. Page() records the window handle of each page it makes, so that TearDown can close
// whatever a test left open while the type the page edits still exists. The axis test needs no
// window: it calls the conversion functions directly, with a type of its own.
class DubininFacesTest : public testsupport::MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    platform::resources::LoadFolder(ALDRANE_SOURCE_DIR "/resources");
    InstallReportEditorFaces();
    type.SetDefaults();
  }
  void TearDown() override {
    // Handles stay listed after a test has destroyed the window itself, hence the IsWindow check.
    // The pages go before the base class is torn down.
    for (Hwnd h : windows)
      if (s.IsWindow(h)) s.DestroyWindow(h);
    MainWindowTest::TearDown();
  }
  DubininEditor* Page() {
    auto* page = dynamic_cast<DubininEditor*>(type.MakeOptionsEditor(main));
    if (page) windows.push_back(page->GetSafeHwnd());
    return page;
  }
  Hwnd Item(CHVEditor& page, int id) const { return s.GetDlgItem(page.GetSafeHwnd(), id); }

  D type{nullptr};
  std::vector<Hwnd> windows;
};

TEST_F(DubininFacesTest, OneAnalysisStaysOnAndThePartsFollowTheAstakhovAnalysis) {
  struct Case {
    uint16_t astakhov, radushkevich;
    int click;
    uint16_t wantAstakhov, wantRadushkevich;
  };
  // From 0/1, switching Radushkevich off would leave no analysis, so Astakhov comes on: 1/0. From
  // 1/1 the click merely removes one, and from 0/1 a click on Astakhov adds it.
  for (const Case& c : {Case{0, 1, NDubininFaces::kRadushkevich, 1, 0}, Case{1, 0, NDubininFaces::kAstakhov, 0, 1},
                        Case{1, 1, NDubininFaces::kAstakhov, 0, 1}, Case{0, 1, NDubininFaces::kAstakhov, 1, 1}}) {
    SCOPED_TRACE(testing::Message() << c.astakhov << c.radushkevich << " click " << c.click);
    type.m_methodFlags = {c.astakhov, c.radushkevich, 1};
    type.m_partFlags = {1, 0, 1, 0};
    DubininEditor* page = Page();
    ASSERT_TRUE(page);
    s.Click(Item(*page, c.click));
    EXPECT_EQ(type.m_methodFlags[D::kAstakhov], c.wantAstakhov);
    EXPECT_EQ(type.m_methodFlags[D::kRadushkevich], c.wantRadushkevich);
    EXPECT_EQ(button::GetCheck(Item(*page, NDubininFaces::kAstakhov)), c.wantAstakhov);
    CHVCheckListBoxField& parts = *page->GetReportPartList();
    // Without the Astakhov analysis the list has two rows, so row 2 is examined only where it
    // exists.
    EXPECT_EQ(parts.GetItemCount(), c.wantAstakhov ? 3 : 2);
    if (c.wantAstakhov) {
      EXPECT_TRUE(parts.IsChecked(2));  // the distribution plot's flag
    }
    EXPECT_EQ(s.IsWindowEnabled(Item(*page, NDubininFaces::kFitExponent)), c.wantAstakhov != 0);
    // The next case needs a page built from its own flags.
    s.DestroyWindow(page->GetSafeHwnd());
  }
}

TEST_F(DubininFacesTest, TheEnteredExponentIsEditableOnlyWhileItIsNotFitted) {
  DubininEditor* page = Page();
  ASSERT_TRUE(page);
  // By default the exponent is fitted, so its entry starts disabled.
  EXPECT_FALSE(s.IsWindowEnabled(Item(*page, NDubininFaces::kExponent)));
  s.Click(Item(*page, NDubininFaces::kFitExponent));
  EXPECT_EQ(type.m_methodFlags[D::kFitExponent], 0);
  EXPECT_TRUE(s.IsWindowEnabled(Item(*page, NDubininFaces::kExponent)));
  s.SetFocus(Item(*page, NDubininFaces::kExponent));
  s.SetWindowText(Item(*page, NDubininFaces::kExponent), u"2.37");
  // The value is stored while the focus is still in the field.
  EXPECT_DOUBLE_EQ(type.m_fixedExponent, 2.37);
  // A checked part sets its own flag only.
  page->GetReportPartList()->SetCheckNotify(1, true);
  EXPECT_EQ(type.m_partFlags[1], 1);
  EXPECT_EQ(type.m_partFlags[0], 1);
  EXPECT_TRUE(page->IsModified());
}

TEST_F(DubininFacesTest, TheDistributionPlotKeepsOneCurve) {
  type.m_distributionPlot.SetDefaults();
  *type.m_distributionPlot.FlagData(1) = 0;
  auto* page = new DubininPlotEditor(type.m_distributionPlot, main, CFileSpec());
  windows.push_back(page->GetSafeHwnd());
  // Curve 0 is the last one shown, so switching it off turns curve 1 on in its place.
  s.Click(Item(*page, 11030));
  EXPECT_EQ(*type.m_distributionPlot.FlagData(0), 0);
  EXPECT_EQ(*type.m_distributionPlot.FlagData(1), 1);
  EXPECT_EQ(button::GetCheck(Item(*page, 11031)), 1);
  EXPECT_EQ(page->GetTitle(), CStr::CStrFromId(5645));
}

TEST(DubininAxisTest, TheAxisAndItsInverseAgreeAndADragBelowTheStartStoresNoNaN) {
  for (double a : {2.0, 2.37}) {
    for (double p : {1e-8, 1e-6, 1e-4, 0.003, 0.05, 0.3, 0.9}) {
      const double x = DubininAxisX(p, a);
      // The tolerances are relative: at p = 1e-8 a fixed 1e-12 would let an error of one part in
      // ten thousand pass.
      EXPECT_NEAR(x, std::pow(std::log10(1.0 / p), a), 1e-12 * x) << a << " " << p;
      EXPECT_NEAR(DubininAxisP(x, a), p, 1e-12 * p) << a << " " << p;
    }
    EXPECT_DOUBLE_EQ(DubininAxisX(0.0, a), std::pow(9.0, a));  // pressures below 1e-9 count as 1e-9
  }
  D type(nullptr);
  type.SetDefaults();
  // x falls as the pressure rises, so the low end of the drag sets the maximum. A root of -3 would
  // be NaN; x counts as 0 instead, and 10^0 = 1.
  ApplyDubininDraggedRange(type, NDubininFaces::kRadushkevichMethod, -3.0, 4.0, 2.0);
  EXPECT_DOUBLE_EQ(type.m_radushkevichMin, 0.01);  // x = 4: 10^-2
  EXPECT_DOUBLE_EQ(type.m_radushkevichMax, 1.0);   // below the axis start: its start, p = 1
  // The roots of 1 and 16 are 1 and 4, giving p = 10^-1 and 10^-4. The range read back below must
  // return the same x values.
  ApplyDubininDraggedRange(type, NDubininFaces::kAstakhovMethod, 1.0, 16.0, 2.0);
  EXPECT_DOUBLE_EQ(type.m_astakhovMin, 1e-4);
  EXPECT_DOUBLE_EQ(type.m_astakhovMax, 0.1);
  const auto [low, high] = DubininMethodAxisRange(type, NDubininFaces::kAstakhovMethod, 2.0);
  EXPECT_NEAR(low, 1.0, 1e-12);
  EXPECT_NEAR(high, 16.0, 1e-12);
}

}  // namespace dubinin_faces_test
