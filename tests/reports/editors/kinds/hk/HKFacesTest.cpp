// The Horvath-Kawazoe option faces, headless on the resource module's templates: the computed interaction
// parameter, the sphere rule, the report-part list by item data, the plot page's quantity lists and key,
// the "RestrictUser" option, and the adsorptive parameters dialog's switch, Cancel and full table.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "calc/pores/HKCalc.h"
#include "common/InputScript.h"
#include "platform/win/controls/ButtonControl.h"
#include "platform/win/controls/ComboBoxControl.h"
#include "platform/win/controls/ListBoxControl.h"
#include "reports/editors/kinds/hk/HKAdsOptionsEditor.h"
#include "reports/editors/kinds/hk/HKEditors.h"
#include "reports/editors/kinds/hk/HKPlotEditors.h"
#include "reports/editors/kinds/ReportFacesFixture.h"
#include "reports/pore/hk/HKReportType.h"
#include "ui/lists/CheckListBoxField.h"
#include "ui/lists/ComboBoxField.h"

using namespace platform::win;
using report_faces_test::RestrictedFileSubsystem;
using report_faces_test::Texts;
using report_faces_test::Values;

namespace hk_faces_test {

// Sets up the report type, opens its option page or a dialog over it, operates the controls and
// compares the type with what the window shows. Modal dialogs are driven by an InputScript, which
// has to be installed before the call that runs the dialog, because that call returns only after a
// step has closed the window. Values seen inside a dialog are therefore copied to locals by the
// step and checked afterwards. Changes made on a page reach the type at once, whereas a cancelled
// dialog must leave it as it was.
class HKFacesTest : public report_faces_test::TReportFacesTest<CHKReportType, CHKEditor> {
 protected:
  std::string Text(CHVEditor& page, int id) const {
    return CStr(s.GetWindowText(s.GetDlgItem(page.GetSafeHwnd(), id))).ToUtf8();
  }
};

TEST_F(HKFacesTest, TheComputedParameterIsTheFormulaOfTheCurrentEntries) {
  CHKPhysicalParams& params = type.GetPhysicalParams();
  // Default entries: the current adsorbent and the N2 entry hold the default values.
  CHKReportType plain(nullptr);
  // A separate type takes the overwritten entries, so the presets in the fixture's type stay
  // intact for the checks that follow.
  plain.SetDefaults();
  plain.GetPhysicalParams().GetAdsorbent().m_values = CPhysParameterBase();
  plain.GetPhysicalParams().SetParameter(CPhysParameter(CStr(u"N2")));
  EXPECT_EQ(FormatComputedInteractionParameter(plain).ToUtf8(), "3.68e-45");
  // Carbon-graphite (Ross/Olivier), the default selection, with N2.
  EXPECT_EQ(params.GetAdsorbent().m_name.ToUtf8(), "Carbon-Graphite (Ross/Olivier)");
  EXPECT_EQ(FormatComputedInteractionParameter(type).ToUtf8(), "2.84e-43");
  // Each preset adsorbent with N2, as python's "%8.2e" writes the formula of their values.
  const char* python[6] = {"1.85e-43", "1.70e-43", "2.84e-43", "6.53e-43", "3.49e-43", "1.39e-43"};
  // The expected texts fix the rounding as well as the formula: two decimals fill the eight
  // characters exactly, so no padding appears.
  for (uint16_t i = 0; i < 6; ++i) {
    params.SetSelection(i);
    EXPECT_EQ(FormatComputedInteractionParameter(type).ToUtf8(), python[i]) << i;
  }
  // Back to the default adsorbent, whose 2.84e-43 the page is expected to show when it opens.
  params.SetSelection(2);

  CHKEditor* page = Page();
  ASSERT_TRUE(page);
  EXPECT_EQ(Text(*page, NHKFaces::kComputedText), "2.84e-43");
  EXPECT_TRUE(Enabled(*page, NHKFaces::kComputedText));
  EXPECT_FALSE(Enabled(*page, NHKFaces::kEnteredIP));
  // Entered: the text stays as it was while the adsorbent changes, its control and the computed one swap.
  button::Click(s.GetDlgItem(page->GetSafeHwnd(), NHKFaces::kSource + 1));
  EXPECT_EQ(type.GetIPSelection(), kHKEnteredIP);
  // The selection is changed behind the page's back, so the refresh is called by hand. Adsorbent 0
  // would give 1.85e-43, but the old text stays because the entered parameter is the current
  // source.
  params.SetSelection(0);
  page->ShowComputedInteractionParameter();
  EXPECT_EQ(Text(*page, NHKFaces::kComputedText), "2.84e-43");
  EXPECT_FALSE(Enabled(*page, NHKFaces::kComputedText));
  EXPECT_TRUE(Enabled(*page, NHKFaces::kEnteredIP));
  // Back to computed: refreshed on the click.
  button::Click(s.GetDlgItem(page->GetSafeHwnd(), NHKFaces::kSource));
  EXPECT_EQ(Text(*page, NHKFaces::kComputedText), "1.85e-43");
}

TEST_F(HKFacesTest, TheEnteredParameterIsStoredWhileTypingWithinItsLimits) {
  // The entry is disabled while the parameter is computed, so the source is switched before the
  // page is built.
  type.SetIPSelection(kHKEnteredIP);
  CHKEditor* page = Page();
  ASSERT_TRUE(page);
  const Hwnd entered = s.GetDlgItem(page->GetSafeHwnd(), NHKFaces::kEnteredIP);
  s.SetFocus(entered);
  s.SetWindowText(entered, u"4.5e-43");
  EXPECT_DOUBLE_EQ(type.GetEnteredIP(), 4.5e-43);
  // 1e-38 is outside the limits: the type keeps the last accepted value, although the field now
  // shows another text.
  s.SetWindowText(entered, u"1e-38");
  EXPECT_DOUBLE_EQ(type.GetEnteredIP(), 4.5e-43);
}

TEST_F(HKFacesTest, TheSphereDisablesTheSourceGroupAndKeepsTheSource) {
  // The source is not the default one, so a reset to the computed parameter by the sphere would be
  // noticed.
  type.SetIPSelection(kHKEnteredIP);
  CHKEditor* page = Page();
  ASSERT_TRUE(page);
  EXPECT_TRUE(Enabled(*page, NHKFaces::kSource));
  button::Click(s.GetDlgItem(page->GetSafeHwnd(), NHKFaces::kSphere));
  EXPECT_EQ(type.GetPoreModel(), CHKCalc::kSphere);
  EXPECT_FALSE(Enabled(*page, NHKFaces::kSource));
  EXPECT_FALSE(Enabled(*page, NHKFaces::kSource + 1));
  EXPECT_EQ(type.GetIPSelection(), kHKEnteredIP);
  // Another geometry opens the group again.
  button::Click(s.GetDlgItem(page->GetSafeHwnd(), NHKFaces::kGeometry + 1));
  EXPECT_TRUE(Enabled(*page, NHKFaces::kSource));
}

TEST_F(HKFacesTest, ThePartListFollowsTheItemDataOfAPlotWithoutEntry) {
  type.GetPlotData(0).SetYQuantity(9);  // no entry for plot 1
  type.GetPlotData(1).SetYQuantity(3);
  // All part words start at 0, so a word that is set later can only come from the check below.
  for (int part = 0; part < 3; ++part) type.SetPartWord(part, 0);
  CHKEditor* page = Page();
  ASSERT_TRUE(page);
  CHVCheckListBoxField& list = *page->GetReportPartList();
  // The item data is the part number, 0 for the table and 1 and 2 for the plots. With plot 1 left
  // out, row 1 stands for part 2, so row and part number must not be mixed up.
  EXPECT_EQ(Values(list), (std::vector<int>{0, 2}));
  EXPECT_EQ(Texts(list), (std::vector<std::string>{"Tabular report", "dV/dw pore volume plot"}));
  // Row 1 is checked, and the word of part 2 is the one that changes.
  list.SetCheckNotify(1, true);
  EXPECT_EQ(type.GetPartWord(1), 0);
  EXPECT_EQ(type.GetPartWord(2), 1);
  EXPECT_TRUE(page->IsModified());
  list.SetSelection(1, true);
  // Editing goes through the same mapping: the selected row 1 has to open the page of part 2.
  page->EditSelectedPart(page->GetSelectedPart());
  auto* plot = dynamic_cast<HKPlotEditor*>(page->GetPages().Find(NHKFaces::PlotKey(2)));
  ASSERT_TRUE(plot);
  windows.push_back(plot->GetSafeHwnd());
  EXPECT_EQ(plot->GetKey(), 5145u);
}

TEST_F(HKFacesTest, ThePlotPageListsXQuantitiesByYAndRenamesItsPart) {
  HKPlotData& data = type.GetPlotData(0);
  data.SetYQuantity(2);
  data.SetOverlay(3);
  CHKEditor* page = Page();
  ASSERT_TRUE(page);
  page->GetReportPartList()->SetSelection(1, true);
  page->EditSelectedPart(page->GetSelectedPart());
  // Opened twice: one page.
  page->EditSelectedPart(1);
  auto* plot = dynamic_cast<HKPlotEditor*>(page->GetPages().Find(NHKFaces::PlotKey(1)));
  ASSERT_TRUE(plot);
  windows.push_back(plot->GetSafeHwnd());
  EXPECT_EQ(plot->GetKey(), 5144u);
  // A second page would appear as another child of the main window with the same title.
  int pages = 0;
  for (Hwnd h = s.GetWindow(main, GW_CHILD); h != kNoWindow; h = s.GetWindow(h, GW_HWNDNEXT))
    pages += CStr(s.GetWindowText(h)) == CStr::CStrFromId(5830) ? 1 : 0;
  EXPECT_LE(pages, 1);
  auto* y = dynamic_cast<CHVComboBoxField*>(plot->FindFieldById(NXYPlotFaces::kYQuantity));
  auto* x = dynamic_cast<CHVComboBoxField*>(plot->FindFieldById(NXYPlotFaces::kXQuantity));
  ASSERT_TRUE(x && y);
  EXPECT_EQ(Values(*y), (std::vector<int>{2, 3}));
  // The x list offers the quantities 0 to 7 except the current y quantity, here 2. Once y becomes
  // 3, 2 takes the place of 3 in the list.
  EXPECT_EQ(Values(*x), (std::vector<int>{0, 1, 7, 3, 4, 5, 6}));
  EXPECT_EQ(plot->GetTitle(), CStr::CStrFromId(5830));
  // Item 1 of the y list is quantity 3. One choice has to update the record, the x list, the page
  // title and the row in the part list of the option page.
  combobox::ChooseItem(s.GetDlgItem(plot->GetSafeHwnd(), NXYPlotFaces::kYQuantity), 1);
  EXPECT_EQ(data.GetYQuantity(), 3);
  EXPECT_EQ(data.GetXQuantity(), 0);  // it was the new y quantity
  EXPECT_EQ(Values(*x), (std::vector<int>{0, 1, 7, 2, 4, 5, 6}));
  EXPECT_EQ(plot->GetTitle(), CStr::CStrFromId(5831));
  EXPECT_EQ(page->GetReportPartList()->GetItemText(1), CStr::CStrFromId(5798));
  // The two curve flags never both off.
  *data.FlagData(0) = 1;
  *data.FlagData(1) = 0;
  // The flags were written straight into the record, so the page must read them again before the
  // click; otherwise its check boxes could still show the earlier state.
  plot->RefreshFields();
  button::Click(s.GetDlgItem(plot->GetSafeHwnd(), NXYPlotFaces::kFirstFlag));
  EXPECT_EQ(*data.FlagData(0), 0);
  EXPECT_EQ(*data.FlagData(1), 1);
  EXPECT_EQ(button::GetCheck(s.GetDlgItem(plot->GetSafeHwnd(), NXYPlotFaces::kSecondFlag)), 1);
}

TEST_F(HKFacesTest, ARestrictedUserGetsEveryFieldDisabled) {
  RestrictedFileSubsystem files;
  CHKEditor* page = Page();
  ASSERT_TRUE(page);
  // The fields are found first, so that the disabled checks below concern fields the page really
  // has.
  for (int id : {11204, 11213, 11032, 11221, 11224, 11225, 11020, 11011, 11007})
    ASSERT_TRUE(page->FindFieldById(id)) << id;
  for (int id : {11204, 11205, 11213, 11032, 11221, 11222, 11223, 11224, 11225, 11020, 11011, 11007})
    EXPECT_FALSE(Enabled(*page, id)) << id;
}

// The adsorptive dialog over a page: the adsorbent's edits survive a switch and back; Cancel restores all.
TEST_F(HKFacesTest, TheAdsorptiveDialogKeepsEditsAcrossASwitchAndCancelRestoresAll) {
  CHKPhysicalParams& params = type.GetPhysicalParams();
  // A full copy, since params refers to the very object that the dialog edits.
  const CHKPhysicalParams before = params;
  CHKEditor* page = Page();
  ASSERT_TRUE(page);
  std::string kept;
  testsupport::InputScript steps;
  steps.Then([&](Hwnd dialog) {
    const Hwnd adsorbent = s.GetDlgItem(dialog, NHKAdsFaces::kAdsorbentCombo);
    const Hwnd diameter = s.GetDlgItem(dialog, NHKAdsFaces::kAdsorbentValues[0]);
    ASSERT_NE(diameter, kNoWindow);
    s.SetFocus(diameter);
    s.SetWindowText(diameter, u"3.5");
    s.SetFocus(adsorbent);
    combobox::ChooseItem(adsorbent, 0);  // Aluminophosphate
    combobox::ChooseItem(adsorbent, 2);  // back
    // Read while the dialog is open, because the field is gone after Cancel.
    kept = CStr(s.GetWindowText(diameter)).ToUtf8();
    s.SendMessage(dialog, WM_COMMAND, IDCANCEL, 0);
  });
  steps.Install();
  page->EditAdsorptiveOptions();
  // The typed 3.5 comes back as 3.500, so the field was filled again from the stored value;
  // further digits are left open.
  EXPECT_EQ(kept.substr(0, 5), "3.500");
  EXPECT_EQ(params.GetAdsorbentIndex(), before.GetAdsorbentIndex());
  EXPECT_EQ(params.GetAdsorbateName(), before.GetAdsorbateName());
  for (int i = 0; i < 8; ++i)
    EXPECT_DOUBLE_EQ(params.GetAdsorbent(i).m_values.m_diameter, before.GetAdsorbent(i).m_values.m_diameter) << i;
  EXPECT_FALSE(page->IsModified());
}

TEST_F(HKFacesTest, OKMakesTheChoicesCurrentAndAFullTableRefusesANewName) {
  CHKPhysicalParams& params = type.GetPhysicalParams();
  // Five more names, G3 to G7, fill the table. Xe then finds no place, while Ar can still be
  // chosen.
  for (int i = 3; i < 8; ++i) params.SetParameter(CPhysParameter(CStr::FromUtf8("G" + std::to_string(i))));
  struct Case {
    const char* name;
    bool closes;
  };
  // The refused case has to run first: its checks expect the default N2 and adsorbent 2, and the
  // confirmed case changes both for good.
  for (const Case& c : {Case{"Xe", false}, Case{"Ar", true}}) {
    SCOPED_TRACE(c.name);
    HKAdsOptionsEditor dialog(main, nullptr, params, true);
    bool refused = false;
    std::string status;
    testsupport::InputScript steps;
    steps.Then([&](Hwnd window) {
      combobox::ChooseItem(s.GetDlgItem(window, NHKAdsFaces::kAdsorbentCombo), 4);  // Zeolite
      auto* combo = dynamic_cast<CHVComboBoxField*>(dialog.FindFieldById(NHKAdsFaces::kAdsorptiveCombo));
      ASSERT_TRUE(combo);
      const CStr name = CStr::FromUtf8(c.name);
      // A negative result means the list lacks the name, which is then added with item data -1 and
      // selected.
      if (combo->SelectItemByText(name, true) < 0) {
        combo->AddItem(name, -1, true);
        combo->SelectItemByText(name, true);
      }
      dialog.OnAdsorptiveChanged(nullptr);
      s.SendMessage(window, WM_COMMAND, IDOK, 0);
      // A refused OK leaves the window open. The message is read before Cancel closes it, and
      // without that Cancel RunModal would not return.
      refused = s.IsWindow(window) && s.IsWindowVisible(window);
      status = dialog.GetFieldMessage().ToUtf8();
      if (refused) s.SendMessage(window, WM_COMMAND, IDCANCEL, 0);
    });
    steps.Install();
    const bool confirmed = dialog.RunModal();
    EXPECT_EQ(confirmed, c.closes);
    EXPECT_EQ(refused, !c.closes);
    if (c.closes) {
      EXPECT_EQ(params.GetAdsorbentIndex(), 4);
      EXPECT_EQ(params.GetAdsorbateName().ToUtf8(), "Ar");
    } else {
      EXPECT_EQ(status, CStr::CStrFromId(NHKAdsFaces::kTableFullText).ToUtf8());
      EXPECT_EQ(params.GetAdsorbateName().ToUtf8(), "N2");
      // Zeolite had been chosen in the dialog too, yet the refusal followed by Cancel leaves the
      // old adsorbent.
      EXPECT_EQ(params.GetAdsorbentIndex(), 2);
      EXPECT_EQ(params.IndexOfName(CStr(u"Xe")), -1);
    }
  }
}

// The options dialog: the sphere disables the source group at once, a plot's dialog renames its part, and
// Cancel takes the whole type back, the plot record with it.
TEST_F(HKFacesTest, TheDialogAppliesItsRulesAndCancelTakesEverythingBack) {
  bool sourceDisabled = false;
  bool plotShown = false;
  std::string renamed;
  testsupport::InputScript steps;
  // The steps are listed in the order in which their dialogs open. The click on the edit button
  // runs the plot dialog inside this step, so the second step is finished before the renamed row
  // is read.
  steps.Then([&](Hwnd dialog) {
    button::Click(s.GetDlgItem(dialog, NHKFaces::kSphere));
    sourceDisabled = !s.IsWindowEnabled(s.GetDlgItem(dialog, NHKFaces::kSource));
    const Hwnd list = s.GetDlgItem(dialog, NHKFaces::kPartList);
    const Rect item = listbox::GetItemRect(list, 1);
    s.Click(list, Point{item.left + 40, item.top + 1});  // the text, right of the check square
    s.DispatchPending();
    s.Click(s.GetDlgItem(dialog, NHKFaces::kEditPart));  // the plot dialog runs in this step
    renamed = CStr(listbox::GetText(list, 1)).ToUtf8();
    s.SendMessage(dialog, WM_COMMAND, IDCANCEL, 0);
  });
  steps.Then([&](Hwnd plot) {
    const Hwnd y = s.GetDlgItem(plot, NXYPlotFaces::kYQuantity);
    ASSERT_NE(y, kNoWindow);
    plotShown = true;
    combobox::ChooseItem(y, 1);  // dV/dw
    s.SendMessage(plot, WM_COMMAND, IDOK, 0);
  });
  steps.Install();
  EXPECT_FALSE(type.EditOptionsModal(nullptr));
  EXPECT_TRUE(sourceDisabled);
  EXPECT_TRUE(plotShown);
  EXPECT_EQ(renamed, CStr::CStrFromId(5798).ToUtf8());
  // The plot dialog was confirmed with OK, but Cancel in the outer dialog still takes its y
  // quantity back from 3 to 2.
  EXPECT_EQ(type.GetPoreModel(), CHKCalc::kSlit);
  EXPECT_EQ(type.GetPlotData(0).GetYQuantity(), 2);
}

TEST_F(HKFacesTest, WithTheEnteredParameterOnlyTheDiametersCanBeEdited) {
  // The last argument is false here, where the table test above passes true.
  HKAdsOptionsEditor dialog(main, nullptr, type.GetPhysicalParams(), false);
  std::vector<int> enabled;
  testsupport::InputScript steps;
  steps.Then([&](Hwnd window) {
    for (const int* ids : {NHKAdsFaces::kAdsorbentValues, NHKAdsFaces::kAdsorptiveValues})
      for (int k = 0; k < 5; ++k)
        if (s.IsWindowEnabled(s.GetDlgItem(window, ids[k]))) enabled.push_back(ids[k]);
    s.SendMessage(window, WM_COMMAND, IDCANCEL, 0);
  });
  steps.Install();
  EXPECT_FALSE(dialog.RunModal());
  // Of five values in each group two stay open: 11233 and 11236 for the adsorbent, 11261 and 11264
  // for the adsorptive.
  EXPECT_EQ(enabled, (std::vector<int>{11233, 11236, 11261, 11264}));
}

}  // namespace hk_faces_test
