// The MP option page, headless on the resource module's templates: the report-part list by the plots' y
// quantities and item data, the plot page's x quantities by y, its key, the thickness-equation pages and
// the "RestrictUser" option.
#include <vector>

#include <gtest/gtest.h>

#include "common/InputScript.h"
#include "platform/win/controls/ButtonControl.h"
#include "platform/win/controls/ComboBoxControl.h"
#include "reports/editors/kinds/mp/MPEditors.h"
#include "reports/editors/kinds/ReportFacesFixture.h"
#include "reports/pore/mp/MPReportType.h"
#include "ui/lists/CheckListBoxField.h"
#include "ui/lists/ComboBoxField.h"

using namespace platform::win;
using report_faces_test::RestrictedFileSubsystem;
using report_faces_test::Values;

namespace mp_faces_test {

using MPFacesTest = report_faces_test::TReportFacesTest<CMPMethodReportType, CMPEditor>;

TEST_F(MPFacesTest, TheTypeHasAPageAndNoDialog) {
  EXPECT_TRUE(Page());
  EXPECT_FALSE(type.EditOptionsModal(nullptr));
}

TEST_F(MPFacesTest, ThePartListAndThePlotPageFollowTheItemData) {
  // Plots 0 to 3 get the y quantities 2, 3, 4 and 5, each a valid choice, before one of them is
  // spoilt.
  for (int i = 0; i < 4; ++i) type.GetPlotData(i).SetYQuantity(2 + i);
  type.GetPlotData(1).SetYQuantity(7);  // plot 2 has no entry
  CMPEditor* page = Page();
  ASSERT_TRUE(page);
  CHVCheckListBoxField& list = *page->GetReportPartList();
  // Item data 0 is the table, and 1 to 4 are the plots, one more than their index. Plot index 1
  // has the unlisted quantity 7, so value 2 is missing.
  EXPECT_EQ(Values(list), (std::vector<int>{0, 1, 3, 4}));
  // The argument is a list position, not item data. With value 2 missing, position 3 holds value
  // 4, so part word 4 must change and part word 3 must stay 0.
  list.SetCheckNotify(3, true);
  EXPECT_EQ(type.GetPartWord(3), 0);
  EXPECT_EQ(type.GetPartWord(4), 1);
  EXPECT_TRUE(page->IsModified());

  list.SetSelection(3, true);
  page->EditSelectedPart(page->GetSelectedPart());
  page->EditSelectedPart(4);  // a second request shows the same page
  auto* plot = dynamic_cast<CMPPlotEditor*>(page->GetPages().Find(NMPFaces::PlotKey(4)));
  ASSERT_TRUE(plot);
  windows.push_back(plot->GetSafeHwnd());
  EXPECT_EQ(plot->GetKey(), 5150u);
  auto* y = dynamic_cast<CHVComboBoxField*>(plot->FindFieldById(NXYPlotFaces::kYQuantity));
  auto* x = dynamic_cast<CHVComboBoxField*>(plot->FindFieldById(NXYPlotFaces::kXQuantity));
  ASSERT_TRUE(x && y);
  EXPECT_EQ(Values(*y), (std::vector<int>{2, 3, 4, 5}));
  // The imported data (6) only for y 2 and 3, after 1.
  struct Case {
    int index;
    std::vector<int> x;
    uint32_t title;
  };
  const Hwnd combo = s.GetDlgItem(plot->GetSafeHwnd(), NXYPlotFaces::kYQuantity);
  // The x list leaves out the quantity chosen for y: index 1 means y 3, so x offers 0, 1, 6, 2, 4
  // and 5. The y quantity is the index plus 2.
  for (const Case& c : {Case{0, {0, 1, 6, 3, 4, 5}, 5990}, Case{1, {0, 1, 6, 2, 4, 5}, 5991},
                        Case{2, {0, 1, 2, 3, 5}, 5992}, Case{3, {0, 1, 2, 3, 4}, 5993}}) {
    combobox::ChooseItem(combo, c.index);
    EXPECT_EQ(type.GetPlotData(3).GetYQuantity(), 2 + c.index);
    EXPECT_EQ(Values(*x), c.x) << c.index;
    EXPECT_EQ(plot->GetTitle(), CStr::CStrFromId(c.title));
  }
  // Its entry follows: y 2 on plot 4 reads 5961.
  combobox::ChooseItem(combo, 0);
  EXPECT_EQ(list.GetItemText(3), CStr::CStrFromId(5961));
}

TEST_F(MPFacesTest, TheTablePartOpensTheColumnChoice) {
  testsupport::InputScript steps;
  // Installed before the dialog opens, because EditSelectedPart returns only after a queued step
  // has closed it.
  steps.Install();
  CMPEditor* page = Page();
  ASSERT_TRUE(page);
  // Position 2: the first two positions of the MP columns are fixed.
  const int held = type.GetColumns().GetColumn(2);
  // Picks a column that differs from the held one whatever that is, so accepting the dialog is a
  // real change.
  const int chosen = held == 0 ? 1 : 0;
  // Cancel comes first and must leave the column and the modified flag alone, so the OK round
  // still starts from the held column.
  for (const bool ok : {false, true}) {
    SCOPED_TRACE(ok);
    steps.Then([&](Hwnd d) {
      EXPECT_EQ(combobox::GetCurSel(s.GetDlgItem(d, 2612)), held);
      combobox::ChooseItem(s.GetDlgItem(d, 2612), chosen);
      s.Click(s.GetDlgItem(d, ok ? IDOK : IDCANCEL));
    });
    page->EditSelectedPart(0);
    EXPECT_EQ(type.GetColumns().GetColumn(2), ok ? chosen : held);
    EXPECT_EQ(page->IsModified(), ok);
  }
}

TEST_F(MPFacesTest, EachThicknessEquationHasItsOwnPage) {
  // Fixes the starting equation, since the page key follows it: curve 0 opens 5153 and curve 1
  // opens 5154.
  type.SetThicknessCurve(0);
  CMPEditor* page = Page();
  ASSERT_TRUE(page);
  page->EditThicknessEquation(nullptr);
  EXPECT_TRUE(page->GetPages().Find(5153));
  button::Click(s.GetDlgItem(page->GetSafeHwnd(), NMPFaces::kEquation + 1));
  EXPECT_EQ(type.GetThicknessCurve(), 1);
  page->EditThicknessEquation(nullptr);
  // Opening the second equation's page leaves the first one in place.
  EXPECT_TRUE(page->GetPages().Find(5153));
  EXPECT_TRUE(page->GetPages().Find(5154));
  for (uint32_t key : {5153u, 5154u}) windows.push_back(page->GetPages().Find(key)->GetSafeHwnd());
}

TEST_F(MPFacesTest, ARestrictedUserGetsEveryFieldDisabled) {
  // Created before the page, so the restriction already applies when the page sets up its fields.
  RestrictedFileSubsystem files;
  CMPEditor* page = Page();
  ASSERT_TRUE(page);
  // IsWindowEnabled is false for a missing window too, so the fields are first shown to exist;
  // otherwise the check below could pass on nothing.
  for (int id : {11140, 11010, 11020, 11011, 11007}) ASSERT_TRUE(page->FindFieldById(id)) << id;
  for (int id : {11140, 11141, 11010, 11020, 11011, 11007})
    EXPECT_FALSE(s.IsWindowEnabled(s.GetDlgItem(page->GetSafeHwnd(), id))) << id;
}

}  // namespace mp_faces_test
