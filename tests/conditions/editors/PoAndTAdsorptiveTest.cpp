// The adsorptive, Psat table and pressure-unit controls of the Po and temperature pages, over an
// adsorptive folder of real files and hosted in a container so that the pages they open are real.
#include <algorithm>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "../ConditionsFixtures.h"
#include "../FakeCollectedData.h"
#include "AdsorptiveFolderFixture.h"
#include "common/FakeLogUI.h"
#include "common/MainWindowTest.h"
#include "common/TempFolder.h"
#include "conditions/editors/combos/AdsorptiveComboBox.h"
#include "conditions/editors/combos/LocalAdsorptiveCombo.h"
#include "conditions/editors/poandt/CombinedPoAndTEditor.h"
#include "conditions/editors/poandt/GasCollPoAndTEditor.h"
#include "conditions/editors/poandt/SeparateCollPoAndTEditor.h"
#include "conditions/editors/poandt/SeparatePoAndTEditor.h"
#include "conditions/parts/GasCollPoAndT.h"
#include "conditions/PoAndTDC.h"
#include "conditions/PoSelection.h"
#include "foundation/messages/UserMessage.h"
#include "foundation/numbers/UnitSelection.h"
#include "foundation/text/Format.h"
#include "gas/adsorptive/AdsorptiveData.h"
#include "gas/adsorptive/AdsorptiveDataSubset.h"
#include "gas/editors/PSatTableEditor.h"
#include "persistence/files/FileManager.h"
#include "persistence/subsetfile/FAttrTable.h"
#include "persistence/subsets/SubsetRegistry.h"
#include "platform/win/controls/ButtonControl.h"
#include "platform/win/controls/ComboBoxControl.h"
#include "ui/container/Container.h"
#include "ui/fileselect/FileSelectorInfo.h"

namespace win = platform::win;

namespace {

// One adsorptive file as Save writes it. The same values serve as the expected result once a box
// has loaded the file, so a test needs no second copy of them.
struct SGasFile {
  const char* file;
  const char16_t* name;
  const char16_t* mnemonic;
  std::vector<std::pair<double, double>> psat;  // pressure, temperature
  double manifold;
  // A value of 1 marks a blend, which some pages leave out of their box.
  uint16_t blend;
};

// The points of each gas are in rising order, so a range text runs from the first pair to the
// last: Krypton reads 2.0 to 9.0, and its middle point at 3.0 does not show.
const SGasFile kArgon{"ar.ADP", u"Argon", u"Ar", {{150.0, 80.0}, {760.0, 87.3}}, 950.0, 0};
const SGasFile kKrypton{"kr.ADP", u"Krypton", u"Kr", {{2.0, 77.0}, {3.0, 80.0}, {9.0, 90.0}}, 700.0, 0};
const SGasFile kBlend{"mix.ADP", u"Argon blend", u"ArX", {{150.0, 80.0}, {700.0, 86.0}}, 900.0, 1};

// Holds two sets of data for the pages. Make builds analysis conditions holding xenon, with a
// separate argon as the saturation gas; MakeCollected adds collected data with an argon of its
// own. Because the names differ, a test can tell which object a control reads or writes. Host puts
// a page in a fresh container, and the control helpers then act on that page.
class PoAndTAdsorptiveTest : public testsupport::MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    ResetUserMessagesForTest();
    InstallFakeLog(logRecord);
    folder = std::make_unique<conditionstest::CAdsorptiveFolder>(m_tmp.Path());
    for (const SGasFile* gas : {&kArgon, &kKrypton, &kBlend}) Save(*gas);
  }
  // The container goes first because its pages work on the data released after it. The record was
  // built on psatGas and subset, and kept on subset, so these go in the opposite order to their
  // creation.
  void TearDown() override {
    if (container) s.DestroyWindow(container->GetSafeHwnd());
    kept.reset();
    record.reset();
    psatGas.reset();
    subset.reset();
    // The pressure symbol is a selection shared by the whole program. Id 38 is the one shown as
    // "Po", and leaving 39 selected would change the texts of later tests.
    GetUnitSelection_GasPressureSym()->Select(38);
    folder.reset();
    ResetUserMessagesForTest();
    MainWindowTest::TearDown();
  }
  void Save(const SGasFile& gas) {
    CGasAdsAdsorptiveData file(folder->Path(gas.file), kHVIEditing, 320, CStr(u"N2"));
    SAdsorptiveData& p = file.GetProperties();
    p.gasName = CStr(gas.name);
    p.mnemonic = CStr(gas.mnemonic);
    // Clears whatever points new data starts with, so that the file holds exactly the ones listed
    // for the gas.
    p.psatTable.Clear();
    for (const auto& [pressure, temperature] : gas.psat) p.psatTable.Add(pressure, temperature);
    p.maxManifoldPressure.SetValue(gas.manifold);
    p.blend = gas.blend;
    ASSERT_TRUE(file.SaveAsFile(CFileSpec()));
  }
  // Conditions holding xenon, which no file of the folder holds.
  void Make(std::initializer_list<uint32_t> caps, uint16_t po, uint16_t temperature = kTempEntered) {
    // The record goes before the gas and the subset it points to, and both are then rebuilt for
    // the new capabilities.
    record.reset();
    psatGas.reset();
    subset = std::make_unique<conditionstest::CStubSubset>(caps);
    psatGas = std::make_unique<CPsatAdsorptiveData>(subset.get());
    // Differs from the record's xenon on purpose: a box showing Argon here works on the saturation
    // gas, one showing Xenon on the conditions.
    psatGas->GetProperties().gasName = CStr(u"Argon");
    record = std::make_unique<PoAndTDC>(subset.get(), psatGas.get());
    record->m_poOption = po;
    record->m_temperatureOption = temperature;
    record->m_gasMnemonic = CStr(u"Xe");
    record->m_gasName = CStr(u"Xenon");
    record->m_psatTable.Clear();
    record->m_psatTable.Add(500.0, 160.0);
    record->m_psatTable.Add(800.0, 166.0);
    record->m_maxManifoldPressure = 800.0;
  }
  // Builds a page on the current record, so Make has to come first.
  template <typename Editor>
  Editor* Open(uint32_t templateId, bool entryOnly = false) {
    return Host([&](win::Hwnd parent) { return new Editor(templateId, record.get(), parent, CFileSpec(), entryOnly); });
  }
  // The page that make builds in a new container.
  template <typename Make>
  auto Host(Make make) {
    // Destroying the old container takes its page along, so pointers to an earlier page are no
    // longer valid after this.
    if (container) s.DestroyWindow(container->GetSafeHwnd());
    container = new CContainer(static_cast<CContainer*>(nullptr));  // deleted with its window
    EXPECT_TRUE(container->CreateWithRect(win::Rect{0, 0, 900, 600}));
    // A window counts as visible only while its parents are visible too, so the Visible checks
    // depend on the container being shown.
    s.ShowWindow(container->GetSafeHwnd(), win::SW_SHOW);
    auto* editor = make(container->GetSafeHwnd());
    // Control and the helpers built on it look in this page, so it is set before a test touches
    // any control.
    page = editor;
    container->SelectPage(0, false);
    return editor;
  }
  // Collected data of a product with the capabilities whose kept adsorptive is argon and whose Po
  // option reads table D.
  void MakeCollected(std::set<uint32_t> caps) {
    // Called for the subset it creates, on which the kept adsorptive is built next. The record it
    // also makes is handed to the separate page as its analysis conditions.
    Make({}, kPoFromPsatGas);
    kept = std::make_unique<CGasAdsAdsorptiveData>(subset.get(), 337, CStr(u"N2"));
    kept->GetProperties().gasName = CStr(u"Argon");
    kept->SetMnemonic(CStr(u"Ar"));
    collected.m_caps = std::move(caps);
    collected.m_poAndT.SetOwner(&collected, kept.get());
    // One reading in table D gives the saturation-gas option something to read before that option
    // is set.
    collected.m_poAndT.GetTableD().SetPoint(0, 760.0, 0);
    collected.m_poAndT.SetPoOption(kPoFromPsatGas);
    collected.m_poAndT.SetTemperatureOption(kTempCalculated);
  }
  // Looks the control up on each call, so the result follows the page hosted last.
  win::Hwnd Control(int id) const { return s.GetDlgItem(page->GetSafeHwnd(), id); }
  bool Enabled(int id) const { return s.IsWindowEnabled(Control(id)); }
  bool Visible(int id) const { return s.IsWindowVisible(Control(id)); }
  CStr Text(int id) const { return CStr(s.GetWindowText(Control(id))); }
  void Click(int id) { win::button::Click(Control(id)); }
  // Chooses the item of the box with the text as the user does.
  void Choose(int id, const char16_t* text) {
    // The search is for the whole text, so "Argon" cannot stop at "Argon blend". Starting after
    // index -1 covers the list from its first item.
    const int index = win::combobox::FindStringExact(Control(id), -1, text);
    ASSERT_GE(index, 0) << CStr(text).ToUtf8();
    // Acts as a user's choice, so the page's own handling runs and no handler has to be called by
    // hand.
    win::combobox::ChooseItem(Control(id), index);
  }
  std::vector<std::string> Items(int id) const {
    std::vector<std::string> out;
    for (int i = 0; i < win::combobox::GetCount(Control(id)); ++i)
      out.push_back(CStr(win::combobox::GetLBText(Control(id), i)).ToUtf8());
    return out;
  }
  // Turns a table into the pairs SGasFile uses, so that a loaded table can be compared with the
  // file's points directly.
  static std::vector<std::pair<double, double>> Points(const CPsatVsT& table) {
    std::vector<std::pair<double, double>> out;
    for (const auto& p : table.Points()) out.emplace_back(p.pressure, p.temperature);
    return out;
  }
  // Builds the expected range text with the same field type and formatting as the page, so the
  // comparison holds for whichever pressure unit is selected.
  static CStr Range(uint32_t text, double first, double last, const CStr& unit) {
    return FormatId(text, DPoPress(first).FormatForField(), DPoPress(last).FormatForField(), unit);
  }
  // The editors of that class in the child containers.
  template <typename E>
  std::vector<E*> OpenPages() const {
    // Walks the windows directly inside each child container, from the first child through its
    // siblings. FindHandler gives null for a window whose handler is not an E, so other controls
    // are passed over.
    std::vector<E*> out;
    for (size_t i = 0; i < container->GetChildCount(); ++i)
      for (win::Hwnd w = s.GetWindow(container->GetChild(static_cast<int>(i))->GetSafeHwnd(), win::GW_CHILD);
           w != win::kNoWindow; w = s.GetWindow(w, win::GW_HWNDNEXT))
        if (E* editor = s.FindHandler<E>(w)) out.push_back(editor);
    return out;
  }

  // Declared before the folder object, so the directory is still there when that object is
  // destroyed.
  testsupport::TempFolder m_tmp{"potbox-", "/tmp"};
  std::unique_ptr<conditionstest::CAdsorptiveFolder> folder;
  std::shared_ptr<SFakeLogRecord> logRecord;
  std::unique_ptr<conditionstest::CStubSubset> subset;
  std::unique_ptr<CPsatAdsorptiveData> psatGas;
  std::unique_ptr<PoAndTDC> record;
  // The adsorptive of the collected data, used by the tests that call MakeCollected; it stays null
  // in the others.
  std::unique_ptr<CGasAdsAdsorptiveData> kept;
  conditionstest::CFakeCollectedData collected;
  CContainer* container = nullptr;
  CHVEditor* page = nullptr;  // deleted with its window
};

TEST_F(PoAndTAdsorptiveTest, TheBoxLoadsAChosenFileAndItsFirstEntryReturnsToTheHeldAdsorptive) {
  Make({}, kPoFromPsatGas);
  auto* editor = Open<CSeparatePoAndTEditor>(CSeparatePoAndTEditor::kTemplateId);
  ASSERT_NE(editor->GetAdsorptiveSelector(), nullptr);
  // Xenon has no file and heads the list as the held gas. The blend stands after Krypton although
  // its name would sort before it, so the list is not simply alphabetical.
  EXPECT_EQ(Items(11751), (std::vector<std::string>{"Xenon", "Argon", "Krypton", "Argon blend"}));
  EXPECT_EQ(Text(11752), CStr(u"Xe"));
  EXPECT_EQ(Text(11755), Range(6250, 500.0, 800.0, DPoPress().GetUnitLabel()));
  EXPECT_TRUE(Enabled(11751));

  // The choice replaces name, mnemonic, table and manifold limit together. The two range texts
  // must then follow the new table's first and last points.
  Choose(11751, u"Krypton");
  EXPECT_EQ(record->m_gasMnemonic, CStr(u"Kr"));
  EXPECT_EQ(record->m_gasName, CStr(u"Krypton"));
  EXPECT_EQ(Points(record->m_psatTable), kKrypton.psat);
  EXPECT_EQ(record->m_maxManifoldPressure, 700.0);
  EXPECT_EQ(Text(11752), CStr(u"Kr"));
  EXPECT_EQ(Text(11755), Range(6250, 2.0, 9.0, DPoPress().GetUnitLabel()));
  EXPECT_EQ(Text(11756), FormatId(6251, DPsatTemperature(77.0).FormatForField(),
                                  DPsatTemperature(90.0).FormatForField(), DPsatTemperature().GetUnitLabel()));
  EXPECT_TRUE(editor->IsModified());

  // No file holds xenon and the record has just been overwritten, so these values can come back
  // only from a copy kept since the page opened.
  Choose(11751, u"Xenon");
  EXPECT_EQ(record->m_gasMnemonic, CStr(u"Xe"));
  EXPECT_EQ(record->m_gasName, CStr(u"Xenon"));
  EXPECT_EQ(Points(record->m_psatTable), (std::vector<std::pair<double, double>>{{500.0, 160.0}, {800.0, 166.0}}));
  EXPECT_EQ(record->m_maxManifoldPressure, 800.0);

  // A file that went away after the listing leaves the conditions as they are.
  std::filesystem::remove(m_tmp.Path() / kArgon.file);
  // The box still lists Argon from before the removal, so the choice itself works and the load
  // fails. Xenon stays in the record.
  Choose(11751, u"Argon");
  EXPECT_EQ(record->m_gasName.ToUtf8(), "Xenon");

  // The box belongs to the Po from the saturation gas.
  Click(12606);
  EXPECT_FALSE(Enabled(11751));
}

TEST_F(PoAndTAdsorptiveTest, ThePsatTableButtonOpensOneEditorOnTheConditionsTable) {
  Make({}, kPoFromPsatGas);
  Open<CSeparatePoAndTEditor>(CSeparatePoAndTEditor::kTemplateId);
  // Loads argon first, which gives the table the first point of 150.0 that the grid edit below
  // changes.
  Choose(11751, u"Argon");
  Click(11754);
  // A second click must find the editor already open, so the container still has one child
  // afterwards.
  Click(11754);
  EXPECT_EQ(container->GetChildCount(), 1u);
  ASSERT_EQ(OpenPages<PSatTableEditor>().size(), 1u);
  PSatTableEditor* table = OpenPages<PSatTableEditor>().front();
  EXPECT_NE(table->GetTitle().FindText(CStr(u"Argon")), -1);
  // The grid edits the conditions' own table.
  ASSERT_TRUE(table->GetTable()->CommitCellText(0, 0, DPoPress(160.0).FormatForField()));
  // The new pressure passes through field text and unit conversion, hence the tolerance. Going
  // from 150 to 160 keeps the point below 760, so it remains the first one.
  EXPECT_NEAR(record->m_psatTable.GetFirstPressure(), 160.0, 1e-3);
}

TEST_F(PoAndTAdsorptiveTest, WithoutThePsatButtonTheLocalBoxEditsThePoAdsorptive) {
  // Without capability 8196 only pure gases are offered.
  Make({1048, 1053}, kPoFromPsatGas);
  auto* editor = Open<CSeparatePoAndTEditor>(CSeparatePoAndTEditor::kAllChoicesTemplateId);
  CLocalAdsorptiveCombo* box = editor->GetLocalAdsorptiveBox();
  ASSERT_NE(box, nullptr);
  // The page has one box or the other under id 11751: here the local box, and therefore no
  // adsorptive selector.
  EXPECT_EQ(editor->GetAdsorptiveSelector(), nullptr);
  std::vector<std::string> items = Items(11751);
  EXPECT_EQ(std::count(items.begin(), items.end(), "Argon blend"), 0);
  // Shows the saturation gas, not the xenon held by the conditions; the choice below is
  // accordingly checked on psatGas.
  EXPECT_EQ(CStr(s.GetWindowText(Control(11751))), CStr(u"Argon"));
  Choose(11751, u"Krypton");
  EXPECT_EQ(psatGas->GetFullName(), CStr(u"Krypton"));
  EXPECT_TRUE(Enabled(11751));
  EXPECT_TRUE(Enabled(12615));
  // With the entered Po chosen, neither the box nor the button that opens the adsorptive editor
  // has a use, so both are disabled.
  Click(12606);
  EXPECT_FALSE(Enabled(11751));
  EXPECT_FALSE(Enabled(12615));

  // The same page with capability 8196 added, which brings the blend into the list.
  Make({1048, 1053, 8196}, kPoFromPsatGas);
  Open<CSeparatePoAndTEditor>(CSeparatePoAndTEditor::kAllChoicesTemplateId);
  items = Items(11751);
  EXPECT_EQ(std::count(items.begin(), items.end(), "Argon blend"), 1);
}

TEST_F(PoAndTAdsorptiveTest, TheAdsorptiveEditorLocksTheBoxWhileItIsOpen) {
  Make({1048, 1053}, kPoFromPsatGas);
  auto* editor = Open<CSeparatePoAndTEditor>(CSeparatePoAndTEditor::kAllChoicesTemplateId);
  Click(12615);
  CHVEditor* gasEditor = editor->GetAdsorptiveEditor();
  ASSERT_NE(gasEditor, nullptr);
  EXPECT_EQ(gasEditor->GetTitle(), CStr::CStrFromId(8247));
  // Box and editor work on the same gas, so the box is disabled while the editor could change it.
  EXPECT_FALSE(Enabled(11751));
  // Clicking again with the editor open must not open another one.
  Click(12615);
  EXPECT_EQ(container->GetChildCount(), 1u);
  // The editor changes the gas; closing it shows the change and frees the box.
  psatGas->GetProperties().gasName = CStr(u"Krypton");
  // Destroying the child container closes the editor inside it. The page has to drop its pointer,
  // enable the box and read the gas name again, which is why Krypton appears.
  s.DestroyWindow(container->GetChild(0)->GetSafeHwnd());
  EXPECT_EQ(editor->GetAdsorptiveEditor(), nullptr);
  EXPECT_TRUE(Enabled(11751));
  EXPECT_EQ(CStr(s.GetWindowText(Control(11751))), CStr(u"Krypton"));
}

// Symbol id 38 reads "Po" and 39 reads "p°". One choice in the box has to reach the shared
// selection, the captions and the page title alike.
TEST_F(PoAndTAdsorptiveTest, TheUnitBoxSwitchesThePoUnitOfEveryText) {
  Make({}, kPoEntered);
  auto* editor = Open<CCombinedPoAndTEditor>(CCombinedPoAndTEditor::kTemplateId);
  EXPECT_EQ(Items(11742), (std::vector<std::string>{"Po", "p°"}));
  EXPECT_TRUE(Visible(11742));
  EXPECT_EQ(Text(11744), CStr(u"Po"));
  Choose(11742, u"p°");
  EXPECT_EQ(GetUnitSelection_GasPressureSym()->GetSelectedId(), 39);
  EXPECT_EQ(Text(11744), CStr(u"p°"));
  EXPECT_EQ(Text(11725), CPoAndTDC::PoSelectionText(5, false));
  EXPECT_NE(Text(11725).FindText(CStr(u"p°")), -1);
  EXPECT_EQ(editor->GetTitle(), FormatId(6247, CStr(u"p°")));
  // A second page follows the unit the first one chose.
  GetUnitSelection_GasPressureSym()->Select(38);
  // Selecting on the shared object does not go through the page's box, so this call is what
  // announces the change to the open page.
  NotifyUnitSelectionChanged();
  EXPECT_EQ(CStr(s.GetWindowText(Control(11742))), CStr(u"Po"));
  // Entry-only keeps the unit box with the entered Po out of sight.
  editor->SetEntryOnly(true);
  EXPECT_FALSE(Visible(11742));
  EXPECT_FALSE(Visible(11744));
}

TEST_F(PoAndTAdsorptiveTest, TheCombinedPageTakesTheHeldFileAtOnceAndShowsTheBoxForTheSaturationGas) {
  Make({}, kPoFromPsatGas, kTempCalculated);
  // Just the name is changed to argon. The mnemonic and table are still xenon's, so finding
  // argon's values after opening proves that the file was read.
  record->m_gasName = CStr(u"Argon");
  auto* editor = Open<CCombinedPoAndTEditor>(CCombinedPoAndTEditor::kTemplateId);
  ASSERT_NE(editor->GetAdsorptiveSelector(), nullptr);
  // The file of the held name is selected and read as the page opens; the page is not modified.
  EXPECT_EQ(Points(record->m_psatTable), kArgon.psat);
  EXPECT_EQ(record->m_gasMnemonic, CStr(u"Ar"));
  EXPECT_FALSE(editor->IsModified());
  EXPECT_TRUE(Visible(11751));
  EXPECT_TRUE(Visible(11754));
  Choose(11751, u"Krypton");
  EXPECT_EQ(Points(record->m_psatTable), kKrypton.psat);
  // Offset 5 is the entered Po. It trades the box and the table button for the unit box.
  Click(CCombinedPoAndTEditor::kFirstSelectionId + 5);
  EXPECT_FALSE(Visible(11751));
  EXPECT_FALSE(Visible(11754));
  EXPECT_TRUE(Visible(11742));
}

TEST_F(PoAndTAdsorptiveTest, TheCollectedSeparatePageLoadsIntoTheKeptAdsorptiveWithItsEditor) {
  MakeCollected({1043, 1048, 8207});
  // This constructor takes the collected data as well as the conditions, so the page is built in a
  // function passed to Host instead of through Open.
  auto* editor = Host([&](win::Hwnd parent) {
    return new CSeparateCollPoAndTEditor(CSeparatePoAndTEditor::kAllChoicesTemplateId, &collected.m_poAndT,
                                         record.get(), parent, CFileSpec(), false);
  });
  ASSERT_NE(editor->GetLocalAdsorptiveBox(), nullptr);
  EXPECT_TRUE(Enabled(11751));
  EXPECT_TRUE(Enabled(12616));
  // Opening the page may already have sent notices, so the count is taken here and one choice has
  // to add exactly one.
  const int notices = collected.m_notices;
  Choose(11751, u"Krypton");
  EXPECT_EQ(kept->GetFullName(), CStr(u"Krypton"));
  EXPECT_EQ(collected.m_notices, notices + 1);
  // As on the analysis page, the open editor disables the box and closing it enables the box
  // again.
  Click(12615);
  ASSERT_NE(editor->GetAdsorptiveEditor(), nullptr);
  EXPECT_FALSE(Enabled(11751));
  s.DestroyWindow(container->GetChild(0)->GetSafeHwnd());
  EXPECT_TRUE(Enabled(11751));
  // Entered Po: the adsorptive controls rest.
  Click(12606);
  EXPECT_FALSE(Enabled(11751));
  EXPECT_FALSE(Enabled(12615));
}

TEST_F(PoAndTAdsorptiveTest, WithoutTheAdsorptiveEditorTheCollectedPageOffersThePsatTable) {
  // Of the capabilities in the test above just 1043 is left: the box is then disabled and the
  // saturation table is what can be opened.
  MakeCollected({1043});
  Host([&](win::Hwnd parent) {
    return new CSeparateCollPoAndTEditor(CSeparatePoAndTEditor::kTemplateId, &collected.m_poAndT, record.get(), parent,
                                         CFileSpec(), false);
  });
  EXPECT_FALSE(Enabled(11751));
  // The mnemonic is that of the kept argon, although the conditions passed along hold "Xe".
  EXPECT_EQ(Text(11752), CStr(u"Ar"));
  EXPECT_TRUE(Enabled(11754));
  EXPECT_FALSE(Visible(11755));
  Click(11754);
  EXPECT_EQ(container->GetChildCount(), 1u);
  ASSERT_EQ(OpenPages<PSatTableEditor>().size(), 1u);
  // The entered Po disables the table button and the mnemonic, as neither belongs to it.
  Click(12606);
  EXPECT_FALSE(Enabled(11754));
  EXPECT_FALSE(Enabled(11752));
}

TEST_F(PoAndTAdsorptiveTest, TheCollectedCombinedPageHasTheUnitBoxAndThePsatTable) {
  // With no capabilities the box is still visible and names the kept gas, but it cannot be
  // changed.
  MakeCollected({});
  Host([&](win::Hwnd parent) {
    return new CGasCollPoAndTEditor(CGasCollPoAndTEditor::kTemplateId, &collected.m_poAndT, parent, CFileSpec(), false);
  });
  EXPECT_TRUE(Visible(11751));
  EXPECT_FALSE(Enabled(11751));
  EXPECT_EQ(CStr(s.GetWindowText(Control(11751))), CStr(u"Argon"));
  Click(11754);
  Click(11754);
  EXPECT_EQ(container->GetChildCount(), 1u);
  ASSERT_EQ(OpenPages<PSatTableEditor>().size(), 1u);
  // The unit box is checked after the entered Po is chosen, and its new symbol must also show in
  // that option's caption.
  Click(CGasCollPoAndTEditor::kFirstSelectionId + kPoSelEntered);
  EXPECT_TRUE(Visible(11742));
  Choose(11742, u"p°");
  EXPECT_EQ(GetUnitSelection_GasPressureSym()->GetSelectedId(), 39);
  EXPECT_EQ(Text(CGasCollPoAndTEditor::kFirstSelectionTextId + kPoSelEntered), CPoAndTDC::PoSelectionText(5, true));
}

}  // namespace
