// The BJH and Dollimore-Heal option faces, headless on the resource module's templates: the fields each
// type and branch gets, the report-part list, the plot page's quantity and overlay lists, the keyed pages
// and the fixed pore table grid.
#include <cctype>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/InputScript.h"
#include "common/MainWindowTest.h"
#include "conditions/editors/combos/GasMnemonicComboBox.h"
#include "foundation/numbers/UnitSelection.h"
#include "platform/resources/Resources.h"
#include "platform/win/controls/ComboBoxControl.h"
#include "platform/win/controls/ListBoxControl.h"
#include "reports/editors/common/FPTable.h"
#include "reports/editors/kinds/AdsParamEditors.h"
#include "reports/editors/kinds/bjh/BJHEditors.h"
#include "reports/editors/kinds/bjh/BJHPlotEditors.h"
#include "reports/editors/kinds/bjh/BJHTabularEditors.h"
#include "reports/editors/kinds/EditorFaces.h"
#include "reports/framework/options/AdsParameters.h"
#include "reports/pore/common/PorePlotNames.h"
#include "ui/fields/NumericEditField.h"
#include "ui/lists/CheckListBoxField.h"
#include "ui/lists/ComboBoxField.h"

using namespace platform::win;

namespace bjh_faces_test {

// Runs the BJH and Dollimore-Heal option faces against report types held by each test, checking
// the controls and the stored data after each action. Page opens the main options page; from there
// EditSelectedPart and EditAdsorptionParameters open further pages, which are looked up by key
// through GetPages. FPTableTest adds a pore table and its grid editor on top of this fixture. The
// last test uses modal dialogs instead and answers them with queued steps. Windows opened as pages
// are collected in windows for TearDown.
class BJHFacesTest : public testsupport::MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    platform::resources::LoadFolder(ALDRANE_SOURCE_DIR "/resources");
    InstallReportEditorFaces();
  }
  void TearDown() override {
    // The list can hold handles of windows that a test has closed or that went with their opener,
    // so each one is checked before it is destroyed.
    for (Hwnd h : windows)
      if (s.IsWindow(h)) s.DestroyWindow(h);
    MainWindowTest::TearDown();
  }
  CBJHEditor* Page(CBJHBaseReportType& type) {
    auto* page = dynamic_cast<CBJHEditor*>(type.MakeOptionsEditor(main));
    if (page) windows.push_back(page->GetSafeHwnd());
    return page;
  }
  static std::vector<std::string> Texts(CHVListBoxBase& list) {
    std::vector<std::string> out;
    for (int i = 0; i < list.GetItemCount(); ++i) out.push_back(list.GetItemText(i).ToUtf8());
    return out;
  }
  static std::vector<int> Values(CHVListBoxBase& list) {
    std::vector<int> out;
    for (int i = 0; i < list.GetItemCount(); ++i) out.push_back(list.GetItemValue(i));
    return out;
  }
  bool Shown(CHVEditor& page, int id) const { return s.IsWindowVisible(s.GetDlgItem(page.GetSafeHwnd(), id)); }

  std::vector<Hwnd> windows;
};

TEST_F(BJHFacesTest, EachTypeAndBranchGetsItsFields) {
  struct Case {
    std::unique_ptr<CBJHBaseReportType> type;
    bool factor, factorShown, correction;
    const char* tabular;
  };
  // The flags separate a missing field from a hidden one: BJH desorption has the Kelvin factor
  // field but does not show it, while the Dollimore-Heal types have no such field and no 11165
  // either.
  Case cases[] = {{std::make_unique<CBJHAdReportType>(nullptr), true, true, true, "BJH Tabular Report"},
                  {std::make_unique<CBJHDesReportType>(nullptr), true, false, true, "BJH Tabular Report"},
                  {std::make_unique<CDHAdReportType>(nullptr), false, false, false, "Dollimore-Heal Tabular Report"},
                  {std::make_unique<CDHDesReportType>(nullptr), false, false, false, "Dollimore-Heal Tabular Report"}};
  for (Case& c : cases) {
    SCOPED_TRACE(c.type->GetTypeKey().ToUtf8());
    c.type->SetDefaults();
    CBJHEditor* page = Page(*c.type);
    ASSERT_TRUE(page);
    EXPECT_EQ(page->FindFieldById(NBJHFaces::kKelvinFactor) != nullptr, c.factor);
    EXPECT_EQ(page->FindFieldById(11165) != nullptr, c.correction);
    if (c.factor) {
      EXPECT_EQ(Shown(*page, NBJHFaces::kKelvinFactor), c.factorShown);
      EXPECT_EQ(Shown(*page, NBJHFaces::kKelvinLabel), c.factorShown);
    }
    ASSERT_TRUE(page->GetReportPartList());
    EXPECT_EQ(Texts(*page->GetReportPartList()).front(), c.tabular);
    // The values are the part numbers and are the same for all four types; of the texts, the first
    // is compared because it names the method.
    EXPECT_EQ(Values(*page->GetReportPartList()), (std::vector<int>{0, 1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(page->GetEditorKey(), static_cast<uint32_t>(c.type->GetEditorPageId()));
  }
}

TEST_F(BJHFacesTest, TheAdsorptionFactorTakesZeroToOneWhileTyping) {
  CBJHAdReportType type(nullptr);
  type.SetDefaults();
  CBJHEditor* page = Page(type);
  ASSERT_TRUE(page);
  const Hwnd factor = s.GetDlgItem(page->GetSafeHwnd(), NBJHFaces::kKelvinFactor);
  s.SetFocus(factor);
  // No commit is called and the focus stays where it is, so a change in the type can only come
  // from the text change itself.
  s.SetWindowText(factor, u"0.35");
  EXPECT_DOUBLE_EQ(type.GetStoredPoreFraction(), 0.35);  // stored before the field loses the focus
  // 1.5 is above the limit of one, so the last accepted value stays in the type while the field
  // shows the refused text.
  s.SetWindowText(factor, u"1.5");
  EXPECT_DOUBLE_EQ(type.GetStoredPoreFraction(), 0.35);
}

TEST_F(BJHFacesTest, ACheckedPartSetsOnlyItsFlagAndMarksThePage) {
  CBJHAdReportType type(nullptr);
  type.SetDefaults();
  CBJHEditor* page = Page(type);
  ASSERT_TRUE(page);
  CHVCheckListBoxField& list = *page->GetReportPartList();
  list.SetCheckNotify(3, true);
  // Word 7 is read as well, although the list offers only parts 0 to 6, to catch a write beyond
  // the checked part.
  for (int i = 0; i < 8; ++i) EXPECT_EQ(type.GetPartWord(i), i == 3 ? 1 : 0) << i;
  EXPECT_TRUE(page->IsModified());
  // A refill keeps the checks and raises nothing.
  page->SetModified(false);
  page->FillReportPartList();
  EXPECT_TRUE(list.IsChecked(3));
  EXPECT_FALSE(page->IsModified());
}

TEST_F(BJHFacesTest, ThePlotPageOffersOverlaysByQuantityAndAQuantityChangeRenamesThePart) {
  CBJHAdReportType type(nullptr);
  type.SetDefaults();
  CBJHEditor* page = Page(type);
  ASSERT_TRUE(page);
  page->GetReportPartList()->SetSelection(3, true);
  page->EditSelectedPart(page->GetSelectedPart());
  // An opened part is registered under PartKey of its number, so the tests find the page by key
  // and need no pointer from EditSelectedPart.
  auto* plot = dynamic_cast<CBJHPlotEditor*>(page->GetPages().Find(NBJHFaces::PartKey(3)));
  ASSERT_TRUE(plot);
  EXPECT_EQ(plot->GetKey(), 5132u);
  windows.push_back(plot->GetSafeHwnd());
  auto* quantity = dynamic_cast<CHVComboBoxField*>(plot->FindFieldById(NBJHPlotFaces::kQuantity));
  auto* overlay = dynamic_cast<CHVComboBoxField*>(plot->FindFieldById(NBJHPlotFaces::kOverlay));
  ASSERT_TRUE(quantity && overlay);
  // The quantities run from 2 to 7 in order, so quantity q sits at index q - 2. The ChooseItem
  // calls below depend on this: index 3 is quantity 5.
  EXPECT_EQ(Values(*quantity), (std::vector<int>{2, 3, 4, 5, 6, 7}));
  struct Case {
    int quantity;
    std::vector<int> overlays;
  };
  // A quantity is left out of its own overlay list: 4 is missing for quantity 4. Quantities 2 and
  // 4 also offer overlay 8, placed right after 1, and 5 and 7 do not.
  for (const Case& c : {Case{2, {0, 1, 8, 3, 4, 5, 6, 7}}, Case{4, {0, 1, 8, 2, 3, 5, 6, 7}},
                        Case{5, {0, 1, 2, 3, 4, 6, 7}}, Case{7, {0, 1, 2, 3, 4, 5, 6}}}) {
    SCOPED_TRACE(c.quantity);
    // Part 3 of the list keeps its record in GetPlotData(2). The overlay is set to the quantity
    // about to be chosen, which the new list no longer offers, so it has to fall back to 0.
    type.GetPlotData(2).SetOverlay(static_cast<uint16_t>(c.quantity));  // equal to the new quantity: cleared
    combobox::ChooseItem(quantity->GetSafeHwnd(), c.quantity - 2);
    EXPECT_EQ(type.GetPlotData(2).GetYQuantity(), c.quantity);
    EXPECT_EQ(Values(*overlay), c.overlays);
    EXPECT_EQ(type.GetPlotData(2).GetOverlay(), 0);
    // The options page is still open beside the plot page, and its list item must take the new
    // name at once, without a refill by the test.
    EXPECT_EQ(page->GetReportPartList()->GetItemText(3).ToUtf8(), GetOverlayName(c.quantity).ToUtf8());
  }
  // Quantity 5: the cumulative area, its title and the area unit on the y bounds.
  combobox::ChooseItem(quantity->GetSafeHwnd(), 3);
  EXPECT_EQ(plot->GetTitle().ToUtf8(), "BJH Adsorption Cumulative Pore Area Plot");
  auto* yMaximum = dynamic_cast<CHVNumericEditField<double>*>(plot->FindFieldById(11037));
  ASSERT_TRUE(yMaximum);
  // The unit appears in two places, in the field's own number and in a separate label, and both
  // have to follow the quantity.
  EXPECT_EQ(yMaximum->GetNumber().GetUnitLabel().ToUtf8(), GetUT_SurfaceArea().GetLabel().ToUtf8());
  EXPECT_EQ(CStr(s.GetWindowText(s.GetDlgItem(plot->GetSafeHwnd(), NBJHPlotFaces::kYUnit))).ToUtf8(),
            GetUT_SurfaceArea().GetLabel().ToUtf8());
}

TEST_F(BJHFacesTest, APartOpenedTwiceShowsOnePage) {
  CBJHAdReportType type(nullptr);
  type.SetDefaults();
  CBJHEditor* page = Page(type);
  ASSERT_TRUE(page);
  const auto children = [&] {
    int n = 0;
    // Part pages are direct children of the main window, like the options page itself, so each
    // newly opened page raises this count by one.
    for (Hwnd h = s.GetWindow(main, GW_CHILD); h != kNoWindow; h = s.GetWindow(h, GW_HWNDNEXT)) ++n;
    return n;
  };
  const int before = children();
  page->EditSelectedPart(3);
  CHVEditor* first = page->GetPages().Find(NBJHFaces::PartKey(3));
  ASSERT_TRUE(first);
  windows.push_back(first->GetSafeHwnd());
  page->EditSelectedPart(3);
  // The same pointer and an unchanged count together show that the second call reused the open
  // page.
  EXPECT_EQ(page->GetPages().Find(NBJHFaces::PartKey(3)), first);
  EXPECT_EQ(children(), before + 1);
  page->EditSelectedPart(0);
  CHVEditor* tabular = page->GetPages().Find(NBJHFaces::PartKey(0));
  ASSERT_TRUE(tabular);
  windows.push_back(tabular->GetSafeHwnd());
  EXPECT_EQ(children(), before + 2);
  page->EditSelectedPart(7);  // outside the parts: nothing
  EXPECT_EQ(children(), before + 2);
  // Once closed, the key opens a new page.
  s.DestroyWindow(first->GetSafeHwnd());
  // The key must no longer lead to the destroyed editor, so this opens a new page. The count
  // returns to before + 2: the tabular page is still open beside the new one.
  page->EditSelectedPart(3);
  ASSERT_TRUE(page->GetPages().Find(NBJHFaces::PartKey(3)));
  // Only the handle is kept, because it can still be tested with IsWindow after the editor has
  // gone.
  const Hwnd reopened = page->GetPages().Find(NBJHFaces::PartKey(3))->GetSafeHwnd();
  windows.push_back(reopened);
  EXPECT_EQ(children(), before + 2);
  // The pages go with the page that opened them.
  s.DestroyWindow(page->GetSafeHwnd());
  EXPECT_FALSE(s.IsWindow(reopened));
  // The starting count included the options page, so with that page and both part pages closed one
  // window fewer remains.
  EXPECT_EQ(children(), before - 1);
}

TEST_F(BJHFacesTest, ThePoreTableButtonFollowsTheTabulation) {
  CBJHAdReportType type(nullptr);
  type.SetDefaults();
  // Kind 1 is set before the page is built, so the button has to start out disabled.
  type.SetTabularReportKind(1);
  CBJHEditor* page = Page(type);
  ASSERT_TRUE(page);
  page->EditSelectedPart(0);
  auto* tabular = dynamic_cast<BJHTabularEditor*>(page->GetPages().Find(NBJHFaces::PartKey(0)));
  ASSERT_TRUE(tabular);
  windows.push_back(tabular->GetSafeHwnd());
  const Hwnd button = s.GetDlgItem(tabular->GetSafeHwnd(), NBJHTabularFaces::kPoreTableButton);
  EXPECT_FALSE(s.IsWindowEnabled(button));
  s.Click(s.GetDlgItem(tabular->GetSafeHwnd(), NBJHTabularFaces::kFixedTabulation));
  EXPECT_EQ(type.GetTabularReportKind(), 0);
  EXPECT_TRUE(s.IsWindowEnabled(button));
  s.Click(button);
  // The pore table page belongs to the tabular editor's own pages, not to those of the options
  // page, and its template id is the key.
  CHVEditor* table = tabular->GetPages().Find(NBJHFaces::kPoreTableTemplate);
  ASSERT_TRUE(table);
  windows.push_back(table->GetSafeHwnd());
  s.Click(button);
  EXPECT_EQ(tabular->GetPages().Find(NBJHFaces::kPoreTableTemplate), table);
}

// The grid over a table of the given sizes (angstroms); the table is completed to two rows when filled.
class FPTableTest : public BJHFacesTest {
 protected:
  // Builds a fresh editor over the shared table. The earlier editor is destroyed before the sizes
  // change, so no two editors work on the table at once. Constructing the editor also fills the
  // grid, which is when a short table gets its missing rows. Because table is edited in place,
  // Sizes shows every change directly.
  CFPTable& Grid(const std::vector<double>& sizes) {
    if (page) s.DestroyWindow(page->GetSafeHwnd());  // the editor goes with its window
    table.SetSizes(sizes);
    page = new BJHPoreTableEditor(NBJHFaces::kPoreTableTemplate, table, main, 5241, CFileSpec());
    windows.push_back(page->GetSafeHwnd());
    return *page->GetGrid();
  }
  std::vector<double> Sizes() const {
    std::vector<double> out;
    for (uint16_t i = 0; i < table.GetCount(); ++i) out.push_back(table.GetSize(i));
    return out;
  }
  CFixedPoreTable table;
  BJHPoreTableEditor* page = nullptr;
};

TEST_F(FPTableTest, AShortTableIsCompletedAndNewRowsKeepTheOrderWithinTheLimits) {
  Grid({});
  // An empty table becomes 10.0 and 5.0; a single row gets half its size below it, so 8.0 is
  // followed by 4.0.
  EXPECT_EQ(Sizes(), (std::vector<double>{10.0, 5.0}));
  Grid({8.0});
  EXPECT_EQ(Sizes(), (std::vector<double>{8.0, 4.0}));
  EXPECT_EQ(page->GetGrid()->GetDataRowCount(), 2);

  struct Case {
    std::vector<double> sizes;
    int position;
    bool append;
    std::vector<double> want;  // empty: refused, the table unchanged
  };
  // A row at the top continues the step upwards, 10 + (10 - 5) = 15, and one between two rows
  // takes their mean, 7.5. An appended row continues the step downwards, 20 + (20 - 30) = 10. For
  // 4.0 and 1.5 that step gives -1.0 and half of 1.5 is 0.75, below the minimum of 1.0, so the row
  // is refused. A top row already at the maximum of 99999.999 leaves no room above it.
  for (const Case& c :
       {Case{{10.0, 5.0}, 0, false, {15.0, 10.0, 5.0}}, Case{{10.0, 5.0}, 1, false, {10.0, 7.5, 5.0}},
        Case{{10.0, 5.0}, 2, false, {10.0, 5.0, 2.5}},
        // 5 + (5 - 10) is 0: half the last row instead, never below 1.0.
        Case{{10.0, 5.0}, 2, true, {10.0, 5.0, 2.5}}, Case{{4.0, 1.5}, 2, true, {}},
        Case{{30.0, 20.0}, 2, true, {30.0, 20.0, 10.0}},
        // Above the maximum a top row goes halfway to it.
        Case{{90000.0, 50000.0}, 0, false, {94999.9995, 90000.0, 50000.0}}, Case{{99999.999, 50000.0}, 0, false, {}}}) {
    CFPTable& grid = Grid(c.sizes);
    SCOPED_TRACE(testing::Message() << c.sizes[0] << ", " << c.sizes[1] << " at " << c.position);
    // Both calls report success as a bool, which must be true exactly when a new table is
    // expected.
    EXPECT_EQ(c.append ? grid.AppendRow() : grid.InsertRow(c.position), !c.want.empty());
    const std::vector<double> got = Sizes();
    // After a refusal the sizes are compared with the starting ones, so a partly applied change
    // would be noticed.
    const std::vector<double>& want = c.want.empty() ? c.sizes : c.want;
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], want[i], 1e-9) << i;
    // The grid has to gain its row together with the table, and must gain none when the row is
    // refused.
    EXPECT_EQ(grid.GetDataRowCount(), static_cast<int>(want.size()));
  }
}

TEST_F(FPTableTest, AnEditMustKeepTheSizesDecreasingAndParse) {
  GetUnitSelection_BJHPoreDim();
  struct Case {
    int row;
    const char16_t* text;
    bool taken;
  };
  // The order is strict: in the first row 4 is below the second size of 5, and 5 itself is refused
  // for being equal. In the second row 12 exceeds the 10 above it, and 0.5 keeps the order but
  // lies under the minimum of 1.0.
  for (const Case& c : {Case{1, u"6", true}, Case{1, u"12", false}, Case{0, u"4", false}, Case{0, u"5", false},
                        Case{0, u"11", true}, Case{1, u"abc", false}, Case{1, u"", false}, Case{1, u"0.5", false}}) {
    CFPTable& grid = Grid({10.0, 5.0});
    SCOPED_TRACE(testing::Message() << c.row << " " << CStr(c.text).ToUtf8());
    // The test reads and writes angstroms: the small-length unit is shown in its internal unit.
    const CStr text = c.text;
    // Cell text is read in the display unit, so a number is multiplied by this factor before it is
    // typed, while the expected size stays in angstroms.
    const double factor = GetUT_SmallLength().ToDisplay(1.0);
    double typed = 0.0;
    CStr shown = text;
    // Only text starting with a digit is converted. std::stod throws on text such as abc, and the
    // empty text has no first character to look at; both reach the grid unchanged.
    if (!text.IsEmpty() && std::isdigit(static_cast<unsigned char>(text.ToUtf8()[0])))
      shown = CStr::FromUtf8(std::to_string(std::stod(text.ToUtf8()) * factor));
    typed = text.IsEmpty() ? 0.0 : std::atof(text.ToUtf8().c_str());
    EXPECT_EQ(grid.CommitCellText(c.row, 0, shown), c.taken);
    std::vector<double> want{10.0, 5.0};
    if (c.taken) want[static_cast<size_t>(c.row)] = typed;
    const std::vector<double> got = Sizes();
    // std::to_string writes six decimals, so the typed text may be slightly rounded and the
    // tolerance is wider than in the other size checks.
    for (size_t i = 0; i < 2; ++i) EXPECT_NEAR(got[i], want[i], 1e-6) << i;
  }
}

TEST_F(FPTableTest, TheHeadingNamesThePoreDimensionOfTheNextFill) {
  CFPTable& grid = Grid({10.0, 5.0});
  // The heading is read from the grid on each call, so the same lambda serves both fills.
  const auto heading = [&grid] { return CStr(grid.GetGrid()->GetItemText(0, 1)).ToUtf8(); };
  const std::string unit = DPoreSize().GetUnitLabel().ToUtf8();
  GetUnitSelection_BJHPoreDim()->Select(30);
  grid.FillGrid();
  EXPECT_EQ(heading(), "Pore Radius (" + unit + ")");
  GetUnitSelection_BJHPoreDim()->Select(29);
  grid.FillGrid();
  EXPECT_EQ(heading(), "Pore Width (" + unit + ")");
}

TEST_F(FPTableTest, DeletingKeepsTwoRows) {
  CFPTable& grid = Grid({40.0, 30.0, 20.0, 10.0});
  EXPECT_TRUE(grid.DeleteRow(1));
  EXPECT_EQ(Sizes(), (std::vector<double>{40.0, 20.0, 10.0}));
  // Clearing does not empty the table: of 40, 20 and 10 the first two rows stay.
  grid.ClearRows();
  EXPECT_EQ(Sizes(), (std::vector<double>{40.0, 20.0}));
  // With two rows left, a further deletion is refused and the row count does not change.
  EXPECT_FALSE(grid.DeleteRow(0));
  EXPECT_EQ(grid.GetDataRowCount(), 2);
}

}  // namespace bjh_faces_test

namespace bjh_faces_test {

TEST_F(BJHFacesTest, AdsorptiveRowsTakeUnknownNamesClearOnBlankAndRefuseADuplicate) {
  CBJHAdReportType type(nullptr);
  type.SetDefaults();
  AdsParameters& table = type.GetAdsorptionParameters();
  // Row 3 gets a name and a first value before the page is built, so the later steps can show
  // whether a refusal or a new name disturbs the value of 5.0.
  table.EntryAt(3) = AdsData(CStr(u"Kr"), 5.0, 0.0);
  CBJHEditor* page = Page(type);
  ASSERT_TRUE(page);
  page->EditAdsorptionParameters();
  auto* ads = dynamic_cast<BJHAdsEditor*>(page->GetPages().Find(NBJHFaces::kBJHAdsTemplate));
  ASSERT_TRUE(ads);
  windows.push_back(ads->GetSafeHwnd());
  CAdsParamFields& fields = ads->GetFields();
  // Names no file offers are added to their rows and selected.
  for (int row : {0, 1, 3}) {
    CGasMnemonicComboBox& combo = *fields.GetCombo(row);
    // A selection of 0 or more means that the row's name was found in its list.
    ASSERT_GE(combo.GetSelection(), 0) << row;
    EXPECT_EQ(combo.GetItemText(combo.GetSelection()).ToUtf8(),
              table.GetAt(static_cast<size_t>(row)).GetName().ToUtf8());
  }
  // Picks an item as a user would, by index, and adds the name first if this row's list lacks it,
  // so the steps do not depend on which names the list offers. A failed assertion inside leaves
  // only the lambda, and the test goes on.
  const auto choose = [&](int row, const char16_t* text) {
    CGasMnemonicComboBox& combo = *fields.GetCombo(row);
    int index = combo.FindItem(CStr(text));
    if (index < 0) index = combo.AddItem(CStr(text), -1, false);
    ASSERT_GE(index, 0);
    combobox::ChooseItem(combo.GetSafeHwnd(), index);
  };
  // The blank item clears the row, both values with it.
  choose(1, u"  ");
  // Both the record and the value field are checked, since the control must show the cleared value
  // without a refresh.
  EXPECT_TRUE(table.GetAt(1).IsEmpty());
  EXPECT_EQ(CStr(s.GetWindowText(s.GetDlgItem(ads->GetSafeHwnd(), NAdsParamFaces::kFirstValue + 1))).ToUtf8(),
            "0.00000");
  EXPECT_TRUE(ads->IsModified());
  // Another row's adsorptive is refused: the row keeps its name, its combo shows the blank item.
  choose(3, u"N2");
  EXPECT_EQ(table.GetAt(3).GetName().ToUtf8(), "Kr");
  EXPECT_DOUBLE_EQ(table.GetAt(3).Value(0), 5.0);
  // After the refusal the combo and the table disagree on purpose: the combo is blank while the
  // row still holds Kr. The duplicate message in the status text tells the user why.
  EXPECT_TRUE(fields.GetCombo(3)->GetItemText(fields.GetCombo(3)->GetSelection()).IsBlank());
  EXPECT_EQ(ads->GetStatusText().ToUtf8(), CStr::CStrFromId(NAdsParamFaces::kDuplicateMessage).ToUtf8());
  // A refresh reads the rows again and brings the kept name back into the combo.
  ads->RefreshFields();
  EXPECT_EQ(fields.GetCombo(3)->GetItemText(fields.GetCombo(3)->GetSelection()).ToUtf8(), "Kr");
  // A free name takes the row and keeps its values.
  choose(3, u"Xe");
  EXPECT_EQ(table.GetAt(3).GetName().ToUtf8(), "Xe");
  // Only the name is replaced; the value of 5.0 set at the start survives both the refusal and the
  // change.
  EXPECT_DOUBLE_EQ(table.GetAt(3).Value(0), 5.0);
  // A typed value is in the row at every keystroke; beyond 100 it is refused.
  const Hwnd value = s.GetDlgItem(ads->GetSafeHwnd(), NAdsParamFaces::kFirstValue + 3);
  s.SetFocus(value);
  s.SetWindowText(value, u"12.5");
  EXPECT_DOUBLE_EQ(table.GetAt(3).Value(0), 12.5);
  s.SetWindowText(value, u"120");
  // 120 is beyond the limit of 100, so the row keeps 12.5, the last accepted value.
  EXPECT_DOUBLE_EQ(table.GetAt(3).Value(0), 12.5);
  EXPECT_EQ(CStr(s.GetWindowText(s.GetDlgItem(ads->GetSafeHwnd(), 11147))).ToUtf8(),
            GetUT_SmallLength().GetLabel().ToUtf8());
}

}  // namespace bjh_faces_test

namespace bjh_faces_test {

TEST(BJHDraggedRangeTest, ADragInNanometresStoresAngstromsWithinTheLimits) {
  GetUnitSelection_Length()->Select(0);  // nm
  CBJHAdReportType type(nullptr);
  type.SetDefaults();
  struct Case {
    double low, high, wantMinimum, wantMaximum;
  };
  // One nanometre is ten angstroms, so 2 to 50 becomes 20 to 500, and a drag from right to left
  // gives the same range. 0.01 nm is 0.1 angstrom and is raised to 1.0; 20000 nm is 200000
  // angstroms and is cut to 99999.999. When both ends lie below the minimum, both limits become
  // 1.0.
  for (const Case& c : {Case{2.0, 50.0, 20.0, 500.0}, Case{50.0, 2.0, 20.0, 500.0}, Case{0.01, 20000.0, 1.0, 99999.999},
                        Case{-3.0, 0.0, 1.0, 1.0}}) {
    ApplyBJHDraggedRange(type, c.low, c.high);
    EXPECT_NEAR(type.GetLowerSizeLimit().GetValue(), c.wantMinimum, 1e-9) << c.low;
    EXPECT_NEAR(type.GetUpperSizeLimit().GetValue(), c.wantMaximum, 1e-9) << c.high;
  }
  // The unit selection is global, so the test moves it off nanometres again before it ends.
  GetUnitSelection_Length()->Select(1);
}

}  // namespace bjh_faces_test

namespace bjh_faces_test {

// The options dialog opens a plot's dialog from its part list; the plot dialog's quantity renames the part in
// the options dialog, and Cancel of the options dialog takes the whole type back, the plot record with it.
TEST_F(BJHFacesTest, ThePlotDialogRenamesItsPartAndTheOptionsCancelTakesItBack) {
  CBJHAdReportType type(nullptr);
  type.SetDefaults();
  std::string renamed;
  bool plotShown = false;
  testsupport::InputScript steps;
  // The steps are queued in the order the dialogs open: this one answers the options dialog, the
  // next one the plot dialog. They nest, because the plot dialog opens and closes within the click
  // on kEditPart here.
  steps.Then([&](Hwnd dialog) {
    const Hwnd list = s.GetDlgItem(dialog, NBJHFaces::kPartList);
    ASSERT_NE(list, kNoWindow);
    const Rect item = listbox::GetItemRect(list, 3);
    s.Click(list, Point{item.left + 40, item.top + 1});  // the text, right of the check square
    // Pending messages are handled first, so that the page has taken in the new selection when the
    // edit button is pressed.
    s.DispatchPending();
    s.Click(s.GetDlgItem(dialog, NBJHFaces::kEditPart));  // the plot dialog runs in this step
    // The name is read after the plot dialog has closed with OK but before Cancel, since the list
    // disappears with its dialog.
    renamed = CStr(listbox::GetText(list, 3)).ToUtf8();
    s.SendMessage(dialog, WM_COMMAND, IDCANCEL, 0);
  });
  steps.Then([&](Hwnd plot) {
    const Hwnd quantity = s.GetDlgItem(plot, NBJHPlotFaces::kQuantity);
    ASSERT_NE(quantity, kNoWindow);
    // Recorded so that the test fails if the plot dialog never opened; its step would then not
    // have run at all.
    plotShown = true;
    combobox::ChooseItem(quantity, 3);  // quantity 5
    s.SendMessage(plot, WM_COMMAND, IDOK, 0);
  });
  steps.Install();
  EXPECT_FALSE(type.EditOptionsModal(nullptr));
  EXPECT_TRUE(plotShown);
  EXPECT_EQ(renamed, GetOverlayName(5).ToUtf8());
  // The plot dialog was closed with OK after choosing 5, yet the outer Cancel wins and the
  // quantity is back at 4, its value after SetDefaults.
  EXPECT_EQ(type.GetPlotData(2).GetYQuantity(), 4);
}

}  // namespace bjh_faces_test
