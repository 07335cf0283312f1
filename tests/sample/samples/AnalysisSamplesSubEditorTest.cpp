/*
 * Drives the sub-editor that shows one row of controls for each port of a sample list, from typed
 * text and button states to chosen methods and sample windows. The test class builds a real page
 * on a fake window system and fills the list before opening the page. Two global hooks stand in
 * for the program's windows: an opener that wraps a document in a container, and a finder that
 * looks through the containers made so far. Closing the page deletes the sub-editor but not the
 * list, so a test can open a second page on the same ports.
 */
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "../editors/SampleEditorFixture.h"
#include "common/ChoosingFace.h"
#include "common/DefaultObjectFileSubsystem.h"
#include "sample/info/SampleInformation.h"
#include "sample/samples/AnalysisSamplesData.h"
#include "sample/samples/AnalysisSamplesSubEditor.h"
#include "sample/samples/SampleWindows.h"
#include "ui/container/ContainerForSubset.h"
#include "ui/editors/Editor.h"
#include "ui/fileselect/FileSelectorInfo.h"

namespace sampleeditortest {
namespace {

namespace win = platform::win;
using L = CAnalysisSamplesData;
using SubE = CAnalysisSamplesSubEditor;

constexpr uint32_t kTemplateId = 5620;

// The sub-editor on its template (three rows), over a list the test fills; the document windows of the
// samples are found among the containers the test's window opener made.
class AnalysisSamplesSubEditorTest : public SampleEditorTest {
 protected:
  void SetUp() override {
    SampleEditorTest::SetUp();
    defaults = std::make_unique<CGasAdsSample>(Path("default.SMP"), kHVIEditing);
    ASSERT_TRUE(defaults->SaveAsFile(CFileSpec()));
    // The subsystem is given a plain pointer to the default sample, which must therefore outlive
    // it.
    files = std::make_unique<CDefaultObjectFileSubsystem>(defaults.get());
    CFileSpec folder;
    folder.SetFolder(Path("x").GetFolder());
    GetDirectoryInfo(1).Remember(folder);
    CCoordSubset::SetWindowOpener([this](CCoordSubset& subset) -> CContainer* {
      auto* container = new CContainerForSubset(&subset, false);
      if (!container->CreateFrame(win::Rect{})) return nullptr;
      // From here on the container owns the document, so a sample shown in a window goes away with
      // that window.
      container->SetOwnsSubset(true);
      windows.emplace_back(container->GetSafeHwnd(), container);
      return container;
    });
    SetSampleWindowHooks(
        {[this](const CFileSpec& file) {
           std::vector<CContainer*> found;
           // Closed windows stay in the vector, so the handle is tested first; the container
           // pointer may be used only while its window exists.
           for (const auto& [hwnd, container] : windows)
             if (s.IsWindow(hwnd) && container->GetSubset() && container->GetSubset()->GetFileName().IsSamePath(file))
               found.push_back(container);
           return found;
         },
         [this](uint16_t) -> CContainer* {
           auto sample =
               std::make_unique<CGasAdsSample>(Path("new" + std::to_string(++newCount) + ".SMP"), kHVIEditing);
           CContainer* window = sample->OpenWindow();
           // Ownership has passed to the window only if one was made. Otherwise the pointer keeps
           // the sample and destroys it on return.
           if (window) sample.release();
           return window;
         }});
  }
  void TearDown() override {
    // The page goes first, while the list and the hooks it works with are still there.
    Close();
    list.reset();
    for (const auto& [hwnd, container] : windows)
      if (s.IsWindow(hwnd)) s.DestroyWindow(hwnd);
    // These lambdas and the window opener capture the test object, so none of them may stay
    // installed after it.
    SetSampleWindowHooks({});
    SetFileSelectFaceFactory({});
    CCoordSubset::SetWindowOpener(nullptr);
    // The subsystem refers to the default sample and has to go before it.
    files.reset();
    defaults.reset();
    SampleEditorTest::TearDown();
  }
  // The sample object ends with the function, so the returned file is on disk and not held by any
  // document.
  CFileSpec MakeSampleFile(const std::string& name, const char16_t* line1 = u"") {
    const CFileSpec path = Path(name);
    CGasAdsSample sample(path, kHVIEditing);
    sample.SetDescription(CStr(line1));
    EXPECT_TRUE(sample.SaveAsFile(CFileSpec()));
    return path;
  }
  // The page with the sub-editor; without the method controls when told.
  void Open(bool methodMode = true) {
    // A test may open several pages in turn; the earlier one must not stay behind.
    Close();
    page = new CHVEditor(kTemplateId, nullptr, nullptr, CFileSpec(), {}, main);
    // The three controls are removed before the sub-editor is built, which then reports that it is
    // not in method mode.
    if (!methodMode)
      for (int id : {SubE::kMethodSelectorId, SubE::kEditMethodId, SubE::kClearAllId}) s.DestroyWindow(Control(id));
    sub = new CAnalysisSamplesSubEditor(page, list, true, 338);  // owned by the page
    ASSERT_TRUE(page->AttachFields());
    sub->Refresh();
  }
  void Close() {
    // Destroying the window deletes the page and its sub-editor, so both pointers are cleared at
    // once. That also lets Close be called again without harm.
    if (page) s.DestroyWindow(page->GetSafeHwnd());
    page = nullptr;
    sub = nullptr;
  }
  win::Hwnd Control(int id) const { return s.GetDlgItem(page->GetSafeHwnd(), id); }
  bool Enabled(int id) const { return s.IsWindowEnabled(Control(id)); }
  CStr Shown(int id) const { return CStr(s.GetWindowText(Control(id))); }
  void Type(int id, const char16_t* text) {
    s.SetFocus(Control(id));
    s.TypeText(text);
    // Moving the focus to a button takes it from the field, which ends the input as it would for a
    // user.
    s.SetFocus(Control(SubE::kNewButtonBase));
  }

  std::unique_ptr<CGasAdsSample> defaults;
  std::unique_ptr<CDefaultObjectFileSubsystem> files;
  // One pair for each window the opener made. Entries are not removed, so check the handle before
  // using the pointer.
  std::vector<std::pair<win::Hwnd, CContainer*>> windows;
  int newCount = 0;
  // Three ports to match the three rows. A test that needs another number replaces the list before
  // calling Open.
  std::shared_ptr<L> list = std::make_shared<L>(300, 3, 5, 72);
  CHVEditor* page = nullptr;  // deleted with its window
  CAnalysisSamplesSubEditor* sub = nullptr;
};

TEST_F(AnalysisSamplesSubEditorTest, RowsShowTheirPortsAndAPortWithoutARowStaysInTheList) {
  // Four ports on a template with three rows, so port 3 has a sample but no controls.
  list = std::make_shared<L>(300, 4, 5, 72);
  const CFileSpec a = MakeSampleFile("a.SMP", u"First sample");
  const CFileSpec d = MakeSampleFile("d.SMP", u"Fourth sample");
  ASSERT_TRUE(list->AssignSampleFile(0, a));
  ASSERT_TRUE(list->AssignSampleFile(3, d));
  Open(false);
  EXPECT_EQ(Shown(SubE::kFileFieldBase).ToUtf8(), a.GetCompactPath(SubE::kShownPathChars).ToUtf8());
  EXPECT_EQ(Shown(SubE::kDescriptionFieldBase), CStr(u"First sample"));
  EXPECT_TRUE(Shown(SubE::kFileFieldBase + 1).IsEmpty());
  // Rows with a sample may be edited and cleared; every row may get one.
  EXPECT_TRUE(Enabled(SubE::kDescriptionFieldBase));
  EXPECT_TRUE(Enabled(SubE::kClearButtonBase));
  EXPECT_FALSE(Enabled(SubE::kDescriptionFieldBase + 1));
  EXPECT_FALSE(Enabled(SubE::kEditButtonBase + 1));
  EXPECT_TRUE(Enabled(SubE::kNewButtonBase + 1));
  EXPECT_TRUE(Enabled(SubE::kBrowseButtonBase + 1));
  // The fourth port has no row: it keeps its sample, and its row operations change nothing visible.
  EXPECT_TRUE(sub->GetRowFileText(3).IsEmpty());
  EXPECT_TRUE(list->GetSampleFile(3).IsSamePath(d));
  sub->EnableRow(3, false, true);
  sub->ClearPort(3);
  EXPECT_TRUE(list->GetSampleFile(3).IsEmpty());
  // Row 0 is looked at again because a row number out of range must not act on the controls of
  // another row.
  EXPECT_EQ(Shown(SubE::kDescriptionFieldBase), CStr(u"First sample"));
  EXPECT_TRUE(Enabled(SubE::kDescriptionFieldBase));
}

TEST_F(AnalysisSamplesSubEditorTest, RowEnablingFollowsActiveAndBusy) {
  Open(false);
  // Description, clear and mass need an active row that is not busy. Editing follows active alone,
  // and new and browse follow busy alone, so an idle row without a sample can still get one.
  struct Case {
    bool active, busy;
    bool description, clear, make, edit, mass;
  } cases[] = {
      {true, false, true, true, true, true, true},
      {true, true, false, false, false, true, false},
      {false, false, false, false, true, false, false},
      {false, true, false, false, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "active " << c.active << ", busy " << c.busy);
    sub->EnableRow(1, c.active, c.busy);
    EXPECT_EQ(Enabled(SubE::kDescriptionFieldBase + 1), c.description);
    EXPECT_EQ(Enabled(SubE::kClearButtonBase + 1), c.clear);
    EXPECT_EQ(Enabled(SubE::kNewButtonBase + 1), c.make);
    EXPECT_EQ(Enabled(SubE::kBrowseButtonBase + 1), c.make);
    EXPECT_EQ(Enabled(SubE::kEditButtonBase + 1), c.edit);
    // The mass fields start at control 4002, again with one id per row.
    EXPECT_EQ(Enabled(4002 + 1), c.mass);
  }
}

TEST_F(AnalysisSamplesSubEditorTest, CommitPutsTheRowIntoTheSample) {
  ASSERT_TRUE(list->AssignSampleFile(1, MakeSampleFile("b.SMP", u"Old")));
  Open(false);
  Type(SubE::kDescriptionFieldBase + 1, u" and new");
  Type(4002 + 1, u"0.125");
  sub->Commit();
  const CSampleDocument* sample = list->GetSamplePtr(1);
  ASSERT_NE(sample, nullptr);
  // The expected text is taken from the row, so the test doesn't depend on whether typing extends
  // or replaces "Old".
  EXPECT_EQ(sample->GetDescription(), sub->GetRowDescription(1));
  EXPECT_NE(sample->GetDescription().FindText(CStr(u"new")), -1);
  // 0.125 is a power of two and has an exact binary value, so reading the typed text loses
  // nothing.
  EXPECT_DOUBLE_EQ(sample->GetSampleInfo()->GetMass().sampleMass.GetValue(), 0.125);
  // The description keeps to its 51 characters.
  Type(SubE::kDescriptionFieldBase + 1, std::u16string(80, u'x').c_str());
  sub->Commit();
  // The sample pointer from before still holds, as Commit writes into the placed sample and
  // doesn't replace it. The 80 typed characters must have been cut.
  EXPECT_LE(sample->GetDescription().GetLength(), SubE::kDescriptionLength);
}

TEST_F(AnalysisSamplesSubEditorTest, ChoosingAMethodMakesEveryPortsSampleAndDeletesOnlyMadeFiles) {
  const CFileSpec method = MakeSampleFile("m.MTH", u"Method sample");
  const CFileSpec users = MakeSampleFile("u.SMP", u"The user's own");
  // Port 0 starts with a file of the user's, to tell files that may be deleted from those that
  // must stay.
  ASSERT_TRUE(list->AssignSampleFile(0, users));
  Open(true);
  sub->ChooseMethod(method);
  std::vector<CFileSpec> made;
  for (uint32_t port = 0; port < 3; ++port) {
    SCOPED_TRACE(port);
    const CFileSpec file = list->GetSampleFile(port);
    ASSERT_FALSE(file.IsEmpty());
    EXPECT_TRUE(file.FileExists()) << file.GetFullPath().ToUtf8();
    EXPECT_FALSE(file.IsSamePath(users));
    ASSERT_NE(list->GetSamplePtr(port), nullptr);
    EXPECT_EQ(list->GetSamplePtr(port)->GetDescription(), CStr(u"Method sample"));
    // Each port needs a file of its own, so every new one is compared with those before it.
    for (const CFileSpec& other : made) EXPECT_FALSE(file.IsSamePath(other));
    made.push_back(file);
  }
  EXPECT_TRUE(logRecord->boxes.empty());
  // The file the user placed is released, not deleted.
  EXPECT_TRUE(users.FileExists());
  // The list's method file is at first only a path; choosing a method puts a file there.
  EXPECT_TRUE(list->GetMethodFile().FileExists());
  EXPECT_TRUE(Enabled(SubE::kEditMethodId));
  EXPECT_TRUE(Enabled(SubE::kClearAllId));
  // A second method replaces the files the first one made.
  sub->ChooseMethod(method);
  for (const CFileSpec& file : made) {
    bool stillPlaced = false;
    for (uint32_t port = 0; port < 3; ++port) stillPlaced = stillPlaced || list->GetSampleFile(port).IsSamePath(file);
    // A file from the first round must be gone unless a port still uses it, so the second round is
    // free to take the same name again.
    EXPECT_EQ(file.FileExists(), stillPlaced) << file.GetFullPath().ToUtf8();
  }
  // Clearing the last sample deletes the method file and shows the selector's label again.
  for (uint32_t port = 0; port < 3; ++port) sub->ClearPort(port);
  // All three ports are empty now. The method file goes only with the last sample, and the page
  // returns to its state without a method.
  EXPECT_FALSE(list->GetMethodFile().FileExists());
  EXPECT_EQ(sub->GetMethodText(), CStr::CStrFromId(SubE::kMethodLabelId));
  EXPECT_FALSE(Enabled(SubE::kEditMethodId));
  EXPECT_FALSE(Enabled(SubE::kClearAllId));
}

TEST_F(AnalysisSamplesSubEditorTest, BrowsedSampleOfAnotherMethodIsAskedAbout) {
  const CFileSpec method = MakeSampleFile("m.MTH", u"Method sample");
  // A sample of its own method, not the chosen one.
  const CFileSpec other = MakeSampleFile("other.SMP");
  // The browse dialog lists only files whose attribute 0 has this text.
  SFAttrEntry product;
  product.id = 0;
  product.text = u"Aldrane K618";
  GetFileManager()->SetListingFilter({product});
  CFileSpec folder;
  folder.SetFolder(other.GetFolder());
  SetFileSelectFaceFactory(
      [folder](CFileSelector&) { return std::make_unique<CChoosingFace>(folder, std::vector<CStr>{u"other.SMP"}); });
  struct Case {
    SMessageReply reply;
    bool kept;
  } cases[] = {{SMessageReply::kYesOrOk, true}, {SMessageReply::kNo, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kept);
    Open(true);
    sub->ChooseMethod(method);
    // Choosing the method comes first and may not count here: the box expected below must come
    // from browsing alone.
    logRecord->boxes.clear();
    // The answer is laid down in advance, since the question is asked and answered inside
    // BrowseSamples.
    log->replies = {static_cast<int32_t>(c.reply)};
    sub->BrowseSamples(1, false);
    ASSERT_EQ(logRecord->boxes.size(), 1u);
    EXPECT_NE(logRecord->boxes[0].text.FindText(sub->GetMethodText()), -1);
    CSampleDocument* placed = list->GetSamplePtr(1);
    // ChooseMethod had already given port 1 a sample. After No the port is empty: the browsed file
    // is dropped and the earlier sample does not come back.
    EXPECT_EQ(placed != nullptr, c.kept);
    if (placed) {
      // Yes keeps the sample and also gives it the description of the chosen method.
      EXPECT_EQ(placed->GetSampleInfo()->GetMethodDescription(), sub->GetMethodText());
    }
    sub->ClearPort(1);
    Close();
  }
}

TEST_F(AnalysisSamplesSubEditorTest, EditingOpensTheSampleWindowAndItsCloseReloadsThePort) {
  const CFileSpec a = MakeSampleFile("a.SMP", u"Edited");
  ASSERT_TRUE(list->AssignSampleFile(0, a));
  Open(false);
  sub->EditSample(0);
  CContainer* window = FindSampleWindow(a);
  ASSERT_NE(window, nullptr);
  // The window shows the port's own document, not a second copy of the file, which is why the row
  // is locked while it is open.
  EXPECT_EQ(window->GetSubset(), list->GetSamplePtr(0));
  EXPECT_FALSE(Enabled(SubE::kDescriptionFieldBase));
  EXPECT_FALSE(Enabled(SubE::kNewButtonBase));
  // A second edit brings the same window up.
  sub->EditSample(0);
  // Counts the windows for the file, as a second one would edit the same sample twice.
  EXPECT_EQ(FindSampleWindows(a).size(), 1u);
  // Closing the window gives the port its sample again, read from the file.
  ASSERT_TRUE(window->RequestClose(true));
  // The container went with its window, so the window pointer must not be used from here on.
  EXPECT_EQ(FindSampleWindow(a), nullptr);
  ASSERT_NE(list->GetSamplePtr(0), nullptr);
  EXPECT_EQ(list->GetSamplePtr(0)->GetDescription(), CStr(u"Edited"));
  EXPECT_TRUE(Enabled(SubE::kDescriptionFieldBase));
  EXPECT_TRUE(Enabled(SubE::kNewButtonBase));
  // Finishing saves the rows into the files.
  Type(SubE::kDescriptionFieldBase, u" again");
  EXPECT_TRUE(sub->Finish());
  // A separate sample reads the file, so the text found is what Finish saved and not what the list
  // holds in memory.
  CGasAdsSample read(a, kHVIReading);
  EXPECT_NE(read.GetDescription().FindText(CStr(u"again")), -1);
}

TEST_F(AnalysisSamplesSubEditorTest, WrittenSamplesMovePendingEntriesUnlessWrittenAsDocuments) {
  Open(false);
  // The new sample opens through the window hook, which names it new1.SMP, and stays pending for
  // port 2.
  sub->NewSample(2);
  const CFileSpec created = sub->GetPendingNewFile(2);
  ASSERT_FALSE(created.IsEmpty());
  // A port that waits for its new sample can't be given another one.
  EXPECT_FALSE(Enabled(SubE::kNewButtonBase + 2));
  struct Case {
    const char* target;
    bool moved;
  } cases[] = {{"export.TXT", true}, {"copy.SMP", false}, {"copy.smp", false}, {"copy.MTH", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.target);
    // Reports by hand that the pending sample was written to the target. For export.TXT the entry
    // leaves the pending new files and appears among the saved ones under the target's path.
    sub->OnSampleWritten(created, Path(c.target));
    EXPECT_EQ(sub->GetPendingNewFile(2).IsEmpty(), c.moved);
    EXPECT_EQ(sub->GetPendingSavedFile(2).IsSamePath(Path(c.target)), c.moved);
    if (c.moved) {
      // Put the pending entry back for the next case.
      sub->NewSample(2);
    }
  }
}

TEST_F(AnalysisSamplesSubEditorTest, HubAskingAboutAPortsFileIsAnsweredInMethodModeOnly) {
  const CFileSpec a = MakeSampleFile("a.SMP");
  ASSERT_TRUE(list->AssignSampleFile(0, a));
  // Both pages use the same list and file, so only the presence of the method controls differs.
  for (bool methodMode : {true, false}) {
    SCOPED_TRACE(methodMode);
    Open(methodMode);
    EXPECT_EQ(sub->IsMethodMode(), methodMode);
    uint16_t status = 0;
    EXPECT_EQ(sub->AskStatus(SHVIIdentity{300, a}, status), methodMode ? kHVIGranted : kHVINotConcerned);
    // In method mode the port's file is answered with status 2. Otherwise the caller's value stays
    // as it was.
    EXPECT_EQ(status, methodMode ? 2 : 0);
    // Set back so that the 2 from the first question can't carry over into the next one.
    status = 0;
    // A file that is on no port is not answered in either mode.
    EXPECT_EQ(sub->AskStatus(SHVIIdentity{300, Path("other.SMP")}, status), kHVINotConcerned);
  }
}

}  // namespace
}  // namespace sampleeditortest
