/*
 * Drives the analysis conditions editors through real windows and checks both the controls and the
 * conditions behind them. Make builds the conditions for a product with chosen capabilities, and
 * Open then puts an editor for them into a container, optionally with another participant on the
 * hub that reports the file as in use. Part buttons open further editors in child containers, made
 * by a process-wide maker that some tests replace and clear again. The last test needs no window
 * and checks just the choice of templates.
 */
#include <initializer_list>
#include <map>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "../ConditionsFixtures.h"
#include "common/FakeLogUI.h"
#include "common/MainWindowTest.h"
#include "common/TempFolder.h"
#include "conditions/analysis/GasAdsAnalysisCond.h"
#include "conditions/editors/analysis/ConditionsPartEditors.h"
#include "conditions/editors/analysis/GasAdsAnalysisCondEditor.h"
#include "conditions/editors/analysis/GasAdsAnalysisEquilEditor.h"
#include "conditions/editors/analysis/PTAnalysisCondEditor.h"
#include "conditions/editors/poandt/CombinedPoAndTEditor.h"
#include "conditions/editors/poandt/PoAndTEditors.h"
#include "conditions/editors/poandt/SeparatePoAndTEditor.h"
#include "conditions/editors/tables/GasAdsOptionEditors.h"
#include "conditions/editors/tables/GasAdsPressTableEditor.h"
#include "conditions/editors/tables/PTable.h"
#include "conditions/parts/GasAdsFreespace.h"
#include "conditions/PoAndTDC.h"
#include "conditions/pressure/GasAdsPressureOpt.h"
#include "conditions/pressure/PressureTable.h"
#include "foundation/messages/UserMessage.h"
#include "foundation/numbers/UnitSelection.h"
#include "foundation/text/Format.h"
#include "gas/models/NISTRefProp.h"
#include "persistence/files/FileManager.h"
#include "persistence/files/HVIHub.h"
#include "persistence/subsets/ProductCaps.h"
#include "persistence/subsets/SubsetOptions.h"
#include "persistence/subsets/SubsetRegistry.h"
#include "platform/win/controls/ButtonControl.h"
#include "ui/container/Container.h"
#include "ui/dialogs/DialogFont.h"
#include "ui/fields/RadioField.h"

namespace win = platform::win;

namespace {

// Links the two halves of Make: the capabilities are registered under this name and the conditions
// are given it as their product family.
constexpr char16_t kProduct[] = u"Conditions editor test";

// A conditions file of a product with the given capabilities, edited in a container of its own, with
// another holder on the hub that answers the file's state.
class AnalysisCondEditorTest : public testsupport::MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    ResetUserMessagesForTest();
    // Message boxes are recorded instead of shown, and answered from log->replies.
    log = InstallFakeLog(logRecord);
    CreateFileManager(u"Aldrane K618");
    ClearSubsetTypeRegistry();
    RegisterSubsetType(302, MakeGasAdsAnalysisCond, 4);
  }
  void TearDown() override {
    // The editors in the container point to the conditions, so their windows must go before the
    // conditions are deleted below. The pointer is null when a test has already closed the window.
    if (container) s.DestroyWindow(container->GetSafeHwnd());
    GetHub()->RemoveParticipant(&holder);
    // The conditions hold an open file and are therefore released while the file manager still
    // exists.
    conditions.reset();
    ClearSubsetTypeRegistry();
    ClearProductCaps();
    DestroyFileManager();
    ResetUserMessagesForTest();
    MainWindowTest::TearDown();
  }
  CFileSpec Path(const std::string& name) const { return CFileSpec(CStr::FromUtf8((m_tmp.Path() / name).string())); }
  // Only the listed capabilities are set; those of an earlier call are cleared. A test that calls
  // this again must close the open editor first, because the conditions it points to are replaced.
  void Make(std::initializer_list<uint32_t> caps) {
    auto set = std::make_shared<CSubsetOptions>();
    for (uint32_t id : caps) set->SetFlag(id, 1);
    ClearProductCaps();
    RegisterProductCaps(kProduct, set);
    conditions = std::make_unique<CGasAdsAnalysisCond>(Path("a.ANC"), kHVIEditing);
    conditions->SetProductFamily(kProduct);
  }
  // The editor in a container; a non-zero state is the other holder's answer.
  template <typename E = CGasAdsAnalysisCondEditor>
  E* Open(uint32_t templateId, uint16_t state = 0) {
    // The holder joins before the editor is built, so the editor already finds the other
    // participant's state when it opens.
    if (state != 0) {
      holder.status = state;
      GetHub()->JoinSubset(&holder, 0, conditions->GetFileName(), kHVIReading);
    }
    container = new CContainer(static_cast<CContainer*>(nullptr));  // deleted with its window
    // ASSERT macros need a function returning void, so this helper can only record the failure and
    // go on.
    EXPECT_TRUE(container->CreateWithRect(win::Rect{0, 0, 900, 600}));
    auto* editor = new E(templateId, conditions.get(), container->GetSafeHwnd());
    page = editor;
    return editor;
  }
  // Looks in the editor opened last, since page is replaced by each call of Open.
  win::Hwnd Control(int id) const { return s.GetDlgItem(page->GetSafeHwnd(), id); }
  bool Enabled(int id) const { return s.IsWindowEnabled(Control(id)); }
  void Click(int id) { win::button::Click(Control(id)); }

  testsupport::TempFolder m_tmp{"ancedit-", "/tmp"};
  std::shared_ptr<SFakeLogRecord> logRecord;
  CFakeLogUI* log = nullptr;
  CHVIHub ownHub;  // the hub when the file manager brings none
  conditionstest::CStatusHolder holder;
  std::unique_ptr<CGasAdsAnalysisCond> conditions;
  // Not owned here: the object is deleted with its window. A test that destroys the window must
  // set this to null or open a new container, or TearDown would use a dangling pointer.
  CContainer* container = nullptr;
  CHVEditor* page = nullptr;
};

// The editor remembers the window of each part. A second click finds it and opens no further
// child, so the count stays at 1, then goes to 2 for a different part.
TEST_F(AnalysisCondEditorTest, APartButtonClickedTwiceShowsTheWindowOpenedFirst) {
  Make({1028});
  auto* editor = Open(CGasAdsAnalysisCondEditor::kTemplateId);
  Click(CGasAdsAnalysisCondEditor::kEquilibrationId);
  CGasAdsAnalysisEquilEditor* equilibration = editor->GetEquilibrationEditor();
  ASSERT_NE(equilibration, nullptr);
  EXPECT_EQ(container->GetChildCount(), 1u);
  EXPECT_EQ(equilibration->GetContainer(), container->GetChild(0));
  Click(CGasAdsAnalysisCondEditor::kEquilibrationId);
  EXPECT_EQ(container->GetChildCount(), 1u);
  EXPECT_EQ(editor->GetEquilibrationEditor(), equilibration);
  Click(CGasAdsAnalysisCondEditor::kPreparationId);
  Click(CGasAdsAnalysisCondEditor::kPreparationId);
  EXPECT_EQ(container->GetChildCount(), 2u);
  // Closing a remembered editor's window forgets it.
  s.DestroyWindow(container->GetChild(0)->GetSafeHwnd());
  EXPECT_EQ(editor->GetEquilibrationEditor(), nullptr);
}

TEST_F(AnalysisCondEditorTest, SwitchingTheCollectTypeClosesThePagesOfTheOtherType) {
  Make({1028});
  // Type 0 collects to the pressure table and type 1 by dosing. The button for the other type's
  // page is disabled.
  conditions->SetCollectType(0);
  auto* editor = Open(CGasAdsAnalysisCondEditor::kTemplateId);
  EXPECT_FALSE(Enabled(CGasAdsAnalysisCondEditor::kDoseOptionsId));
  Click(CGasAdsAnalysisCondEditor::kPressureTableId);
  ASSERT_NE(editor->GetPressureTableEditor(), nullptr);

  // An unmodified table closes without a question.
  Click(CGasAdsAnalysisCondEditor::kCollectByDosingId);
  EXPECT_EQ(conditions->GetCollectType(), 1);
  EXPECT_TRUE(logRecord->boxes.empty());
  EXPECT_EQ(container->GetChildCount(), 0u);
  EXPECT_EQ(editor->GetPressureTableEditor(), nullptr);
  EXPECT_FALSE(Enabled(CGasAdsAnalysisCondEditor::kPressureTableId));
  EXPECT_TRUE(Enabled(CGasAdsAnalysisCondEditor::kDoseOptionsId));

  // A modified one asks; Cancel puts the radio back, No drops the edits and closes.
  Click(CGasAdsAnalysisCondEditor::kCollectToTableId);
  Click(CGasAdsAnalysisCondEditor::kPressureTableId);
  CGasAdsPressTableEditor* table = editor->GetPressureTableEditor();
  ASSERT_NE(table, nullptr);
  // Taken before the edit, to compare with once the changes have been refused.
  const double target = conditions->GetPressureTable().GetPoint(0).GetValue(1);
  ASSERT_TRUE(table->GetGrid()->CommitCellText(0, table->GetGrid()->GetDataColumnCount() - 1, CStr(u"0.5")));
  // The modified flag is set explicitly, since it decides whether closing the table asks a
  // question.
  table->SetModified(true);
  // Prepares the answer before the click, because the question is asked and answered while the
  // click is being handled.
  log->replies = {SMessageReply::kCancel};
  Click(CGasAdsAnalysisCondEditor::kCollectByDosingId);
  ASSERT_EQ(logRecord->boxes.size(), 1u);
  EXPECT_EQ(logRecord->boxes.back().text, CStr::CStrFromId(CGasAdsAnalysisCondEditor::kCollectTypeQuestion));
  EXPECT_EQ(conditions->GetCollectType(), 0);
  // The click had already moved the radio, so Cancel must restore the control as well as keep the
  // type at 0.
  EXPECT_EQ(win::button::GetCheck(Control(CGasAdsAnalysisCondEditor::kCollectToTableId)), win::BST_CHECKED);
  EXPECT_EQ(editor->GetPressureTableEditor(), table);

  log->replies = {SMessageReply::kNo};
  Click(CGasAdsAnalysisCondEditor::kCollectByDosingId);
  EXPECT_EQ(conditions->GetCollectType(), 1);
  EXPECT_EQ(container->GetChildCount(), 0u);
  // The 0.5 typed into the grid has not stayed in the conditions.
  EXPECT_EQ(conditions->GetPressureTable().GetPoint(0).GetValue(1), target);
}

// State 4 is the one reported during an analysis. It locks the part buttons and the collect type,
// while the adsorptive properties can still be opened.
TEST_F(AnalysisCondEditorTest, AnAnalysisLocksThePartButtonsAndForcesItsOptions) {
  Make({1028, 1027});
  auto* editor = Open(CGasAdsAnalysisCondEditor::kTemplateId, 4);
  for (int id : {11505, 11506, 11507, 11510, 11511, 11512, 11513, 11514}) EXPECT_FALSE(Enabled(id)) << id;
  EXPECT_FALSE(Enabled(CGasAdsAnalysisCondEditor::kCollectToTableId));
  EXPECT_TRUE(Enabled(CGasAdsAnalysisCondEditor::kAdsorptivePropertiesId));

  // The three values are deliberately set to ones an analysis does not allow, so that the notice
  // has something to change: free space 0 to 2, and both Po and temperature options to 0.
  conditions->GetFreeSpace().m_type = 0;
  conditions->GetPoAndT().m_poOption = 3;
  conditions->GetPoAndT().m_temperatureOption = 1;
  editor->OnHubStateNotice(editor->GetHubIdentity(), 4);
  EXPECT_EQ(conditions->GetFreeSpace().m_type, 2);
  EXPECT_EQ(conditions->GetPoAndT().m_poOption, 0);
  EXPECT_EQ(conditions->GetPoAndT().m_temperatureOption, 0);
  // A notice for another file changes nothing.
  conditions->GetPoAndT().m_poOption = 3;
  // Same state, different file name: the editor compares the identity before it acts, so the 3 set
  // above remains.
  editor->OnHubStateNotice(SHVIIdentity{0, Path("other.ANC")}, 4);
  EXPECT_EQ(conditions->GetPoAndT().m_poOption, 3);
}

TEST_F(AnalysisCondEditorTest, ImportedReferenceConditionsKeepTheirDescriptionDuringAnAnalysis) {
  // The description is recognised by its text, so it has to be built exactly like the imported
  // one, including the two spaces before the bracket.
  const CStr imported = FormatStr(CStr(u"%1%  (%2%)"), CStr::CStrFromId(8621), GetFluidLibraryVersionText());
  struct SCase {
    CStr description;
    uint16_t state;
    bool enabled;
  } cases[] = {{imported, 4, false}, {CStr(u"Micro run"), 4, true}, {imported, 0, true}};
  // The field is locked only when both conditions hold. An ordinary description during an
  // analysis, or the imported one without an analysis, stays editable.
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.description.ToUtf8() + " " + std::to_string(c.state));
    Make({1028});
    conditions->SetDescription(c.description);
    Open(CGasAdsAnalysisCondEditor::kTemplateId, c.state);
    EXPECT_EQ(Enabled(CGasAdsAnalysisCondEditor::kDescriptionId), c.enabled);
    // The window is closed by hand because the next round replaces the conditions its editor
    // points to.
    s.DestroyWindow(container->GetSafeHwnd());
    container = nullptr;
    // The last round uses state 0 and does not join the holder; if it were still on the hub, it
    // would go on answering 4.
    GetHub()->RemoveParticipant(&holder);
  }
}

TEST_F(AnalysisCondEditorTest, TheAbsoluteFlagReachesOpenEditorsAndResetsThePoOption) {
  Make({1028, 1025, 1029});  // 1029: the single-interval equilibration form with its delay
  auto* editor = Open(CGasAdsAnalysisCondEditor::kTemplateId);
  EXPECT_EQ(CStr(s.GetWindowText(Control(CGasAdsAnalysisCondEditor::kPoAndTemperatureId))),
            FormatId(6803, GetUT_GasPo().GetLabel()));
  Click(CGasAdsAnalysisCondEditor::kEquilibrationId);
  CGasAdsAnalysisEquilEditor* equilibration = editor->GetEquilibrationEditor();
  ASSERT_NE(equilibration, nullptr);
  const win::Hwnd delay = s.GetDlgItem(equilibration->GetSafeHwnd(), CGasAdsAnalysisEquilEditor::kDelayId);
  // Reads the window's own visible style bit. IsWindowVisible would also depend on whether the
  // parent windows are shown.
  const auto shown = [&](win::Hwnd h) { return (s.GetStyle(h) & win::WS_VISIBLE) != 0; };
  EXPECT_TRUE(shown(delay));
  // Starts from a value other than 0, so the reset caused by the absolute flag can be seen.
  conditions->GetPoAndT().m_poOption = 3;
  Click(CGasAdsAnalysisCondEditor::kAbsoluteId);
  EXPECT_TRUE(conditions->IsAbsolutePressure());
  // The equilibration editor was open before the click and must react without being reopened.
  EXPECT_FALSE(shown(delay));
  EXPECT_EQ(conditions->GetPoAndT().m_poOption, 0);
}

TEST_F(AnalysisCondEditorTest, InstalledPoPagesFollowTheProductAndTheAbsoluteFlag) {
  int otherParts = 0;
  // Stands in for an earlier maker and must be installed first, because the Po and temperature
  // maker passes on the parts it does not handle. It counts its calls and makes no editor.
  SetConditionsPartEditorMaker([&](EConditionsPart, uint32_t, CGasAdsAnalysisCond&, win::Hwnd, const CFileSpec&,
                                   bool) -> CHVEditor* { return ++otherParts, nullptr; });
  InstallConditionsPoAndTEditors();
  // Capability 1043 leads to the separate Po page, its absence to the combined one.
  for (bool separate : {false, true}) {
    if (container) s.DestroyWindow(container->GetSafeHwnd());
    container = nullptr;
    if (separate)
      Make({1043});
    else
      Make({});
    auto* editor = Open<CPTAnalysisCondEditor>(5466);
    Click(CPTAnalysisCondEditor::kPoAndTemperatureId);
    CHVEditor* po = editor->GetPoAndTemperatureEditor();
    ASSERT_NE(po, nullptr) << separate;
    EXPECT_EQ(dynamic_cast<CSeparatePoAndTEditor*>(po) != nullptr, separate);
    EXPECT_EQ(dynamic_cast<CCombinedPoAndTEditor*>(po) != nullptr, !separate);
    // Absolute pressures need no choice of Po, so the page that is already open must disable its
    // selection, whichever form it has.
    Click(CPTAnalysisCondEditor::kAbsoluteId);
    if (auto* combined = dynamic_cast<CCombinedPoAndTEditor*>(po)) {
      EXPECT_FALSE(combined->GetSelectionField()->IsEnabled());
    } else {
      EXPECT_FALSE(s.IsWindowEnabled(s.GetDlgItem(po->GetSafeHwnd(), CSeparatePoAndTEditor::kFirstPoButtonId)));
    }
  }
  // The pressure options stay with the maker installed before.
  EXPECT_EQ(MakeConditionsPartEditor(EConditionsPart::PressureOptions, 5186, *conditions, main, CFileSpec(), false),
            nullptr);
  // One call in all: the pressure options request arrived here, while the Po pages opened in the
  // loop did not.
  EXPECT_EQ(otherParts, 1);
  // The maker captures the local counter by reference and must be removed before this test
  // returns.
  SetConditionsPartEditorMaker({});
}

// State 2 is reported by the other holder here. The page opened from the main editor takes over
// that state and disables its choice, bath temperature and selection text.
TEST_F(AnalysisCondEditorTest, ThePoPageOfAFileBeingAnalysedIsReadOnly) {
  InstallConditionsPoAndTEditors();
  Make({});
  auto* editor = Open<CPTAnalysisCondEditor>(5466, 2);
  Click(CPTAnalysisCondEditor::kPoAndTemperatureId);
  auto* po = dynamic_cast<CCombinedPoAndTEditor*>(editor->GetPoAndTemperatureEditor());
  ASSERT_NE(po, nullptr);
  EXPECT_EQ(po->GetHubState(), 2);
  EXPECT_FALSE(po->GetSelectionField()->IsEnabled());
  EXPECT_FALSE(s.IsWindowEnabled(s.GetDlgItem(po->GetSafeHwnd(), CCombinedPoAndTEditor::kBathTemperatureId)));
  EXPECT_FALSE(s.IsWindowEnabled(s.GetDlgItem(po->GetSafeHwnd(), CCombinedPoAndTEditor::kFirstSelectionTextId)));
  SetConditionsPartEditorMaker({});
}

TEST_F(AnalysisCondEditorTest, TheProductChoosesTheEditorAndItsTemplate) {
  // Capabilities given together show which one decides: 1028 with 1046 gives 5180, and 1046 with
  // 1040 gives 5459, although 1040 alone gives 5032. With none of them the template is 5466.
  const struct {
    std::initializer_list<uint32_t> caps;
    uint32_t templateId;
  } cases[] = {{{1028, 1046}, 5180}, {{1046, 1040}, 5459}, {{1040}, 5032}, {{}, 5466}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.templateId);
    Make(c.caps);
    EXPECT_EQ(CGasAdsAnalysisCond::EditorTemplateId(*conditions), c.templateId);
    container = new CContainer(static_cast<CContainer*>(nullptr));
    ASSERT_TRUE(container->CreateWithRect(win::Rect{0, 0, 900, 600}));
    // This time the conditions create their own editor, so the choice of class is tested as well
    // as the template number.
    ASSERT_TRUE(conditions->CreateEditor(container->GetSafeHwnd()));
    ASSERT_EQ(container->GetPages().size(), 1u);
    EXPECT_EQ(container->GetPages()[0]->GetTemplateId(), c.templateId);
    EXPECT_EQ(dynamic_cast<CGasAdsAnalysisCondEditor*>(container->GetPages()[0]) != nullptr, c.templateId == 5180);
    // Closed in each round, as the next Make deletes the conditions this editor uses.
    s.DestroyWindow(container->GetSafeHwnd());
    container = nullptr;
  }
}

TEST_F(AnalysisCondEditorTest, ThePressureTableFormOffersTheButtonsItsProductHas) {
  Make({});
  Open<CPTAnalysisCondEditor>(5466);
  // A button the product lacks is not merely disabled; the form has no field for it.
  EXPECT_EQ(page->FindFieldById(CPTAnalysisCondEditor::kBackfillId), nullptr);
  EXPECT_EQ(page->FindFieldById(CPTAnalysisCondEditor::kOptionsId), nullptr);
  EXPECT_NE(page->FindFieldById(CPTAnalysisCondEditor::kEquilibrationId), nullptr);
  // Must come before the second Make, which replaces the conditions the open editor points to.
  s.DestroyWindow(container->GetSafeHwnd());

  Make({1027, 8204});
  auto* editor = Open<CPTAnalysisCondEditor>(5466);
  EXPECT_NE(page->FindFieldById(CPTAnalysisCondEditor::kBackfillId), nullptr);
  EXPECT_NE(page->FindFieldById(CPTAnalysisCondEditor::kOptionsId), nullptr);
  EXPECT_FALSE(editor->GetGrid()->IsLocked());
  Click(CPTAnalysisCondEditor::kBackfillId);
  EXPECT_EQ(container->GetChildCount(), 1u);
  // The table is the editor's own and follows the absolute flag at once.
  Click(CPTAnalysisCondEditor::kAbsoluteId);
  EXPECT_TRUE(editor->GetGrid()->GetOwnerFlag());
}

// The pressure options of the pressure-table form: the two low-pressure switches exclude each other and the
// high-pressure delay hides while the conditions hold absolute pressures.
TEST_F(AnalysisCondEditorTest, ThePressureOptionsPageKeepsOneLowPressureSwitchAndFollowsTheAbsoluteFlag) {
  // Without this maker the options button would have no page to open; it is removed at the end so
  // that other tests do not inherit it.
  InstallConditionsOptionEditors([] { return true; });
  Make({1046, 8204});
  auto* editor = Open<CPTAnalysisCondEditor>(5459);
  Click(CPTAnalysisCondEditor::kOptionsId);
  auto* options = dynamic_cast<CGasAdsPressureOptEditor*>(editor->GetPressureOptionsEditor());
  ASSERT_NE(options, nullptr);
  EXPECT_EQ(options->GetTemplateId(), 5520u);
  const auto item = [&](int id) { return s.GetDlgItem(options->GetSafeHwnd(), id); };
  const auto shown = [&](int id) { return (s.GetStyle(item(id)) & win::WS_VISIBLE) != 0; };
  // A reference into the conditions, so the checks below see what each click stores at once.
  CGasAdsPressureOpt& o = conditions->GetPressureOptions();
  win::button::Click(item(CGasAdsPressureOptEditor::kLowSwitchId));
  EXPECT_TRUE(s.IsWindowEnabled(item(CGasAdsPressureOptEditor::kLowDoseId)));
  // Turning on the second switch must clear the first both in the conditions and in its check box;
  // the next click shows that it works the other way round too.
  win::button::Click(item(CGasAdsPressureOptEditor::kSecondSwitchId));
  EXPECT_EQ(o.m_secondDoseSwitch, 1);
  EXPECT_EQ(o.m_lowPressureDoseSwitch, 0);
  EXPECT_EQ(win::button::GetCheck(item(CGasAdsPressureOptEditor::kLowSwitchId)), win::BST_UNCHECKED);
  win::button::Click(item(CGasAdsPressureOptEditor::kLowSwitchId));
  EXPECT_EQ(o.m_secondDoseSwitch, 0);
  EXPECT_EQ(o.m_lowPressureDoseSwitch, 1);

  EXPECT_TRUE(shown(CGasAdsPressureOptEditor::kDelayId));
  // The flag is changed in the main form while the options page is open. The delay is hidden
  // together with its label.
  Click(CPTAnalysisCondEditor::kAbsoluteId);
  EXPECT_FALSE(shown(CGasAdsPressureOptEditor::kDelayId));
  EXPECT_FALSE(shown(CGasAdsPressureOptEditor::kDelayLabelId));
  SetConditionsPartEditorMaker({});
}

// The free-space page: the outgas duration is edited only for a measured free space with its outgas test, the
// volumes only for an entered one; a product that enters the cold free space as an offset starts it within 10.
TEST_F(AnalysisCondEditorTest, TheFreeSpacePageEnablesTheFieldsOfTheChosenType) {
  InstallConditionsOptionEditors({});
  Make({1028});
  Open(CGasAdsAnalysisCondEditor::kTemplateId);
  Click(CGasAdsAnalysisCondEditor::kFreeSpaceId);
  ASSERT_EQ(container->GetChildCount(), 1u);
  ASSERT_EQ(container->GetChild(0)->GetPages().size(), 1u);
  // The page is reached through the child container, as a base editor, because only its template
  // and window are needed.
  CHVEditorBase* freeSpace = container->GetChild(0)->GetPages()[0];
  EXPECT_EQ(freeSpace->GetTemplateId(), 5294u);
  const auto enabled = [&](int id) { return s.IsWindowEnabled(s.GetDlgItem(freeSpace->GetEditorWindow(), id)); };
  const auto click = [&](int id) { win::button::Click(s.GetDlgItem(freeSpace->GetEditorWindow(), id)); };
  // Type 0 is the measured free space. Its outgas duration stays disabled until the outgas test is
  // switched on.
  EXPECT_EQ(conditions->GetFreeSpace().m_type, 0);
  EXPECT_FALSE(enabled(CGasAdsFreespaceEditor::kOutgasDurationId));
  EXPECT_FALSE(enabled(CGasAdsFreespaceEditor::kWarmId));
  click(CGasAdsFreespaceEditor::kOutgasId);
  EXPECT_TRUE(enabled(CGasAdsFreespaceEditor::kOutgasDurationId));
  click(CGasAdsFreespaceEditor::kEnteredTypeId);
  EXPECT_EQ(conditions->GetFreeSpace().m_type, 2);
  // The outgas test is still switched on from the click above, but the entered type takes
  // precedence and disables the duration.
  EXPECT_FALSE(enabled(CGasAdsFreespaceEditor::kOutgasDurationId));
  EXPECT_FALSE(enabled(CGasAdsFreespaceEditor::kEvacuationTimeId));
  EXPECT_TRUE(enabled(CGasAdsFreespaceEditor::kWarmId));
  EXPECT_TRUE(enabled(CGasAdsFreespaceEditor::kColdId));
  s.DestroyWindow(container->GetSafeHwnd());

  Make({1028, 1031});
  Open(CGasAdsAnalysisCondEditor::kTemplateId);
  Click(CGasAdsAnalysisCondEditor::kFreeSpaceId);
  ASSERT_EQ(container->GetChildCount(), 1u);
  // Adding capability 1031 changes the form from 5294 to 5279, the one that takes the cold free
  // space as an offset.
  EXPECT_EQ(container->GetChild(0)->GetPages()[0]->GetTemplateId(), 5279u);
  // The record was just made, so this 0.0 is the starting value of the offset.
  EXPECT_EQ(conditions->GetFreeSpace().m_cold, 0.0);
  SetConditionsPartEditorMaker({});
}

// Runs without the fixture: the two functions are static and need conditions with capabilities,
// but no window or file.
TEST(PTAnalysisCondTemplates, OptionsAndPoEditorsFollowTheCapabilities) {
  // Paired rows show how one capability changes the effect of another. 1040 alone gives options
  // 5186 with dosing, but together with 1046 it gives 5520 without. 1048 gives Po page 5217, and
  // 5219 with 1053; 1024 gives 5222, and 5030 with 1032.
  const struct {
    std::initializer_list<uint32_t> caps;
    uint32_t options;
    bool dose;
    uint32_t po;
  } cases[] = {
      {{1046, 1040}, 5520, false, 5216}, {{1040}, 5186, true, 5216},        {{8208}, 5031, true, 5216},
      {{}, 5186, false, 5216},           {{1048, 1053}, 5186, false, 5219}, {{1048}, 5186, false, 5217},
      {{1032, 1024}, 5186, false, 5030}, {{1024}, 5186, false, 5222},       {{1043}, 5186, false, 5510},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.po);
    // The conditions ask their parent for capabilities, so a stub parent with the given list is
    // enough. It is declared first and therefore outlives them.
    conditionstest::CStubSubset subset(c.caps);
    CGasAdsAnalysisCond conditions(&subset);
    // Starts as false in each round, so a true left by an earlier case cannot pass for this one's
    // result.
    bool dose = false;
    EXPECT_EQ(CPTAnalysisCondEditor::OptionsTemplateFor(conditions, dose), c.options);
    EXPECT_EQ(dose, c.dose);
    EXPECT_EQ(CPTAnalysisCondEditor::PoAndTemperatureTemplateFor(conditions), c.po);
  }
}

}  // namespace
