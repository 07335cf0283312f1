// The isotherm options page and dialog on template 5159, headless: the plot checks' rule over the branch
// and overlay checks, the one overlay check over five plot records, the entered-area field, the
// dialog's Cancel, and the "RestrictUser" option.
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "common/InputScript.h"
#include "platform/win/controls/ButtonControl.h"
#include "reports/editors/kinds/IsothermEditors.h"
#include "reports/editors/kinds/ReportFacesFixture.h"
#include "ui/fields/NumericEditField.h"

using namespace platform::win;
namespace F = NIsothermFaces;

namespace isotherm_faces_test {

using T = CIsothermReportType;

class IsothermFacesTest : public report_faces_test::TReportFacesTest<T, IsothermEditor> {
 protected:
  void SetUp() override {
    TReportFacesTest::SetUp();
    for (int plot = 1; plot <= T::kPlotCount; ++plot) type.SetPart(plot, false);
  }
  IsothermEditor* Open() {
    IsothermEditor* page = Page();
    if (page) editor = page->GetSafeHwnd();
    return page;
  }
  Hwnd Item(int id) const { return s.GetDlgItem(editor, id); }
  bool Checked(int id) const { return s.SendMessage(Item(id), BM_GETCHECK, 0, 0) != 0; }
  void Set(int id, bool on) {
    if (Checked(id) != on) s.Click(Item(id));
  }
  std::string RecordBytes() {
    std::ostringstream out;
    EXPECT_TRUE(type.Write(out));
    return out.str();
  }
  Hwnd editor = kNoWindow;
};

TEST_F(IsothermFacesTest, AnyPlotEnablesTheBranchAndOverlayChecks) {
  IsothermEditor* page = Open();
  ASSERT_TRUE(page);
  const int dependents[] = {F::kAdsorption, F::kDesorption, F::kSharedOverlay};
  for (int id : dependents) EXPECT_FALSE(s.IsWindowEnabled(Item(id))) << "no plot: " << id;
  for (int i = 0; i < T::kPlotCount; ++i) {
    const int plot = F::kPlotChecks[i];
    Set(plot, true);
    EXPECT_TRUE(type.IsPartOn(i + 1)) << plot;
    for (int id : dependents) EXPECT_TRUE(s.IsWindowEnabled(Item(id))) << plot << " shown: " << id;
    // A second plot cleared while this one stays keeps them enabled.
    const int other = F::kPlotChecks[(i + 1) % T::kPlotCount];
    Set(other, true);
    Set(other, false);
    for (int id : dependents) EXPECT_TRUE(s.IsWindowEnabled(Item(id))) << other << " cleared: " << id;
    Set(plot, false);
    for (int id : dependents) EXPECT_FALSE(s.IsWindowEnabled(Item(id))) << plot << " cleared: " << id;
  }
  // Checks of the template that make no field here: no report pressures button, no plot-option buttons.
  for (int id : {kReportPressuresButton, 11300, 11301, 11302, 11303, 11304})
    EXPECT_FALSE(page->FindFieldById(id)) << id;
}

TEST_F(IsothermFacesTest, TheOverlayCheckGovernsAllFivePlotRecords) {
  type.SetPart(2, true);
  type.GetPlotOptions(3).SetFlag(4, 1);  // out of step before the click
  ASSERT_TRUE(Open());
  Set(F::kSharedOverlay, true);
  for (int plot = 1; plot <= T::kPlotCount; ++plot) EXPECT_EQ(type.GetPlotOptions(plot).GetFlag(4), 1) << plot;
  Set(F::kSharedOverlay, false);
  for (int plot = 1; plot <= T::kPlotCount; ++plot) EXPECT_EQ(type.GetPlotOptions(plot).GetFlag(4), 0) << plot;
}

TEST_F(IsothermFacesTest, TheAreaFollowsTheEnteredPresentationAndAStrayBasisReadsAsMeasured) {
  type.SetQuantityBasis(5);
  IsothermEditor* page = Open();
  ASSERT_TRUE(page);
  EXPECT_EQ(type.GetQuantityBasis(), T::kAsMeasured);
  EXPECT_TRUE(Checked(F::kBasisFirst));
  EXPECT_FALSE(s.IsWindowEnabled(Item(F::kSurfaceArea)));
  s.Click(Item(F::kBasisEntered));
  EXPECT_EQ(type.GetQuantityBasis(), T::kPerEnteredArea);
  ASSERT_TRUE(s.IsWindowEnabled(Item(F::kSurfaceArea)));
  s.SetFocus(Item(F::kSurfaceArea));
  s.SetWindowText(Item(F::kSurfaceArea), u"250.5");
  ASSERT_TRUE(page->CommitAll());
  EXPECT_DOUBLE_EQ(type.GetSurfaceArea().GetValue(), 250.5);
  s.Click(Item(F::kBasisFirst + 1));
  EXPECT_FALSE(s.IsWindowEnabled(Item(F::kSurfaceArea)));
  // The three table columns bind to the type's extra columns in order.
  for (int column = 0; column < 3; ++column) {
    Set(F::kTableColumnChecks[column], true);
    EXPECT_EQ(type.GetTableColumn(column), 1) << column;
  }
}

TEST_F(IsothermFacesTest, CancelOfTheDialogLeavesTheRecordByteIdenticalAndOKKeepsTheChange) {
  const std::string before = RecordBytes();
  testsupport::InputScript steps;
  steps.Then([this](Hwnd dialog) {
    s.Click(s.GetDlgItem(dialog, F::kTabular));
    s.Click(s.GetDlgItem(dialog, 11310));
    s.Click(s.GetDlgItem(dialog, F::kSharedOverlay));
    s.Click(s.GetDlgItem(dialog, F::kBasisEntered));
    s.SendMessage(dialog, WM_COMMAND, IDCANCEL, 0);
  });
  steps.Install();
  EXPECT_FALSE(type.EditOptionsModal(nullptr));
  EXPECT_EQ(RecordBytes(), before);

  steps.Then([this](Hwnd dialog) {
    s.Click(s.GetDlgItem(dialog, 11313));
    s.SendMessage(dialog, WM_COMMAND, IDOK, 0);
  });
  steps.Install();
  EXPECT_TRUE(type.EditOptionsModal(nullptr));
  EXPECT_TRUE(type.IsPartOn(T::kWeightPercentPlot));
}

TEST_F(IsothermFacesTest, ARestrictedUserGetsEveryFieldDisabled) {
  report_faces_test::RestrictedFileSubsystem files;
  type.SetPart(1, true);
  IsothermEditor* page = Open();
  ASSERT_TRUE(page);
  for (int id : {11016, 11014, 11310, 11311, 11312, 11313, 11200, 11201, 11202, 11203, 11204, 11205, 11330, 11325}) {
    ASSERT_TRUE(page->FindFieldById(id)) << id;
    EXPECT_FALSE(s.IsWindowEnabled(Item(id))) << id;
  }
}

}  // namespace isotherm_faces_test
