// The isotherm options page and dialog on template 5159, headless: the plot checks' rule over the branch
// and overlay checks and the plot-option buttons, the plot-option pages and dialogs of template 5160, the
// one overlay check over five plot records, the entered-area field, the dialog's Cancel, and the
// "RestrictUser" option.
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "common/InputScript.h"
#include "foundation/numbers/UnitSelection.h"
#include "platform/win/controls/ButtonControl.h"
#include "reports/editors/common/PlotOptionDialogs.h"
#include "reports/editors/kinds/IsothermEditors.h"
#include "reports/editors/kinds/ReportFacesFixture.h"
#include "reports/framework/options/PlotData.h"
#include "ui/fields/NumericEditField.h"

using namespace platform::win;
namespace F = NIsothermFaces;

namespace isotherm_faces_test {

using T = CIsothermReportType;

// Drives the isotherm options page and dialog by clicks and typed text, then checks both the
// control states and the record in type that they edit. Open makes the page and stores its window
// in editor, which Item, Checked and Set read, so a page test calls Open first. Dialog tests leave
// editor unset and queue steps in an InputScript that act on the dialog while EditOptionsModal
// runs. Each test begins with the plots off, and one that needs a plot on at opening sets that
// part before the page is made.
class IsothermFacesTest : public report_faces_test::TReportFacesTest<T, IsothermEditor> {
 protected:
  // The base sets the type's defaults, so the plots are cleared after it; the other way round the
  // defaults could turn them on again. Parts count from 1, hence the inclusive end.
  void SetUp() override {
    TReportFacesTest::SetUp();
    for (int plot = 1; plot <= T::kPlotCount; ++plot) type.SetPart(plot, false);
  }
  // Page already lists the window for TearDown to destroy, so only the handle is kept here. If the
  // type makes another editor class the result is null and editor is left as it was.
  IsothermEditor* Open() {
    IsothermEditor* page = Page();
    if (page) editor = page->GetSafeHwnd();
    return page;
  }
  Hwnd Item(int id) const { return s.GetDlgItem(editor, id); }
  bool Checked(int id) const { return s.SendMessage(Item(id), BM_GETCHECK, 0, 0) != 0; }
  // Goes through a real click so that the page's own handlers run. When the box already has the
  // wanted state nothing is clicked, and no handler is exercised.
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
    // The check ids count from 0 and the parts from 1: i = 0 must switch part 1.
    Set(plot, true);
    EXPECT_TRUE(type.IsPartOn(i + 1)) << plot;
    for (int id : dependents) EXPECT_TRUE(s.IsWindowEnabled(Item(id))) << plot << " shown: " << id;
    // A second plot cleared while this one stays keeps them enabled.
    const int other = F::kPlotChecks[(i + 1) % T::kPlotCount];
    // The partner index wraps, so with five plots i = 4 pairs with 0. Clearing the partner makes
    // the page apply its rule again, and a rule that looked only at the box just clicked would
    // disable the dependents here.
    Set(other, true);
    Set(other, false);
    for (int id : dependents) EXPECT_TRUE(s.IsWindowEnabled(Item(id))) << other << " cleared: " << id;
    // Leaves no plot on, which the next round relies on as its starting state.
    Set(plot, false);
    for (int id : dependents) EXPECT_FALSE(s.IsWindowEnabled(Item(id))) << plot << " cleared: " << id;
  }
  EXPECT_FALSE(page->FindFieldById(kReportPressuresButton));
}

TEST_F(IsothermFacesTest, EachPlotButtonFollowsItsPlotAndOpensThatPlotsOptionsOnce) {
  ASSERT_TRUE(Open());
  for (int i = 0; i < T::kPlotCount; ++i) {
    EXPECT_FALSE(s.IsWindowEnabled(Item(F::kPlotButtons[i]))) << i;
    Set(F::kPlotChecks[i], true);
    // Checks every button against the one plot that is on, so a button tied to a neighbour's check
    // is caught as well as one that stays disabled.
    for (int k = 0; k < T::kPlotCount; ++k)
      EXPECT_EQ(s.IsWindowEnabled(Item(F::kPlotButtons[k])), k == i) << "plot " << i << " button " << k;
    Set(F::kPlotChecks[i], false);
  }
  // The log plot's button opens a page beside the option page, bound to the second plot record.
  Set(F::kPlotChecks[1], true);
  const Hwnd parent = s.GetParent(editor);
  // Finds plot-option pages among the siblings of the option page by their auto-x control. Running
  // it before and after the second press compares handles, so a replaced page fails as well as an
  // extra one.
  const auto pagesOf = [&] {
    std::vector<Hwnd> pages;
    for (Hwnd child = s.GetWindow(parent, GW_CHILD); child != kNoWindow; child = s.GetWindow(child, GW_HWNDNEXT))
      if (child != editor && s.GetDlgItem(child, NPlotOptionFaces::kAutoX) != kNoWindow) pages.push_back(child);
    return pages;
  };
  s.Click(Item(F::kPlotButtons[1]));
  const std::vector<Hwnd> opened = pagesOf();
  ASSERT_EQ(opened.size(), 1u);
  // This page was opened by the button and not by Page, so it has to be listed here to be
  // destroyed in TearDown.
  windows.push_back(opened[0]);
  s.Click(s.GetDlgItem(opened[0], NPlotOptionFaces::kAutoX));
  // Auto scaling starts at 1, so one click takes record 2 to 0. Record 1 still at 1 shows that the
  // page is not bound to the first record.
  EXPECT_EQ(type.GetPlotOptions(2).GetFlag(kPlotAutoX), 0);
  EXPECT_EQ(type.GetPlotOptions(1).GetFlag(kPlotAutoX), 1);
  s.Click(Item(F::kPlotButtons[1]));  // a second press shows the page already open
  EXPECT_EQ(pagesOf(), opened);
}

TEST_F(IsothermFacesTest, ThePlotButtonOfTheDialogRunsThePlotDialogOverItsRecord) {
  // Must come before the dialog is made: button index 4 belongs to part 5 and is enabled only
  // while that plot is on.
  type.SetPart(T::kWeightPercentPlot, true);
  testsupport::InputScript steps;
  Hwnd outer = kNoWindow;
  // The steps run in the order queued. This click opens the plot dialog, which takes the second
  // step; the third then presses OK on the outer dialog.
  steps.Then([&](Hwnd dialog) {
    outer = dialog;
    ASSERT_TRUE(s.IsWindowEnabled(s.GetDlgItem(dialog, F::kPlotButtons[4])));
    s.Click(s.GetDlgItem(dialog, F::kPlotButtons[4]));
  });
  steps.Then([&](Hwnd dialog) {
    EXPECT_NE(dialog, outer);
    // Auto scaling is cleared first because it keeps the y range fields disabled.
    s.Click(s.GetDlgItem(dialog, NPlotOptionFaces::kAutoY));
    s.SetFocus(s.GetDlgItem(dialog, NPlotOptionFaces::kMaxY));
    s.SetWindowText(s.GetDlgItem(dialog, NPlotOptionFaces::kMaxY), u"50");
    s.SendMessage(dialog, WM_COMMAND, IDOK, 0);
  });
  steps.Then([&](Hwnd dialog) { s.SendMessage(dialog, WM_COMMAND, IDOK, 0); });
  steps.Install();
  EXPECT_TRUE(type.EditOptionsModal(nullptr));
  EXPECT_TRUE(steps.Empty());
  const CPlotData& plot = type.GetPlotOptions(T::kWeightPercentPlot);
  EXPECT_EQ(plot.GetFlag(kPlotAutoY), 0);
  EXPECT_EQ(plot.GetFlag(kPlotAutoX), 1);
  // The field takes 50 in the displayed unit while the record holds the internal value, so the
  // expected number is converted first.
  EXPECT_NEAR(plot.GetPoint(kPlotMaximum).y, GetUT_GasPressure().ToInternal(50.0), 1e-9);
  EXPECT_EQ(type.GetPlotOptions(1).GetFlag(kPlotAutoY), 1);
}

// Each plot's page over a fresh record: the auto-scale checks disable the range fields, which carry the
// plot's own limits and units.
TEST_F(IsothermFacesTest, ThePlotPagesDisableTheRangesWhileScalingAndKeepTheirOwnLimits) {
  namespace P = NPlotOptionFaces;
  // One row per plot: belowX and aboveX lie just outside the x limits, lowX and highX are
  // accepted. For the log plot, number 2, zero itself is rejected and 1e-9 accepted, since a
  // logarithmic axis cannot show zero. xUnit tells whether the x axis has a unit text.
  struct SCase {
    int plot;
    uint32_t title;
    double belowX, lowX, highX, aboveX;
    bool xUnit;
  };
  const SCase cases[] = {
      {1, 5080, -1e-6, 0.0, 1.0, 1.0 + 1e-6, true}, {2, 5081, 0.0, 1e-9, 1.0, 1.0 + 1e-6, true},
      {3, 5082, -0.01, 0.0, 1000.0, 1000.01, true}, {4, 5083, 0.0, 1e-5, 1000.0, 1000.001, true},
      {5, 5084, 1.99, 2.0, 120.0, 120.01, false},
  };
  for (const SCase& c : cases) {
    CPlotData record;
    // Defaults turn both auto-scale flags on, which is why the range fields are expected to start
    // disabled.
    record.SetDefaults();
    CHVEditor* page = MakePlotOptionsEditor(c.plot, record, main, CFileSpec());
    ASSERT_TRUE(page) << c.plot;
    const Hwnd h = page->GetSafeHwnd();
    windows.push_back(h);
    EXPECT_EQ(page->GetTitle().ToUtf8(), CStr::CStrFromId(c.title).ToUtf8()) << c.plot;
    for (const auto& [check, range] :
         {std::pair{P::kAutoX, std::pair{P::kMinX, P::kMaxX}}, std::pair{P::kAutoY, std::pair{P::kMinY, P::kMaxY}}}) {
      EXPECT_FALSE(s.IsWindowEnabled(s.GetDlgItem(h, range.first))) << c.plot << " " << check;
      EXPECT_FALSE(s.IsWindowEnabled(s.GetDlgItem(h, range.second))) << c.plot << " " << check;
      s.Click(s.GetDlgItem(h, check));
      EXPECT_TRUE(s.IsWindowEnabled(s.GetDlgItem(h, range.first))) << c.plot << " " << check;
      EXPECT_TRUE(s.IsWindowEnabled(s.GetDlgItem(h, range.second))) << c.plot << " " << check;
    }
    EXPECT_EQ(record.GetFlag(kPlotAutoX), 0);
    EXPECT_EQ(record.GetFlag(kPlotAutoY), 0);
    // The minimum and maximum fields share the same limits. For plot 5 both refuse 1.99 and 120.01
    // and accept 2 and 120.
    for (int id : {P::kMinX, P::kMaxX}) {
      auto* field = dynamic_cast<CHVNumericEditField<double>*>(page->FindFieldById(id));
      ASSERT_TRUE(field) << c.plot << " " << id;
      EXPECT_FALSE(field->IsInRange(c.belowX)) << c.plot << " " << id;
      EXPECT_TRUE(field->IsInRange(c.lowX)) << c.plot << " " << id;
      EXPECT_TRUE(field->IsInRange(c.highX)) << c.plot << " " << id;
      EXPECT_FALSE(field->IsInRange(c.aboveX)) << c.plot << " " << id;
    }
    EXPECT_EQ(!s.GetWindowText(s.GetDlgItem(h, 11353)).empty(), c.xUnit) << c.plot;
    EXPECT_FALSE(s.GetWindowText(s.GetDlgItem(h, 11354)).empty()) << c.plot;
    // The two curve checks bind flags 0 and 1.
    s.Click(s.GetDlgItem(h, P::kFirstCurve));
    s.Click(s.GetDlgItem(h, P::kSecondCurve));
    EXPECT_EQ(record.GetFlag(kPlotCurve0), 0);
    EXPECT_EQ(record.GetFlag(kPlotCurve1), 0);
  }
}

TEST_F(IsothermFacesTest, TheOverlayCheckGovernsAllFivePlotRecords) {
  type.SetPart(2, true);
  type.GetPlotOptions(3).SetFlag(4, 1);  // out of step before the click
  ASSERT_TRUE(Open());
  Set(F::kSharedOverlay, true);
  // With record 3 set beforehand, toggling each record's own flag would turn that one off. The
  // click has to write one value to all five.
  for (int plot = 1; plot <= T::kPlotCount; ++plot) EXPECT_EQ(type.GetPlotOptions(plot).GetFlag(4), 1) << plot;
  Set(F::kSharedOverlay, false);
  for (int plot = 1; plot <= T::kPlotCount; ++plot) EXPECT_EQ(type.GetPlotOptions(plot).GetFlag(4), 0) << plot;
}

TEST_F(IsothermFacesTest, TheAreaFollowsTheEnteredPresentationAndAStrayBasisReadsAsMeasured) {
  // Has to precede Open, because the stray value is replaced while the page is being made, in the
  // record itself and not just on the buttons.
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
  // Commits the typed text to the record before it is read. 250.5 has an exact binary form, so no
  // rounding is expected.
  ASSERT_TRUE(page->CommitAll());
  EXPECT_DOUBLE_EQ(type.GetSurfaceArea().GetValue(), 250.5);
  // Any basis other than the entered area must disable the field again; the id after the first
  // button is such a choice.
  s.Click(Item(F::kBasisFirst + 1));
  EXPECT_FALSE(s.IsWindowEnabled(Item(F::kSurfaceArea)));
  // The three table columns bind to the type's extra columns in order.
  for (int column = 0; column < 3; ++column) {
    Set(F::kTableColumnChecks[column], true);
    EXPECT_EQ(type.GetTableColumn(column), 1) << column;
  }
}

TEST_F(IsothermFacesTest, CancelOfTheDialogLeavesTheRecordByteIdenticalAndOKKeepsTheChange) {
  // Comparing the whole written record also catches a change in a field that the test does not
  // name.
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

  // The script was emptied by the first dialog and is filled again. After the Cancel the weight
  // percent plot is still off, so a single click turns it on.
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
  // Without a plot the branch and overlay checks would be disabled anyway; with one on, their
  // state can only come from the restriction.
  type.SetPart(1, true);
  IsothermEditor* page = Open();
  ASSERT_TRUE(page);
  for (int id :
       {11016, 11014, 11310, 11311, 11312, 11313, 11200, 11201, 11202, 11203, 11204, 11205, 11330, 11325, 11300}) {
    // A control that is absent could pass for a disabled one, so its presence is established
    // first.
    ASSERT_TRUE(page->FindFieldById(id)) << id;
    EXPECT_FALSE(s.IsWindowEnabled(Item(id))) << id;
  }
}

}  // namespace isotherm_faces_test
