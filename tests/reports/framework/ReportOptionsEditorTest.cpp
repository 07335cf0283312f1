// The report-options editor over real report-options files: the gas-adsorption fields by capability,
// the diameter gated by its switch and range, the type check list and taking over another file.
#include <gtest/gtest.h>

#include "app/settings/OptionKeyTable.h"
#include "common/FakeLogUI.h"
#include "common/MainWindowTest.h"
#include "common/TempFolder.h"
#include "foundation/text/Format.h"
#include "persistence/files/FileManager.h"
#include "persistence/subsetfile/FAttrTable.h"
#include "persistence/subsetfile/SubsetFile.h"
#include "persistence/subsets/ProductCaps.h"
#include "persistence/subsets/SubsetRegistry.h"
#include "platform/resources/Resources.h"
#include "reports/framework/rpo/GasAdsReportOpt.h"
#include "reports/framework/rpo/ROBaseEditor.h"
#include "reports/framework/StandInReportTypes.h"
#include "reports/framework/types/ReportTypeFaces.h"
#include "ui/container/ContainerForSubset.h"
#include "ui/fields/CheckField.h"
#include "ui/fields/NumericEditField.h"
#include "ui/lists/CheckListBoxField.h"

using namespace platform::win;
using frameworktest::MakeStandInList;

namespace {

class ReportOptionsEditorTest : public testsupport::MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    platform::resources::LoadFolder(ALDRANE_SOURCE_DIR "/resources");
    InstallFakeLog(record);
    keys.SetFlag(0, 1);
    CreateFileManager(u"Aldrane K618");
    // Both registries are emptied before anything is filled in, so entries from an earlier test in
    // the process can't reach this one.
    ClearSubsetTypeRegistry();
    ClearProductCaps();
    // Option key 3 is off: that type is not listed.
    SetDefaultReportList(MakeStandInList({{101, 305, 0, 1, true, u"Options"},
                                          {102, 313, 0, 1, true, u"Isotherm"},
                                          {103, 311, 0, 1, true, u"BET"},
                                          {105, 314, 3, 1, true, u"t-Plot"},
                                          {104, 312, 0, 1, true, u"Langmuir"}}));
    InstallReportOptionsFactories();
  }
  void TearDown() override {
    // The container test never sets editor and destroys its own frame, hence the null check. The
    // window goes first, while the file manager and the main window still exist.
    if (editor) s.DestroyWindow(editor->GetSafeHwnd());
    ClearProductCaps();
    ClearSubsetTypeRegistry();
    SetDefaultReportList(nullptr);
    DestroyFileManager();
    MainWindowTest::TearDown();
  }
  // Only names a file in this test's folder and creates nothing, which lets a test ask for one
  // that does not exist.
  CFileSpec Path(const std::string& name) const { return CFileSpec(CStr::FromUtf8((tmp.Path() / name).string())); }
  // The capability hangs on the product family, not on the options themselves: the flag goes into
  // a caps object registered under "Test", and the options are then put into that family. Each
  // call registers "Test" again, so a test that builds several options passes the same capability
  // every time.
  std::unique_ptr<CReportOptionsSubset> Options(const std::string& name, bool capability) {
    std::unique_ptr<CCoordSubset> subset = CreateGasAdsReportOpt(Path(name), 3);
    auto* options = dynamic_cast<CReportOptionsSubset*>(subset.release());
    auto caps = std::make_shared<CSubsetOptions>();
    if (capability) caps->SetFlag(kGasAdsReportCapability, 1);
    RegisterProductCaps(CStr(u"Test"), caps);
    if (options) options->SetProductFamily(CStr(u"Test"));
    return std::unique_ptr<CReportOptionsSubset>(options);
  }
  bool Enabled(int id) const { return s.IsWindowEnabled(s.GetDlgItem(editor->GetSafeHwnd(), id)); }
  // As Win32 defines it, a control counts as visible only if its parent windows are visible too,
  // so a test must show the editor before it asks.
  bool Visible(int id) const { return s.IsWindowVisible(s.GetDlgItem(editor->GetSafeHwnd(), id)); }

  // As a fixture member the folder outlives TearDown(), so saved files stay in place while the
  // rest is undone.
  testsupport::TempFolder tmp{"rpoeditor-", "/tmp"};
  COptionKeyTable keys;
  std::shared_ptr<SFakeLogRecord> record;
  CGasAdsReportOptEditor* editor = nullptr;
};

TEST_F(ReportOptionsEditorTest, WithoutTheCapabilityBothGasFieldsAreHidden) {
  auto options = Options("a.RPO", false);
  ASSERT_TRUE(options);
  editor = new CGasAdsReportOptEditor(kReportOptionsEditorTemplateId, options.get(), main);
  // Without this the two fields would count as invisible merely because the editor is, and the
  // checks below would prove nothing.
  s.ShowWindow(editor->GetSafeHwnd(), SW_SHOW);
  // Lacking the capability, the editor still creates both fields and only hides them, so the
  // getters return valid pointers either way.
  ASSERT_TRUE(editor->GetTranspirationField());
  ASSERT_TRUE(editor->GetDiameterField());
  EXPECT_FALSE(Visible(CGasAdsReportOptEditor::kTranspiration));
  EXPECT_FALSE(Visible(CGasAdsReportOptEditor::kTubeDiameter));
}

TEST_F(ReportOptionsEditorTest, TheSwitchGatesTheDiameterWhoseRangeIsOneToTwelve) {
  auto options = Options("a.RPO", true);
  ASSERT_TRUE(options);
  editor = new CGasAdsReportOptEditor(kReportOptionsEditorTemplateId, options.get(), main);
  s.ShowWindow(editor->GetSafeHwnd(), SW_SHOW);
  EXPECT_TRUE(Visible(CGasAdsReportOptEditor::kTranspiration));
  EXPECT_TRUE(Visible(CGasAdsReportOptEditor::kTubeDiameter));
  // Capability and switch act separately: the capability makes the diameter visible, the switch
  // makes it usable. New options start with the switch off.
  EXPECT_FALSE(Enabled(CGasAdsReportOptEditor::kTubeDiameter));
  // A single click both writes the switch into the options and enables the diameter; no saving
  // step lies in between.
  s.Click(s.GetDlgItem(editor->GetSafeHwnd(), CGasAdsReportOptEditor::kTranspiration));
  EXPECT_EQ(options->GetTranspirationSwitch(), 1);
  EXPECT_TRUE(Enabled(CGasAdsReportOptEditor::kTubeDiameter));
  CHVNumericEditField<double>* diameter = editor->GetDiameterField();
  // Both ends belong to the range: 1.0 and 12.0 pass, while 0.99 and 12.5 fall just outside.
  for (auto [value, inRange] : {std::pair{1.0, true}, {12.0, true}, {0.99, false}, {12.5, false}})
    EXPECT_EQ(diameter->IsInRange(value), inRange) << value;
}

TEST_F(ReportOptionsEditorTest, TheCheckListSelectsTypesAndAnotherFileReplacesTheOptions) {
  {
    // The braces drop this object before the editor is built, so what the load below brings in has
    // to come from the file on disk.
    auto stored = Options("b.RPO", true);
    ASSERT_TRUE(stored);
    // Clears whatever new options start with, so that exactly 102 and 103 end up in the file.
    stored->ClearSelection();
    stored->SelectReport(102);
    stored->SelectReport(103);
    stored->SetName(u"Two types");
    // With an empty file spec the options are saved under the path they were created with, here
    // b.RPO.
    ASSERT_TRUE(stored->SaveAsFile(CFileSpec()));
  }
  auto options = Options("a.RPO", true);
  ASSERT_TRUE(options);
  options->ClearSelection();
  // 104 is selected here but not in b.RPO, so both unchecking it and loading the file have
  // something to remove.
  options->SelectReport(104);
  editor = new CGasAdsReportOptEditor(kReportOptionsEditorTemplateId, options.get(), main);
  CHVCheckListBoxField* list = editor->GetTypeList();
  ASSERT_TRUE(list);
  // These ids also give the row numbers used below: row 1 is 102, row 2 is 103 and row 3 is 104.
  EXPECT_EQ(editor->GetListedIds(), (std::vector<int>{101, 102, 103, 104}));  // option key 3 is off
  EXPECT_TRUE(list->IsChecked(3));
  // The notifying call makes the editor carry the new mark over to the options, which the next
  // checks read.
  list->SetCheckNotify(1, true);
  list->SetCheckNotify(3, false);
  EXPECT_TRUE(options->IsSelected(102));
  EXPECT_FALSE(options->IsSelected(104));
  EXPECT_TRUE(editor->IsModified());

  // The load fills the existing options object instead of making a new one, so the options pointer
  // stays good, and the check marks follow the new selection.
  ASSERT_TRUE(editor->LoadOptionsFile(Path("b.RPO")));
  EXPECT_EQ(options->GetName(), CStr(u"Two types"));
  EXPECT_TRUE(options->IsSelected(102));
  // 102 was already checked by hand above, so it is 103 and the new name that show the file was
  // really taken.
  EXPECT_TRUE(options->IsSelected(103));
  EXPECT_FALSE(options->IsSelected(104));
  EXPECT_TRUE(list->IsChecked(2));
  EXPECT_FALSE(list->IsChecked(3));

  // A missing file: its message, and the options as they were.
  record->added.clear();
  EXPECT_FALSE(editor->LoadOptionsFile(Path("missing.RPO")));
  // The log was emptied just before the load, so this single entry belongs to the missing file.
  EXPECT_EQ(record->added.size(), 1u);
  EXPECT_EQ(options->GetName(), CStr(u"Two types"));
  EXPECT_TRUE(options->IsSelected(103));
}

// Another program's options file, or one of an unknown program, is refused with its message.
TEST_F(ReportOptionsEditorTest, OptionsOfAnotherProgramFamilyAreRefused) {
  // Saves ordinary options, then reopens the file and changes only its product attribute, so the
  // family is the one reason left to refuse it. The lambda returns nothing because the ASSERT
  // macros need a void function.
  const auto stored = [&](const std::string& name, const char16_t* family) {
    auto other = Options(name, true);
    ASSERT_TRUE(other);
    other->SetName(u"Other");
    ASSERT_TRUE(other->SaveAsFile(CFileSpec()));
    std::shared_ptr<CSubsetFile> file = GetFileManager()->OpenFile(nullptr, Path(name), kHVIEditing, false, 0);
    ASSERT_TRUE(file);
    file->SetAttribute(kAttrProduct, CStr(family));
    file->SaveAttributes();
    GetFileManager()->CloseFile(nullptr, file);
  };
  stored("unknown.RPO", u"Nobody");
  // Adding the name makes "Elsewhere" a known family, which leads to the second message. "Nobody"
  // is never added and so leads to the first.
  GetFileManager()->AddFamilyName(7, CStr(u"Elsewhere"));
  stored("other.RPO", u"Elsewhere");
  auto options = Options("own.RPO", true);
  ASSERT_TRUE(options);
  ASSERT_TRUE(options->SaveAsFile(CFileSpec()));
  editor = new CGasAdsReportOptEditor(kReportOptionsEditorTemplateId, options.get(), main);
  record->added.clear();
  EXPECT_FALSE(editor->LoadOptionsFile(Path("unknown.RPO")));
  EXPECT_FALSE(editor->LoadOptionsFile(Path("other.RPO")));
  // Both refused files carry the name "Other", so any other name here means that neither was taken
  // over.
  EXPECT_NE(options->GetName(), CStr(u"Other"));
  EXPECT_FALSE(editor->IsModified());
  // The boxes were not cleared beforehand, so a count of two also shows that creating and saving
  // the options raised none.
  ASSERT_EQ(record->boxes.size(), 2u);
  // The first message names the program's own family, number 0; the second names the refused file
  // and the family found in it.
  EXPECT_EQ(record->boxes[0].text, FormatId(CROBaseEditor::kUnknownFamilyText, GetFileManager()->GetFamilyName(0)));
  EXPECT_EQ(record->boxes[1].text, FormatId(CROBaseEditor::kOtherFamilyText, CStr(u"other.RPO"), CStr(u"Elsewhere")));
}

// A second request of a type's options page shows the page still open; a closed page is made again.
TEST_F(ReportOptionsEditorTest, TheOptionsPageOfATypeIsOpenedOnce) {
  int made = 0;
  InstallReportTypeFaces(103, {[&made](CReportType& type, platform::win::Hwnd parent) -> CHVEditor* {
                                 ++made;
                                 return new CHVEditor(5356, nullptr, &type, CFileSpec(), {}, parent);
                               },
                               nullptr, nullptr});
  auto options = Options("c.RPO", true);
  ASSERT_TRUE(options);
  editor = new CGasAdsReportOptEditor(kReportOptionsEditorTemplateId, options.get(), main);
  editor->GetTypeList()->SetSelection(2, true);  // BET
  EXPECT_TRUE(editor->OpenSelectedTypeOptions());
  const platform::win::Hwnd page = editor->GetOpenPage(103);
  ASSERT_NE(page, platform::win::kNoWindow);
  // Without a container the page stands beside the type list, which stays in reach, and the editor's window
  // grows to hold it.
  const platform::win::Rect list = s.GetWindowRect(editor->GetTypeList()->GetSafeHwnd());
  const platform::win::Rect shown = s.GetWindowRect(page);
  EXPECT_GE(shown.left, list.right);
  const platform::win::Hwnd listWindow = editor->GetTypeList()->GetSafeHwnd();
  // The hit test at the middle of the list returns the window on top there, which may be a child
  // of the list. A page lying over the list would be returned instead.
  const platform::win::Hwnd hit = s.WindowFromPoint({(list.left + list.right) / 2, (list.top + list.bottom) / 2});
  EXPECT_TRUE(hit == listWindow || s.IsChild(listWindow, hit));
  const platform::win::Rect host = s.GetWindowRect(editor->GetSafeHwnd());
  EXPECT_TRUE(shown.right <= host.right && shown.bottom <= host.bottom);
  EXPECT_TRUE(editor->OpenSelectedTypeOptions());
  EXPECT_EQ(made, 1);
  EXPECT_EQ(editor->GetOpenPage(103), page);
  // Destroying the page from outside must also end the editor's record of it; otherwise the next
  // request would try to show a dead window.
  s.DestroyWindow(page);
  EXPECT_EQ(editor->GetOpenPage(103), platform::win::kNoWindow);
  EXPECT_TRUE(editor->OpenSelectedTypeOptions());
  EXPECT_EQ(made, 2);
  // The installed function refers to the local counter, so it has to be removed before the test
  // returns.
  RemoveReportTypeFaces(103);
}

// An options file's window hosts the editor; a type's page opens as a child page found by the type's key
// (here not its template id), so a second request shows the page already open.
TEST_F(ReportOptionsEditorTest, InAContainerASecondEditShowsTheOpenChildPage) {
  // Replaces the fixture's list before the options are created. The last value, 5130, is the key
  // the child page is found by, while the page itself is built with 5356.
  SetDefaultReportList(MakeStandInList({{103, 311, 0, 1, true, u"BET", 0, false, 5130}}));
  int made = 0;
  InstallReportTypeFaces(103, {[&made](CReportType& type, platform::win::Hwnd parent) -> CHVEditor* {
                                 ++made;
                                 return new CHVEditor(5356, nullptr, &type, CFileSpec(), {}, parent);
                               },
                               nullptr, nullptr});
  auto options = Options("d.RPO", true);
  ASSERT_TRUE(options);
  auto* frame = new CContainerForSubset(options.get(), false);
  ASSERT_TRUE(frame->CreateFrame(platform::win::Rect{}));
  ASSERT_EQ(frame->GetPages().size(), 1u);
  auto* page = dynamic_cast<CGasAdsReportOptEditor*>(frame->GetPages()[0]);
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->GetContainer(), frame);
  // The list now holds one type, so BET is row 0 here.
  page->GetTypeList()->SetSelection(0, true);
  EXPECT_TRUE(page->OpenSelectedTypeOptions());
  ASSERT_EQ(frame->GetChildCount(), 1u);
  EXPECT_EQ(frame->FindChildIndex(5130), 0);
  EXPECT_EQ(frame->FindChildIndex(5356), -1);
  // Hiding the page first gives the second request something to do: it must show the same child
  // again, not merely leave it alone.
  s.ShowWindow(frame->GetChild(0)->GetSafeHwnd(), SW_HIDE);
  EXPECT_TRUE(page->OpenSelectedTypeOptions());
  EXPECT_EQ(made, 1);
  EXPECT_EQ(frame->GetChildCount(), 1u);
  EXPECT_TRUE(s.IsWindowVisible(frame->GetChild(0)->GetSafeHwnd()));
  s.DestroyWindow(frame->GetSafeHwnd());
  RemoveReportTypeFaces(103);
}

}  // namespace
