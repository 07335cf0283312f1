/*
 * Exercises the short sample editor, together with its variants for methods and default samples,
 * through real controls on saved sample files. The usual path is to make a sample with chosen
 * capabilities, install the hooks and the user the case needs, open the page, act on its controls
 * and then check the sample's parts. Hooks and the user have to be in place before the page opens,
 * since it settles its groups and sub-editors while it is built. The hooks are global to the
 * program, so they are cleared again after use.
 */
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "conditions/analysis/AnalysisCondAdsorptiveData.h"
#include "conditions/analysis/GasAdsAnalysisCond.h"
#include "platform/win/controls/ComboBoxControl.h"
#include "sample/degascond/DegasCond.h"
#include "sample/editors/GasAdsSimpleSampleEditor.h"
#include "sample/editors/NoviceFileSubEditor.h"
#include "sample/editors/NoviceSubEditorFactories.h"
#include "sample/editors/SampleIdFields.h"
#include "sample/FakeReportOptions.h"
#include "sample/idcontrol/SampleIdControl.h"
#include "sample/info/GasAdsSmpInfo.h"
#include "sample/tube/SampleTube.h"
#include "SampleEditorFixture.h"
#include "security/UserSecurity.h"
#include "ui/fileselect/FileSelectorInfo.h"
#include "ui/lists/FileSelectComboField.h"

namespace sampleeditortest {
namespace {

namespace win = platform::win;
using SimpleE = CGasAdsSimpleSampleEditor;

// A signed-in user of one account type, allowed or not to edit reports.
class CFakeUser : public CUserSecurity {
 public:
  // Signing in and out follows the object's lifetime: the constructor installs it and the
  // destructor removes it. It has to exist before the page opens and should outlive that page.
  CFakeUser(bool analyst, bool editReports) : m_analyst(analyst), m_editReports(editReports) { Install(this); }
  ~CFakeUser() override { Uninstall(this); }
  int32_t& AccountType() override { return m_type; }
  CStr& UserName() override { return m_text; }
  CStr& AccountTypeText() override { return m_text; }
  bool& AnalystsPreview() override { return m_flag; }
  bool& AnalystsEditReports() override { return m_editReports; }
  CStr& RepositoryFolder() override { return m_text; }
  bool IsAnalyst() const override { return m_analyst; }
  // The two account types exclude each other, so a user who is no analyst is an administrator.
  bool IsAdministrator() const override { return !m_analyst; }
  bool CanEditType(uint16_t) const override { return true; }
  bool IsAnalystWithPreview() const override { return false; }
  // Needs both flags. An administrator gets false here even when report editing is allowed.
  bool IsAnalystWithReportEdit() const override { return m_analyst && m_editReports; }
  CStr FormatUserText() const override { return m_text; }

 private:
  bool m_analyst;
  bool m_editReports;
  bool m_flag = false;
  int32_t m_type = 0;
  // One string stands behind the user name, the account type text, the repository folder and the
  // formatted text, so writing through one of those references changes them all.
  CStr m_text;
};

// The page with the file selector of button 500 answered by the test.
class CTestSampleEditor : public CGasAdsSimpleSampleEditor {
 public:
  using CGasAdsSimpleSampleEditor::CGasAdsSimpleSampleEditor;
  // While this is empty, the selector behaves as if the user had cancelled it.
  CFileSpec chosen;
  int selectorRuns = 0;

 protected:
  // Replaces the dialog, which would wait for a user. Cancelled runs are counted too, and on
  // cancel the caller's file is left as it was.
  bool ChooseSampleFile(CFileSpec& file) override {
    ++selectorRuns;
    if (chosen.IsEmpty()) return false;
    file = chosen;
    return true;
  }
};

using sampletest::CFakeReportOptions;

class GasAdsSimpleSampleEditorTest : public SampleEditorTest {
 protected:
  // The page is closed before the sample it points to is released. The query and the factories are
  // then reset because they outlive the test, while the lambdas in them refer to the test's local
  // variables.
  void TearDown() override {
    Close();
    sample.reset();
    SetShowDegasConditionsQuery(nullptr);
    for (auto kind : {ENoviceSubEditor::Adsorptive, ENoviceSubEditor::AnalysisConditions,
                      ENoviceSubEditor::DegasStepTable, ENoviceSubEditor::ReportOptions})
      SetNoviceSubEditorFactory(kind, nullptr);
    SampleEditorTest::TearDown();
  }
  // A sample saved in the temporary folder and opened for editing.
  void MakeSample(std::initializer_list<uint32_t> caps = {0x40b}) {
    sample = std::make_unique<CGasAdsSample>(Path("a.SMP"), kHVIEditing);
    ASSERT_TRUE(sample->HasAllParts());
    UseCapabilities(*sample, caps);
    sample->GetGasAdsSmpInfo()->SetLineLabel(1, u"Sample:");
    ASSERT_TRUE(sample->SaveAsFile(CFileSpec()));
  }
  // Closes any earlier page first, so a test can open the page again on the same sample after
  // changing a hook.
  void Open() {
    Close();
    page = new CTestSampleEditor(SimpleE::kSampleTemplateId, sample.get(), nullptr, main);
  }
  // Destroying the window deletes the page, so the pointer is cleared at once. That makes a second
  // call harmless, such as the one in TearDown after a test has closed the page itself.
  void Close() {
    if (page) s.DestroyWindow(page->GetSafeHwnd());
    page = nullptr;
  }
  win::Hwnd Control(int id) const { return s.GetDlgItem(page->GetSafeHwnd(), id); }
  // Looks at the control's own WS_VISIBLE bit, so the answer does not depend on whether the
  // windows around it are shown.
  bool Visible(int id) const { return (s.GetStyle(Control(id)) & win::WS_VISIBLE) != 0; }
  bool Enabled(int id) const { return s.IsWindowEnabled(Control(id)); }

  std::unique_ptr<CGasAdsSample> sample;
  CTestSampleEditor* page = nullptr;  // deleted with its window
};

TEST_F(GasAdsSimpleSampleEditorTest, AChangedAnalysisGasIsToldToTheReportOptionsOnce) {
  // The factory has to be in place before MakeSample, because the sample gets its parts when it is
  // constructed. It is removed right after that, and the sample keeps the fake it was given.
  SetSamplePartFactory(304, [](CCoordSubset* owner) { return std::make_unique<CFakeReportOptions>(owner); });
  MakeSample();
  SetSamplePartFactory(304, nullptr);
  Open();
  // The list is static and shared by all fakes. Clearing it after Open discards whatever was told
  // earlier, including during the opening.
  CFakeReportOptions::told.clear();
  auto& gas = dynamic_cast<CGasAdsAnalysisCond*>(sample->GetAnalysisConditions())->GetAnalysisAdsorptive();
  page->SetModified(true);  // another edit: the gas is unchanged
  EXPECT_TRUE(CFakeReportOptions::told.empty());
  // Of the three SetModified calls from here on, two report. The first sees the new mnemonic, the
  // second sees no difference, and the third sees the changed nonCondensable. The mnemonic is
  // still Kr then, so the list holds Kr twice: the comparison covers the gas properties as well as
  // the name.
  gas.SetMnemonic(u"Kr");
  page->SetModified(true);
  page->SetModified(true);
  gas.GetProperties().nonCondensable = 1;
  page->SetModified(true);
  EXPECT_EQ(CFakeReportOptions::told, (std::vector<CStr>{CStr(u"Kr"), CStr(u"Kr")}));
}

TEST_F(GasAdsSimpleSampleEditorTest, GroupsFollowTheProductTheOptionAndTheUsersRights) {
  // The rows vary one condition at a time from the first one, which has tube and degas groups and
  // a user without report editing.
  const struct {
    bool tube;
    bool degas;
    bool reportEditor;
  } cases[] = {{true, true, false}, {false, true, false}, {true, false, false}, {true, true, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.tube << c.degas << c.reportEditor);
    MakeSample(c.tube ? std::initializer_list<uint32_t>{0x40b} : std::initializer_list<uint32_t>{0x400});
    SetShowDegasConditionsQuery([&] { return c.degas; });
    // Declared after the sample but before Open, and alive until the end of the loop body, so it
    // is signed in for the whole life of the page.
    CFakeUser user(true, c.reportEditor);
    Open();
    for (int id : {SimpleE::kTubeLabelId, SimpleE::kTubeComboId}) EXPECT_EQ(Visible(id), c.tube) << id;
    for (int id : {SimpleE::kDegasLabelId, SimpleE::kDegasComboId}) EXPECT_EQ(Visible(id), c.degas) << id;
    // This group works the other way round from the two above: it shows for a user who may not
    // edit reports and is hidden from one who may.
    for (int id : {SimpleE::kReportFrameId, SimpleE::kReportChoiceId}) EXPECT_EQ(Visible(id), !c.reportEditor) << id;
    // A group that is left out is more than invisible: the page has no field object for it either.
    EXPECT_EQ(page->FindFieldById(SimpleE::kTubeComboId) != nullptr, c.tube);
    EXPECT_EQ(page->FindFieldById(SimpleE::kDegasComboId) != nullptr, c.degas);
    // The rest of the page works whatever is hidden.
    s.SetFocus(Control(1012));
    s.TypeText(u"BET 7");
    // Moving the focus away from the text field commits what was typed, so the record may be
    // checked after this line.
    s.SetFocus(Control(1043));
    EXPECT_EQ(sample->GetGasAdsSmpInfo()->GetTextField(1), CStr(u"BET 7"));
    EXPECT_TRUE(page->IsModified());
    Close();
    // The sample is released after its page is closed and before the next round makes a new one
    // under the same path, a.SMP.
    sample.reset();
  }
}

TEST_F(GasAdsSimpleSampleEditorTest, ALabelShowsAndTheStatusLocksCopyAndMethod) {
  MakeSample();
  // Set before Open to test the state the page starts in. The later calls change the status while
  // the page is open and expect the buttons to follow without a refresh.
  sample->SetStatus(kSampleComplete);
  Open();
  EXPECT_EQ(CStr(s.GetWindowText(Control(1000))), CStr(u"Sample:"));
  EXPECT_EQ(page->GetHubState(), kSampleComplete);
  ASSERT_NE(page->GetMethodSelector(), nullptr);
  EXPECT_FALSE(Enabled(SimpleE::kCopySettingsButtonId));
  EXPECT_FALSE(Enabled(1169));
  sample->SetStatus(kSampleNoData);
  EXPECT_TRUE(Enabled(SimpleE::kCopySettingsButtonId));
  EXPECT_TRUE(Enabled(1169));
  // This status separates the two locks. As sums of powers of two, 39 is 32+4+2+1 and contains 32,
  // while 7 is 4+2+1 and does not.
  sample->SetStatus(kSampleDegasRunning);  // 32 locks the method (39) but not the copy (7)
  EXPECT_TRUE(Enabled(SimpleE::kCopySettingsButtonId));
  EXPECT_FALSE(Enabled(1169));
  EXPECT_FALSE(page->GetConditionsIdentity().IsEmpty());
  EXPECT_EQ(page->GetConditionsIdentity().type, CGasAdsSample::kAnalysisConditionsType);
}

TEST_F(GasAdsSimpleSampleEditorTest, CopySettingsTakesTheChosenSampleAndCancelChangesNothing) {
  {
    // Gives the second sample recognisable tube and degas descriptions and closes it, so that the
    // copy has to take them from the saved file.
    CGasAdsSample other(Path("b.SMP"), kHVIEditing);
    other.GetDegasConditions()->description = u"Degas B";
    other.GetSampleTube()->GetData().description = u"Tube B";
    ASSERT_TRUE(other.SaveAsFile(CFileSpec()));
  }
  MakeSample();
  Open();
  s.Click(Control(SimpleE::kCopySettingsButtonId));  // cancelled
  EXPECT_EQ(page->selectorRuns, 1);
  EXPECT_FALSE(page->IsModified());
  // Guards the later checks: the sample must not hold the other description before the copy has
  // run.
  EXPECT_NE(sample->GetDegasConditions()->description, CStr(u"Degas B"));
  page->chosen = Path("b.SMP");
  s.Click(Control(SimpleE::kCopySettingsButtonId));
  EXPECT_EQ(sample->GetDegasConditions()->description, CStr(u"Degas B"));
  EXPECT_EQ(sample->GetSampleTube()->GetData().description, CStr(u"Tube B"));
  EXPECT_TRUE(page->IsModified());
  // A file that is no sample leaves the document and shows the file's error.
  const size_t messages = logRecord->added.size();
  // Calls the copy directly, without the selector. The failed read has to leave the degas
  // description from the earlier copy in place.
  EXPECT_FALSE(page->CopySettingsFrom(Path("missing.SMP")));
  EXPECT_GT(logRecord->added.size(), messages);
  EXPECT_EQ(sample->GetDegasConditions()->description, CStr(u"Degas B"));
}

TEST_F(GasAdsSimpleSampleEditorTest, InstalledFactoriesMakeTheShortEditorsOfOtherParts) {
  std::vector<std::pair<int, CDataContainer*>> made;
  // Stands in for the factories of other subsystems. It notes the control id and the part it was
  // called with, in call order, and returns a plain sub-editor on the host.
  const auto record = [&](CHVEditorBase& host, CDataContainer& part, int id) -> CSubEditor* {
    made.emplace_back(id, &part);
    return new CSubEditor(&host);
  };
  MakeSample();
  Open();  // nothing installed: the page has none of them
  EXPECT_TRUE(made.empty());
  // Installed in a different order from the one expected below. The calls come as conditions,
  // adsorptive, report options, so the order is set by the page and not by the installation.
  SetNoviceSubEditorFactory(ENoviceSubEditor::AnalysisConditions, record);
  SetNoviceSubEditorFactory(ENoviceSubEditor::ReportOptions, record);
  SetNoviceSubEditorFactory(ENoviceSubEditor::Adsorptive, record);
  // A page asks for the factories while it is being built, so the one already open would not pick
  // them up.
  Open();
  ASSERT_EQ(made.size(), 3u);
  // The int braces and the cast give the expected pair the same element types as the entries in
  // made; the accessor returns a more specific pointer.
  EXPECT_EQ(made[0], std::make_pair(int{SimpleE::kAnalysisConditionsId},
                                    static_cast<CDataContainer*>(sample->GetAnalysisConditions())));
  EXPECT_EQ(made[1].first, SimpleE::kAdsorptiveId);
  EXPECT_EQ(made[2],
            std::make_pair(int{SimpleE::kReportChoiceId}, static_cast<CDataContainer*>(sample->GetReportOptions())));
}

TEST_F(GasAdsSimpleSampleEditorTest, ShortTubeAndDegasEditorsReadTheChosenFile) {
  {
    CDegasCond degas(Path("d.DEG"), kHVIEditing);
    degas.description = u"Two hours at 300";
    ASSERT_TRUE(degas.SaveAsFile(CFileSpec()));
  }
  MakeSample();
  Open();
  CNoviceDegasCondEditor* novice = page->GetDegasEditor();
  ASSERT_NE(novice, nullptr);
  EXPECT_TRUE(novice->LoadFile(Path("d.DEG")));
  EXPECT_EQ(sample->GetDegasConditions()->description, CStr(u"Two hours at 300"));
  EXPECT_TRUE(page->IsModified());
  const size_t messages = logRecord->added.size();
  // A missing file reports an error through the log and must not clear the description read just
  // before.
  EXPECT_FALSE(novice->LoadFile(Path("none.DEG")));
  EXPECT_GT(logRecord->added.size(), messages);
  EXPECT_EQ(sample->GetDegasConditions()->description, CStr(u"Two hours at 300"));
}

// A selector that looks its tube up at each choice reads the file into the tube of the sample held then.
TEST_F(GasAdsSimpleSampleEditorTest, TubeSelectorWithALookupReadsIntoTheCurrentSamplesTube) {
  {
    CSampleTube tube(Path("t.STB"), kHVIEditing);
    tube.SetDescription(u"Journey tube");
    ASSERT_TRUE(tube.SaveAsFile(CFileSpec()));
  }
  MakeSample();
  Open();
  CGasAdsSample* held = sample.get();
  // The lambda captures held by reference, so assigning to held later redirects the editor without
  // making a new one. It is made while held still names the page's own sample.
  auto* novice = new CNoviceSampleTubeEditor(page, 850, [&held] { return held ? held->GetSampleTube() : nullptr; });
  CGasAdsSample other(Path("b.SMP"), kHVIEditing);
  held = &other;
  EXPECT_TRUE(novice->LoadFile(Path("t.STB")));
  EXPECT_EQ(other.GetSampleTube()->GetDescription(), CStr(u"Journey tube"));
  // The page's own sample must stay untouched, which shows that the tube was looked up at the time
  // of the choice and not when the editor was built.
  EXPECT_NE(sample->GetSampleTube()->GetDescription(), CStr(u"Journey tube"));
  held = nullptr;
  // The file is the one that was read successfully above, so the refusal comes from the lookup
  // giving no tube.
  EXPECT_FALSE(novice->LoadFile(Path("t.STB")));
}

// After a file is read in (chosen from the list or browsed to outside the folder), the short tube and
// degas combos show the chosen file's description.
TEST_F(GasAdsSimpleSampleEditorTest, ShortEditorCombosShowTheChosenFile) {
  // Holds the listed files, with a subfolder far for a file that the list does not show.
  const auto folder = tmp.Path() / "files";
  std::filesystem::create_directories(folder / "far");
  CFileSelectorInfo tubes(u"TubeDirectoryInfo", CStr::FromUtf8(folder.string() + "/"), u"*.STB", 0, 0, CStr());
  CFileSelectorInfo degas(u"DegasDirectoryInfo", CStr::FromUtf8(folder.string() + "/"), u"*.DEG", 0, 0, CStr());
  // Answers for the directory numbers of the two file kinds and gives null for others. It hands
  // out pointers to local objects, so it must be withdrawn before they go out of scope.
  SetDirectoryInfoSource([&](int32_t n) -> CFileSelectorInfo* {
    if (n == GetDirectoryNumberOfKind(CNoviceSampleTubeEditor::kTubeFileKind)) return &tubes;
    if (n == GetDirectoryNumberOfKind(CNoviceDegasCondEditor::kDegasFileKind)) return &degas;
    return nullptr;
  });
  const auto file = [&](const std::string& name) { return CFileSpec(CStr::FromUtf8((folder / name).string())); };
  // Each name gets a tube file and a degas file with the same description, such as Chosen a. The
  // entry shown in a combo can then be traced to one file.
  for (const char* name : {"a", "b", "far/c"}) {
    const CStr text = CStr::FromUtf8(std::string("Chosen ") + name);
    CSampleTube tube(file(std::string(name) + ".STB"), kHVIEditing);
    tube.SetDescription(text);
    ASSERT_TRUE(tube.SaveAsFile(CFileSpec()));
    CDegasCond cond(file(std::string(name) + ".DEG"), kHVIEditing);
    cond.description = text;
    ASSERT_TRUE(cond.SaveAsFile(CFileSpec()));
  }
  MakeSample();
  GetFileManager()->SetListingFilter({{kAttrProduct, CStr(u"Aldrane K618"), 2}});
  Open();
  // A negative selection means that nothing is selected and gives an empty text, which matches
  // none of the chosen descriptions.
  const auto shown = [](CFileSelectComboField& combo) {
    const int selection = combo.GetSelection();
    return selection < 0 ? std::string() : combo.GetItemText(selection).ToUtf8();
  };
  // Pairs each short editor with its file extension and a way to read the description from the
  // sample. The function reads it afresh at each call, so it sees what the last load stored.
  struct {
    CNoviceFileSubEditor* editor;
    const char* ext;
    std::function<CStr()> part;
  } cases[] = {{page->GetTubeEditor(), ".STB", [&] { return sample->GetSampleTube()->GetDescription(); }},
               {page->GetDegasEditor(), ".DEG", [&] { return sample->GetDegasConditions()->description; }}};
  for (const auto& c : cases) {
    ASSERT_NE(c.editor, nullptr) << c.ext;
    CFileSelectComboField& combo = *c.editor->GetCombo();
    combo.FillList();
    // Before any choice the combo has to show the description the sample already holds.
    EXPECT_EQ(shown(combo), c.part().ToUtf8()) << c.ext;
    // Chosen from the list: the part reads the file and its entry stays selected.
    for (const char* text : {"Chosen b", "Chosen a"}) {
      int item = 0;
      while (item < combo.GetItemCount() && combo.GetItemText(item).ToUtf8() != text) ++item;
      // The search stops at the item count if the text is missing, and this check then ends the
      // test instead of choosing an item that does not exist.
      ASSERT_LT(item, combo.GetItemCount()) << c.ext << text;
      platform::win::combobox::ChooseItem(combo.GetSafeHwnd(), item);
      EXPECT_EQ(c.part().ToUtf8(), text) << c.ext;
      EXPECT_EQ(shown(combo), text) << c.ext;
      EXPECT_EQ(combo.GetItemCount(), 3) << c.ext;  // the two files, each once, and the browse entry
    }
    // Read from a file outside the folder (as the browse entry does): shown as the bound entry.
    ASSERT_TRUE(c.editor->LoadFile(file(std::string("far/c") + c.ext))) << c.ext;
    // The file is not among the listed ones, yet its description has to appear as the selection.
    EXPECT_EQ(shown(combo), "Chosen far/c") << c.ext;
  }
  // Withdraws the lambda while the selector objects it refers to still exist.
  SetDirectoryInfoSource({});
}

TEST_F(GasAdsSimpleSampleEditorTest, DefaultSampleAndMethodPagesEditTheIdentification) {
  CGasAdsMethod method(Path("m.MTH"), kHVIEditing);
  ASSERT_TRUE(method.HasAllParts());
  NewSampleIDControl& control = *method.GetIdControl();
  // The run of three tildes takes the counter as three digits with leading zeros, so counter 7
  // shows as S-007. Both values are set before the page is built, which then displays them.
  control.SetIdTemplateText(u"S-~~~");
  control.SetCounter(7);
  auto* methodPage = new CGasAdsSimpleMethodEditor(&method, nullptr, main);
  const win::Hwnd window = methodPage->GetSafeHwnd();
  EXPECT_EQ(CStr(s.GetWindowText(s.GetDlgItem(window, kSequenceFieldId))), CStr(u"S-007"));
  // The sequence is enabled only with the own numbering, which the own folder enables.
  EXPECT_FALSE(s.IsWindowEnabled(s.GetDlgItem(window, kOwnNumberingCheckId)));
  // The clicks must come in this order: the own folder enables the numbering check, and that check
  // enables the sequence field.
  s.Click(s.GetDlgItem(window, kOwnDirectoryCheckId));
  s.Click(s.GetDlgItem(window, kOwnNumberingCheckId));
  EXPECT_TRUE(control.IsUseOwnDirectory());
  EXPECT_TRUE(control.IsOwnNumbering());
  const win::Hwnd sequence = s.GetDlgItem(window, kSequenceFieldId);
  ASSERT_TRUE(s.IsWindowEnabled(sequence));
  // Typing a sequence splits it into a template and a counter. ABC-0042 turns its four digits into
  // tildes and gives 42. A12 is not taken, so its row repeats the values left by the row before,
  // and the order of the rows matters. In x9y8z7 each digit becomes its own tilde, and read from
  // left to right they form 987.
  const struct {
    const char16_t* typed;
    const char16_t* idTemplate;
    uint32_t counter;
  } cases[] = {{u"ABC-0042", u"ABC-~~~~", 42}, {u"A12", u"ABC-~~~~", 42}, {u"x9y8z7", u"x~y~z~", 987}};
  for (const auto& c : cases) {
    s.SetFocus(sequence);
    s.TypeText(c.typed);
    s.SetFocus(s.GetDlgItem(window, kFileNameTemplateFieldId));
    EXPECT_EQ(control.GetIdTemplate(), CStr(c.idTemplate)) << CStr(c.typed).ToUtf8();
    EXPECT_EQ(control.GetCounter(), c.counter) << CStr(c.typed).ToUtf8();
  }
  // The focus is still in the file name template after the last round of the loop, so the text
  // goes there. Leaving the field must not store a template without a token.
  s.TypeText(u"no token");
  s.SetFocus(sequence);
  EXPECT_NE(control.GetFileNameTemplate(), CStr(u"no token"));
  // Done while the method still exists, as the page was given a pointer to it.
  s.DestroyWindow(window);

  CGasAdsDefaultSample defaults(Path("default.SMP"), kHVIEditing);
  ASSERT_TRUE(defaults.HasAllParts());
  auto* defaultPage = new CGasAdsSimpleDefSampleEditor(&defaults, nullptr, main);
  EXPECT_NE(defaultPage->FindFieldById(kSequenceFieldId), nullptr);
  EXPECT_NE(defaultPage->FindFieldById(kFileNameTemplateFieldId), nullptr);
  // The default sample's page has the identification fields but not field 1169, which the normal
  // sample page locks by status.
  EXPECT_EQ(defaultPage->FindFieldById(1169), nullptr);
  // Its labels are edit boxes: the label of line 1 is editable.
  s.SetFocus(s.GetDlgItem(defaultPage->GetSafeHwnd(), 1000));
  s.TypeText(u"Lot:");
  s.SetFocus(s.GetDlgItem(defaultPage->GetSafeHwnd(), 1012));
  EXPECT_EQ(defaults.GetGasAdsSmpInfo()->GetLineLabel(1), CStr(u"Lot:"));
  s.DestroyWindow(defaultPage->GetSafeHwnd());
}

}  // namespace
}  // namespace sampleeditortest
