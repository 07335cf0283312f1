/*
 * Runs the list field against a list control in a test dialog and checks what the control and the
 * field's listeners see. The tests load the control with fixed rows, click on it and read back row
 * order, header marks, styles and events. A recording comparison function links the two sides: it
 * sorts the rows and also keeps the parameters it was called with, so a test can tell a new sort
 * from an old order. Mouse input has to be dispatched before its effects are checked.
 */
#include <cstdlib>

#include "common/ListTestSupport.h"
#include "platform/win/commoncontrols/HeaderControl.h"
#include "platform/win/commoncontrols/ListViewControl.h"
#include "ui/lists/ListCtrlField.h"

using namespace listtest;

namespace {

// Rows of three numeric columns; item data is the row number.
const int kRows[][3] = {{3, 10, 7}, {1, 30, 9}, {2, 20, 8}, {5, 40, 6}};

class ListCtrlFieldTest : public ListDialogTest {
 protected:
  void TearDown() override {
    // The version query is static, so an override left in place would reach the fields of later
    // tests.
    CHVListCtrlField::SetCommonControlsVersionQuery(nullptr);
    ListDialogTest::TearDown();
  }

  // The sort parameter carries two things: its size is the column number plus one, its sign the
  // direction. With -1 the column is 0 and the difference is negated, so row 3 (value 5) comes
  // before row 0 (value 3). The one-based column keeps column 0 from losing its sign. The function
  // holds this fixture's pointer and must not outlive it.
  CHVListCtrlField::CompareFunction Recording() {
    return [this](LParam a, LParam b, LParam param) {
      params.push_back(param);
      const int column = static_cast<int>(std::abs(param)) - 1;
      const int d = kRows[a][column] - kRows[b][column];
      return param > 0 ? d : -d;
    };
  }

  // Attaching comes first because the columns and rows go into the attached control. Item data
  // doubles as the index into kRows, so at most four rows may be asked for when the list is
  // sorted.
  void Fill(CHVListCtrlField& field, int rows) {
    AttachAndLoad(field);
    for (int c = 0; c < 3; ++c) field.InsertColumnChars(c, CStr(u"C"), 5);
    for (int r = 0; r < rows; ++r) listview::InsertItem(list(), r, u"", r);
  }
  std::vector<int> Order() {
    std::vector<int> out;
    for (int i = 0; i < listview::GetItemCount(list()); ++i)
      out.push_back(static_cast<int>(listview::GetItemData(list(), i)));
    return out;
  }
  void ClickHeader(int column) {
    // Column 2 covers x from 60 to 89, and the click lands at 65; y = 2 is inside the header.
    System().Click(list(), Point{column * 30 + 5, 2});  // columns are 5 x 6 px wide
    System().DispatchPending();
  }
  unsigned HeaderFormat(int column) { return header::GetItemFormat(listview::GetHeader(list()), column); }
  Hwnd list() { return Item(kListView); }

  std::vector<LParam> params;
};

TEST_F(ListCtrlFieldTest, AttachSetsSelectionStylesAndColumnsMeasureInH) {
  CHVListCtrlField single(kListView, false, nullptr);
  Fill(single, 0);
  EXPECT_TRUE(listview::GetExtendedStyle(list()) & LVS_EX_FULLROWSELECT);
  EXPECT_EQ(System().GetStyle(list()) & (LVS_SINGLESEL | LVS_SHOWSELALWAYS),
            static_cast<std::uint32_t>(LVS_SINGLESEL | LVS_SHOWSELALWAYS));
  EXPECT_EQ(listview::GetColumnWidth(list(), 1), 30);
  EXPECT_EQ(single.GetUpBitmap(), 0);  // version 6: the header's own arrows

  // The second field attaches to the same control, so the first one lets go of it. The styles are
  // cleared too, otherwise the single selection bit set by the first field would still be there
  // and fail the last check.
  single.UnsubclassWindow();
  System().ModifyStyle(list(), LVS_SINGLESEL | LVS_SHOWSELALWAYS, 0);
  CHVListCtrlField multiple(kListView, true, nullptr);
  AttachAndLoad(multiple);
  EXPECT_EQ(System().GetStyle(list()) & LVS_SINGLESEL, 0u);
}

TEST_F(ListCtrlFieldTest, HeaderClickTogglesOrMovesTheSortColumn) {
  CHVListCtrlField field(kListView, false, Recording());
  Fill(field, 4);
  field.SetSortColumn(0);
  field.SetSortAscending(true);
  field.ApplySort();
  EXPECT_EQ(Order(), (std::vector<int>{1, 2, 0, 3}));
  EXPECT_TRUE(HeaderFormat(0) & header::HDF_SORTDOWN);

  // Dropping the calls of the first sort makes the front entry belong to the click.
  params.clear();
  ClickHeader(0);  // the sort column: direction toggles
  EXPECT_FALSE(field.GetSortAscending());
  ASSERT_FALSE(params.empty());
  EXPECT_EQ(params.front(), -1);
  EXPECT_EQ(Order(), (std::vector<int>{3, 0, 2, 1}));
  EXPECT_TRUE(HeaderFormat(0) & header::HDF_SORTUP);

  params.clear();
  ClickHeader(2);  // another column: sorted by it with the direction true
  EXPECT_TRUE(field.GetSortAscending());
  EXPECT_EQ(field.GetSortColumn(), 2);
  // Column 2 ascending gives the same row order as column 0 descending did, so only the recorded
  // parameter proves that a new sort took place.
  EXPECT_EQ(params.front(), 3);
  EXPECT_EQ(Order(), (std::vector<int>{3, 0, 2, 1}));
  EXPECT_EQ(HeaderFormat(0) & (header::HDF_SORTUP | header::HDF_SORTDOWN), 0u);
  EXPECT_TRUE(HeaderFormat(2) & header::HDF_SORTDOWN);
  EXPECT_EQ(listview::GetSelectedColumn(list()), 2);
}

TEST_F(ListCtrlFieldTest, SmallListsAndListsWithoutSortColumnAreNotSortedByAClick) {
  CHVListCtrlField small(kListView, false, Recording());
  // Two rows are too few for a click to sort; with three rows, as in the header bitmap test, a
  // click does toggle the direction.
  Fill(small, 2);
  small.SetSortColumn(1);
  small.ApplySort();
  params.clear();
  ClickHeader(0);
  EXPECT_TRUE(params.empty());
  EXPECT_EQ(small.GetSortColumn(), 1);
  EXPECT_EQ(HeaderFormat(1) & header::HDF_SORTDOWN, 0u);  // only the old mark goes
}

TEST_F(ListCtrlFieldTest, WithoutASortColumnAClickOnlyClearsTheHighlight) {
  CHVListCtrlField field(kListView, false, Recording());
  Fill(field, 4);
  // The highlight is set directly on the control, since without a sort column the field has not
  // set one.
  listview::SetSelectedColumn(list(), 1);
  ClickHeader(1);
  EXPECT_TRUE(params.empty());
  EXPECT_EQ(field.GetSortColumn(), -1);
  EXPECT_EQ(listview::GetSelectedColumn(list()), -1);
  EXPECT_EQ(Order(), (std::vector<int>{0, 1, 2, 3}));
}

TEST_F(ListCtrlFieldTest, OlderCommonControlsUseHeaderBitmaps) {
  // An older version and a failed query (-1) count alike. The last pass leaves -1 in force, and
  // the field made below depends on that.
  for (int version : {5, -1}) {
    CHVListCtrlField::SetCommonControlsVersionQuery([version] { return version; });
    EXPECT_FALSE(CHVListCtrlField::HasVersion6CommonControls());
  }
  CHVListCtrlField field(kListView, false, Recording());
  Fill(field, 3);
  EXPECT_EQ(field.GetUpBitmap(), CHVListCtrlField::kUpArrowBitmap);
  EXPECT_EQ(field.GetDownBitmap(), CHVListCtrlField::kDownArrowBitmap);
  field.SetSortColumn(0);
  field.ApplySort();
  EXPECT_EQ(field.GetShownBitmap(), CHVListCtrlField::kDownArrowBitmap);
  EXPECT_EQ(HeaderFormat(0) & (header::HDF_SORTUP | header::HDF_SORTDOWN), 0u);
  ClickHeader(0);
  EXPECT_EQ(field.GetShownBitmap(), CHVListCtrlField::kUpArrowBitmap);
}

TEST_F(ListCtrlFieldTest, UserClicksRaiseSelectionAndClickEventsWhileInputIsEnabled) {
  CHVListCtrlField field(kListView, false, nullptr);
  Events sel, clicks;
  sel.Listen(field.SelChangedEvents(), kEventSelChanged);
  clicks.Listen(field.ClickedEvents(), kEventClicked);
  clicks.Listen(field.ClickedEvents(), kEventDoubleClicked);
  Fill(field, 3);
  // One pixel below the top edge of the second row: the header and row 0 are skipped.
  const int row = listview::GetHeaderHeight(list()) + listview::GetRowHeight(list()) + 1;  // row 1
  System().Click(list(), Point{5, row});
  System().DispatchPending();
  EXPECT_EQ(sel.codes, std::vector<int>{kEventSelChanged});
  EXPECT_EQ(sel.values, std::vector<int>{0});
  EXPECT_EQ(clicks.codes, std::vector<int>{kEventClicked});
  System().RightClick(list(), Point{5, row});
  System().DoubleClick(list(), Point{5, row});
  System().DispatchPending();
  EXPECT_EQ(clicks.Count(kEventClicked), 3);  // click, right click, the double click's press
  EXPECT_EQ(clicks.Count(kEventDoubleClicked), 1);

  // The result is -1 both when a row was selected and when none was, so the selected count is what
  // shows the effect.
  EXPECT_EQ(field.Deselect(-1), -1);
  EXPECT_EQ(listview::GetSelectedCount(list()), 0);
  EXPECT_EQ(field.Deselect(-1), -1);  // none selected

  // Disabling stops the events but leaves the window enabled. The logs are emptied first so that
  // anything found in them comes from the last click.
  field.Disable();
  EXPECT_TRUE(System().IsWindowEnabled(list()));
  sel.codes.clear();
  clicks.codes.clear();
  System().Click(list(), Point{5, row});
  System().DispatchPending();
  EXPECT_TRUE(sel.codes.empty());
  EXPECT_TRUE(clicks.codes.empty());
}

}  // namespace
