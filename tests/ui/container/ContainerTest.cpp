#include "common/ContainerTestSupport.h"
#include "persistence/subsets/ReportDest.h"
#include "platform/win/commoncontrols/TabControl.h"
#include "platform/win/controls/ComboBoxControl.h"
#include "ui/container/ReportParameterChanges.h"
#include "ui/container/SaveAsMessageBox.h"
#include "ui/editors/TabPanel.h"

namespace ctest {
namespace {

TEST_F(ContainerTest, OpensWithPagesButtonsCaptionAndJoinsTheHub) {
  CDoc& doc = StoredDoc("a.SMP", 5, 300, 3);
  doc.reportable = true;
  CCountingObserver observer;
  CContainer* c = Open(doc);
  ASSERT_NE(c, nullptr);
  ASSERT_EQ(c->GetPages().size(), 3u);
  EXPECT_EQ(c->GetCurrentPageIndex(), 0);
  EXPECT_TRUE(s.IsWindowVisible(doc.Page(0)->GetEditorWindow()));
  EXPECT_FALSE(s.IsWindowVisible(doc.Page(1)->GetEditorWindow()));
  EXPECT_EQ(c->GetCurrentChild(), doc.Page(0)->GetEditorWindow());

  // The page sits below the tab strip, above status bar and button bar.
  const win::Rect client = s.GetClientRect(c->GetSafeHwnd());
  const win::Rect page = s.GetRectInParent(doc.Page(0)->GetEditorWindow());
  EXPECT_EQ(page.top, c->GetTabStripHeight());
  EXPECT_EQ(page.bottom, client.bottom - c->GetBarHeight() - NContainer::kStatusBarHeight);
  EXPECT_TRUE(s.IsWindowVisible(c->GetStatusBar()));

  EXPECT_FALSE(Enabled(c->GetSaveButton()));
  EXPECT_TRUE(Enabled(c->GetCloseButton()));
  ASSERT_NE(c->GetReportButton(), nullptr);
  EXPECT_TRUE(Enabled(c->GetReportButton()));
  EXPECT_NE(c->GetViewChoiceCombo(), win::kNoWindow);
  // The caption is the path, shortened while it does not fit the frame.
  const std::u16string narrow = s.GetWindowText(c->GetSafeHwnd());
  EXPECT_LT(narrow.size(), doc.GetFileName().GetFullPath().Text().size());
  EXPECT_TRUE(narrow.ends_with(u"/a.SMP"));
  s.MoveWindow(c->GetSafeHwnd(), win::Rect{0, 0, 1100, 600});
  EXPECT_EQ(CStr(s.GetWindowText(c->GetSafeHwnd())), doc.GetFileName().GetFullPath());
  EXPECT_TRUE(mainFrame.HasModelessOwner(c->GetSafeHwnd()));
  EXPECT_TRUE(GetHub()->IsJoined(c, SHVIIdentity{0, doc.GetFileName()}));

  c->SelectPage(2, true);
  EXPECT_TRUE(s.IsWindowVisible(doc.Page(2)->GetEditorWindow()));
  EXPECT_FALSE(s.IsWindowVisible(doc.Page(0)->GetEditorWindow()));

  c->AddObserver(&observer);
  c->AddObserver(&observer);
  const Hwnd frame = c->GetSafeHwnd();
  s.SendMessage(frame, win::WM_CLOSE);  // not modified: no question
  EXPECT_TRUE(record->boxes.empty());
  EXPECT_FALSE(s.IsWindow(frame));
  EXPECT_EQ(observer.closing, 1);
  EXPECT_FALSE(mainFrame.HasModelessOwner(frame));
  EXPECT_TRUE(mainFrame.IsRememberedFile(doc.GetFileName().GetFullPath()));
}

TEST_F(ContainerTest, SubsetOpensItsOwnContainerWhichDeletesItOnClose) {
  InstallContainerWindowOpener();
  StoredDoc("own.SMP", 3);
  docs.clear();
  auto* doc = new CDoc(300, PathOf("own.SMP"));
  bool deleted = false;
  struct CWatch : CContainer::CObserver {
    bool* flag;
    void OnContainerClosing(CContainer* c) override { *flag = c->GetSubset() == nullptr; }
  } watch;
  watch.flag = &deleted;
  CContainer* c = doc->OpenWindow();
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->GetSubset(), doc);
  EXPECT_EQ(c->GetPages().size(), 2u);
  c->AddObserver(&watch);
  s.SendMessage(c->GetSafeHwnd(), win::WM_CLOSE);
  EXPECT_TRUE(deleted);
  CCoordSubset::SetWindowOpener(nullptr);
}

TEST_F(ContainerTest, ViewChoiceReplacesThePagesAndKeepsTheModifiedState) {
  CDoc& doc = StoredDoc("v.SMP", 1);
  doc.reportable = true;
  doc.viewCount = 1;
  doc.editPages = 2;
  CContainer* c = Open(doc);
  ASSERT_NE(c, nullptr);
  // A sample whose reports can be shown opens on its first named view (mode 0: choice 2).
  EXPECT_EQ(c->GetViewChoice(), 2);
  ASSERT_EQ(c->GetPages().size(), 1u);
  EXPECT_EQ(c->GetPages()[0]->GetTemplateId(), 600u);
  const Hwnd combo = c->GetViewChoiceCombo();
  ASSERT_EQ(win::combobox::GetCount(combo), 3);
  EXPECT_EQ(win::combobox::GetLBText(combo, 0), u"Edit View");
  EXPECT_EQ(win::combobox::GetLBText(combo, 2), u"Report 1");
  EXPECT_EQ(win::combobox::GetCurSel(combo), 2);

  c->SetModified(true);
  win::combobox::ChooseItem(combo, 0);
  s.DispatchPending();
  EXPECT_EQ(c->GetViewChoice(), 0);
  ASSERT_EQ(c->GetPages().size(), 2u);
  EXPECT_EQ(c->GetPages()[1]->GetTemplateId(), 501u);
  EXPECT_TRUE(c->IsModified());
  EXPECT_TRUE(c->GetPages()[0]->IsModified());

  // The alternate view makes no pages for this document: the choice answers false.
  EXPECT_FALSE(c->SelectView(1));
}

TEST_F(ContainerTest, NewFileCountsAsModifiedAndSingleEditorHasNoTabStrip) {
  CDoc& doc = NewDoc("new.SMP", 300, 1);
  CContainer* c = Open(doc);
  ASSERT_NE(c, nullptr);
  EXPECT_TRUE(c->IsModified());
  EXPECT_TRUE(Enabled(c->GetSaveButton()));
  EXPECT_EQ(c->GetTabStripHeight(), 0);
  EXPECT_EQ(c->GetTabPanel(), nullptr);
  EXPECT_EQ(s.GetRectInParent(doc.Page(0)->GetEditorWindow()).top, 0);
}

TEST_F(ContainerTest, TabsShowThePagesAndMarkTheirErrors) {
  CDoc& doc = StoredDoc("t.SMP", 1, 300, 3);
  CContainer* c = Open(doc);
  ASSERT_NE(c->GetTabPanel(), nullptr);
  const Hwnd tabs = c->GetTabPanel()->GetSafeHwnd();
  ASSERT_EQ(win::tab::GetItemCount(tabs), 3);
  EXPECT_EQ(win::tab::GetItemText(tabs, 1), u"Page\nB");
  EXPECT_GT(c->GetTabStripHeight(), 0);
  EXPECT_TRUE(s.IsWindowVisible(tabs));
  EXPECT_EQ(s.GetRectInParent(doc.Page(0)->GetEditorWindow()).top, c->GetTabStripHeight());

  doc.Page(1)->error = true;
  c->OnEditorError(doc.Page(1));
  EXPECT_EQ(win::tab::GetItemData(tabs, 1), 1);
  EXPECT_FALSE(Enabled(c->GetSaveButton()));
  doc.Page(1)->error = false;
  doc.Page(1)->SetModified(true);
  c->UpdateButtons(doc.Page(1));
  EXPECT_EQ(win::tab::GetItemData(tabs, 1), 0);
  EXPECT_TRUE(Enabled(c->GetSaveButton()));

  // Picking a tab brings its page forward.
  const win::Rect third = win::tab::GetItemRect(tabs, 2);
  s.Click(tabs, win::Point{third.left + 2, third.top + 2});
  s.DispatchPending();
  EXPECT_EQ(c->GetCurrentPageIndex(), 2);
  EXPECT_TRUE(s.IsWindowVisible(doc.Page(2)->GetEditorWindow()));
  EXPECT_FALSE(s.IsWindowVisible(doc.Page(0)->GetEditorWindow()));
}

TEST_F(ContainerTest, ErrorsDisableSaveUpToTheRootAndClearingThemEnablesIt) {
  CDoc& doc = StoredDoc("e.SMP", 1);
  CContainer* c = Open(doc);
  ASSERT_NE(c, nullptr);
  doc.Page(1)->SetModified(true);
  c->UpdateButtons(doc.Page(1));
  EXPECT_TRUE(c->IsModified());
  EXPECT_TRUE(Enabled(c->GetSaveButton()));

  // A page of a child container shows an error: the parent's Save and view choice go off too.
  const int index = c->OpenChild(doc.Page(0), nullptr);
  ASSERT_GE(index, 0);
  CContainer* child = c->GetChild(index);
  CTestPage childPage(child, 777, u"Dosing", 200, 100);
  c->ActivateChild(index);
  EXPECT_EQ(c->FindChildIndex(777), index);
  childPage.error = true;
  child->OnEditorError(&childPage);
  EXPECT_TRUE(c->HasEditorError());
  EXPECT_FALSE(Enabled(c->GetSaveButton()));
  EXPECT_FALSE(s.IsWindowEnabled(c->GetViewChoiceCombo()));
  childPage.error = false;
  child->UpdateButtons(&childPage);
  EXPECT_TRUE(Enabled(c->GetSaveButton()));
  EXPECT_TRUE(s.IsWindowEnabled(c->GetViewChoiceCombo()));
  EXPECT_EQ(child->GetRootContainer(), c);
  EXPECT_EQ(c->FindChild(child), child);
  s.DestroyWindow(child->GetSafeHwnd());
  EXPECT_EQ(c->GetChildCount(), 0u);
}

TEST_F(ContainerTest, SaveWritesTheFileStampsTheFamilyAndClearsModified) {
  CDoc& doc = StoredDoc("s.SMP", 1);
  CCountingObserver observer;
  CContainer* c = Open(doc);
  ASSERT_NE(c, nullptr);
  c->AddObserver(&observer);
  doc.value = 42;
  c->SetModified(true);
  EXPECT_TRUE(Enabled(c->GetSaveButton()));
  s.Click(c->GetSaveButton()->GetControl());
  s.DispatchPending();
  EXPECT_FALSE(c->IsModified());
  EXPECT_FALSE(Enabled(c->GetSaveButton()));
  EXPECT_EQ(observer.saved, 1);
  EXPECT_EQ(doc.GetSubsetFile()->GetAttribute(0), GetFileManager()->GetFamilyName(300));
  EXPECT_TRUE(record->boxes.empty());
  EXPECT_EQ(ValueOnDisk("s.SMP"), 42);
}

TEST_F(ContainerTest, SaveIsRefusedWhileAPageShowsAnError) {
  CDoc& doc = StoredDoc("r.SMP", 1);
  CContainer* c = Open(doc);
  doc.value = 9;
  c->SetModified(true);
  doc.Page(0)->error = true;
  EXPECT_EQ(c->Save(1), 0);
  ASSERT_EQ(record->boxes.size(), 1u);
  EXPECT_EQ(record->boxes[0].text, CStr::CStrFromId(1711));
  EXPECT_TRUE(c->IsModified());
  EXPECT_EQ(ValueOnDisk("r.SMP"), 1);
}

TEST_F(ContainerTest, FileOfAnotherFamilyIsSavedThroughTheSaveAsQuestion) {
  struct Case {
    bool answerSaveAs;
    bool saveAsResult;
    int16_t expected;
    int saveAsCalls;
    bool modifiedAfter;
  };
  // Cancel writes nothing; a failed save-as keeps the edits; a done one clears them.
  const Case cases[] = {{false, true, 0, 0, true}, {true, false, 0, 1, true}, {true, true, 1, 1, false}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.answerSaveAs * 10 + k.saveAsResult);
    record->boxes.clear();
    CDoc& doc = StoredDoc("o.SMP", 1, 300, 1, "Othermodel");
    CContainer* c = Open(doc);
    ASSERT_NE(c, nullptr);
    EXPECT_TRUE(c->IsOtherModelFile());
    mainFrame.saveAsCalls = 0;
    mainFrame.saveAsResult = k.saveAsResult;
    doc.value = 3;
    c->SetModified(true);
    CStr shown;
    steps.Then([&] {
      const Hwnd box = s.CurrentModalWindow();
      shown = CStr(s.GetWindowText(s.GetDlgItem(box, NContainer::kSaveAsTextId)));
      s.SendMessage(box, win::WM_COMMAND, k.answerSaveAs ? win::IDOK : win::IDCANCEL, 0);
    });
    EXPECT_EQ(c->Save(0), k.expected);
    EXPECT_EQ(shown, FormatId(2391, CStr(u"Othermodel")));
    EXPECT_EQ(mainFrame.saveAsCalls, k.saveAsCalls);
    if (k.saveAsCalls) {
      EXPECT_EQ(mainFrame.lastFlag, 0);
    }
    EXPECT_EQ(c->IsModified(), k.modifiedAfter);
    EXPECT_EQ(ValueOnDisk("o.SMP"), 1);  // the own file is never written in place
  }
}

TEST_F(ContainerTest, UntitledDocumentIsNumberedAndSavedThroughTheMainFrame) {
  CDoc& doc = NewDoc("u.SMP");
  CContainer* c = Open(doc);
  c->SetUntitled(true);
  EXPECT_EQ(CStr(s.GetWindowText(c->GetSafeHwnd())), FormatId(2927, 1));
  EXPECT_EQ(c->GetSaveButton()->GetText(), CStr::CStrFromId(1718));
  EXPECT_EQ(c->Save(1), 1);
  EXPECT_EQ(mainFrame.saveAsCalls, 1);
  EXPECT_EQ(mainFrame.lastFlag, 1);
  EXPECT_FALSE(c->IsUntitled());
  EXPECT_FALSE(c->IsModified());
  EXPECT_EQ(c->GetSaveButton()->GetText(), CStr::CStrFromId(1717));
  NewDoc("u2.SMP");
  CContainer* second = Open(*docs.back());
  second->SetUntitled(true);
  EXPECT_EQ(CStr(s.GetWindowText(second->GetSafeHwnd())), FormatId(2927, 2));
}

TEST_F(ContainerTest, SaveErrorsOfTheFileKeepTheDocumentModified) {
  CDoc& lost = NewDoc("gone/l.SMP");  // its folder does not exist
  CContainer* c = Open(lost);
  ASSERT_TRUE(c->IsModified());
  EXPECT_EQ(c->Save(1), 0);
  ASSERT_EQ(record->boxes.size(), 1u);
  EXPECT_EQ(record->boxes[0].text, FormatId(2646, lost.GetFileName().GetFullPath()));
  EXPECT_TRUE(c->IsModified());

  CDoc& doc = StoredDoc("w.SMP", 1);
  c = Open(doc);
  c->SetModified(true);
  std::filesystem::permissions(dir / "w.SMP", std::filesystem::perms::owner_read);
  if (::access((dir / "w.SMP").c_str(), W_OK) == 0) GTEST_SKIP() << "running with rights that ignore file modes";
  EXPECT_EQ(c->Save(1), 0);
  EXPECT_EQ(record->boxes.back().text, FormatId(2647, doc.GetFileName().GetFullPath()));
  EXPECT_TRUE(c->IsModified());
}

// In secured mode a user who may not edit the type is refused on every way that writes the file.
TEST_F(ContainerTest, SecuredModeChecksTheRightsOnEveryWritingBranch) {
  COptionKeyNotify::SetOptionKey(COptionKeyNotify::kSecuredMode, 1);
  SetCurrentUserAccountType(NUserSecurity::kAnalyst);
  NUserSecurity::CurrentUserName() = CStr(u"ann");
  NUserSecurity::CurrentAccountTypeText() = CStr(u"Analyst");
  enum Branch { kPlain, kUntitled, kOtherFamily };
  for (Branch branch : {kPlain, kUntitled, kOtherFamily}) {
    SCOPED_TRACE(branch);
    record->boxes.clear();
    mainFrame.saveAsCalls = 0;
    CDoc& doc = StoredDoc("m.MTH", 1, 338, 1, branch == kOtherFamily ? "Othermodel" : nullptr);
    CContainer* c = Open(doc);
    ASSERT_NE(c, nullptr);
    if (branch == kUntitled) c->SetUntitled(true);
    if (branch == kOtherFamily)
      steps.Then([&] { s.SendMessage(s.CurrentModalWindow(), win::WM_COMMAND, win::IDOK, 0); });
    doc.value = 8;
    c->SetModified(true);
    EXPECT_EQ(c->Save(1), 0);
    ASSERT_FALSE(record->boxes.empty());
    EXPECT_EQ(record->boxes.back().text, FormatId(3662, doc.GetFileName().GetFullPath(), CStr(u"ann (Analyst)")));
    EXPECT_EQ(mainFrame.saveAsCalls, 0);
    EXPECT_TRUE(c->IsModified());
    EXPECT_EQ(ValueOnDisk("m.MTH", 338), 1);
  }
  // A sample may be saved by an analyst.
  CDoc& sample = StoredDoc("ok.SMP", 1);
  CContainer* c = Open(sample);
  sample.value = 2;
  c->SetModified(true);
  EXPECT_EQ(c->Save(1), 1);
}

UDRParameterNode Param(const char16_t* name, const char16_t* value) {
  UDRParameterNode n;
  n.name = CStr(name);
  n.value = CStr(value);
  return n;
}

UDRParameterNode Group(const char16_t* name, std::vector<UDRParameterNode> params,
                       std::vector<UDRParameterNode> groups = {}) {
  UDRParameterNode n;
  n.name = CStr(name);
  n.parameters = std::move(params);
  n.groups = std::move(groups);
  return n;
}

TEST(ContainerReportParameters, DifferencesAreListedUnderTheirGroupsOnly) {
  const UDRParameterNode before =
      Group(u"", {Param(u"a", u"1")},
            {Group(u"G", {Param(u"x", u"1"), Param(u"y", u"2")}), Group(u"H", {Param(u"z", u"3")})});
  EXPECT_TRUE(DescribeReportParameterChanges(before, before).IsEmpty());

  UDRParameterNode now = before;
  now.groups[0].parameters[1].value = CStr(u"5");          // y changed inside G
  now.groups[1].parameters.clear();                        // z removed from H
  now.groups.push_back(Group(u"K", {Param(u"k", u"7")}));  // a new group K
  const CStr expected = CStr(u"G\r\n") + CStr(u"  ") + FormatId(3664, CStr(u"y"), CStr(u"2"), CStr(u"5")) +
                        CStr(u"\r\nH\r\n  ") + FormatId(3666, CStr(u"z")) + CStr(u"\r\n") + FormatId(3665, CStr(u"K")) +
                        CStr(u"\r\n  ") + FormatId(3667, CStr(u"k"), CStr(u"7")) + CStr(u"\r\n");
  EXPECT_EQ(DescribeReportParameterChanges(before, now), expected);
}

// The report-parameter changes are logged once per recording, on the save-as way too.
TEST_F(ContainerTest, SecuredModeLogsReportParameterChangesBeforeWriting) {
  COptionKeyNotify::SetOptionKey(COptionKeyNotify::kSecuredMode, 1);
  SetCurrentUserAccountType(NUserSecurity::kAdministrator);
  NUserSecurity::CurrentUserName() = CStr(u"root");
  NUserSecurity::CurrentAccountTypeText() = CStr(u"Administrator");
  CStr value(u"1");
  struct CValueParameters : CUDRParameterBuilder {
    explicit CValueParameters(const CStr& current) : text(current) {}
    UDRParameterNode MakeUDRParameterNode(const CCoordSubset&) override {
      return Group(u"", {Param(u"p", text.Text().c_str())});
    }
    const CStr& text;
  } parameters(value);
  SetUDRParameterBuilder(&parameters);

  for (bool otherFamily : {false, true}) {
    SCOPED_TRACE(otherFamily);
    value = CStr(u"1");
    CDoc& doc = StoredDoc("p.SMP", 1, 300, 1, otherFamily ? "Othermodel" : nullptr);
    doc.reportable = true;
    CContainer* c = Open(doc);
    ASSERT_NE(c, nullptr);
    value = CStr(u"2");
    c->SetModified(true);
    if (otherFamily) steps.Then([&] { s.SendMessage(s.CurrentModalWindow(), win::WM_COMMAND, win::IDOK, 0); });
    EXPECT_EQ(c->Save(1), 1);
    ASSERT_EQ(doc.GetLogEntries().size(), 1u);
    EXPECT_EQ(doc.GetLogEntries()[0].text, FormatId(3669, CStr(u"root (Administrator)")) + CStr(u"\r\n") +
                                               FormatId(3664, CStr(u"p"), CStr(u"1"), CStr(u"2")));
    // Saved again without further changes: nothing new to record.
    c->SetModified(true);
    if (otherFamily) steps.Then([&] { s.SendMessage(s.CurrentModalWindow(), win::WM_COMMAND, win::IDOK, 0); });
    EXPECT_EQ(c->Save(1), 1);
    EXPECT_EQ(doc.GetLogEntries().size(), 1u);

    // A log that cannot record refuses the save with 3663.
    value = CStr(u"3");
    doc.logWorks = false;
    c->SetModified(true);
    if (otherFamily) steps.Then([&] { s.SendMessage(s.CurrentModalWindow(), win::WM_COMMAND, win::IDOK, 0); });
    EXPECT_EQ(c->Save(1), 0);
    EXPECT_EQ(record->boxes.back().text,
              FormatId(3663, doc.GetFileName().GetFullPath(), CStr(u"root (Administrator)")));
    EXPECT_TRUE(c->IsModified());
    ValueOnDisk("p.SMP");
  }
}

TEST_F(ContainerTest, CloseQuestionsOfAModifiedDocument) {
  struct Case {
    int32_t reply;  // to question 1710
    bool closed;
    bool writtenValue;
    int reloads;
  };
  const Case cases[] = {
      {SMessageReply::kCancel, false, false, 0},  // stays open and modified
      {SMessageReply::kNo, true, false, 1},       // edits abandoned: the file is read again
      {SMessageReply::kYesOrOk, true, true, 0},   // saved
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.reply);
    record->boxes.clear();
    CDoc& doc = StoredDoc("q.SMP", 1);
    CContainer* c = Open(doc);
    doc.reloads = 0;
    doc.value = 6;
    c->SetModified(true);
    log->replies = {k.reply};
    const Hwnd frame = c->GetSafeHwnd();
    const CStr caption(s.GetWindowText(frame));
    s.SendMessage(frame, win::WM_CLOSE);
    ASSERT_EQ(record->boxes.size(), 1u);
    EXPECT_EQ(record->boxes[0].kind, kMessageYesNoCancel);
    EXPECT_EQ(record->boxes[0].text, FormatId(1710, caption));
    EXPECT_EQ(s.IsWindow(frame), !k.closed);
    if (!k.closed) {
      EXPECT_TRUE(c->IsModified());
    }
    EXPECT_EQ(doc.reloads, k.reloads);
    EXPECT_EQ(ValueOnDisk("q.SMP"), k.writtenValue ? 6 : 1);
  }
}

TEST_F(ContainerTest, ClosingWithAnErroneousPageAsksToDiscard) {
  for (int32_t reply : {SMessageReply::kNo, SMessageReply::kYesOrOk}) {
    record->boxes.clear();
    CDoc& doc = StoredDoc("x.SMP", 1);
    CContainer* c = Open(doc);
    doc.reloads = 0;
    c->SetModified(true);
    doc.Page(1)->error = true;
    log->replies = {reply};
    EXPECT_EQ(c->QueryClose(), reply == SMessageReply::kNo ? 0 : 1);
    ASSERT_EQ(record->boxes.size(), 1u);
    EXPECT_EQ(record->boxes[0].text, CStr::CStrFromId(1712));
    EXPECT_EQ(doc.reloads, reply == SMessageReply::kNo ? 0 : 1);
    EXPECT_EQ(c->IsModified(), reply == SMessageReply::kNo);
    ValueOnDisk("x.SMP");
  }
}

TEST_F(ContainerTest, CloseWithPromptAsksYesNoAndAlwaysCloses) {
  CDoc& doc = StoredDoc("cp.SMP", 1);
  CContainer* c = Open(doc);
  doc.value = 4;
  c->SetModified(true);
  log->replies = {SMessageReply::kNo};
  const Hwnd frame = c->GetSafeHwnd();
  c->CloseDiscarding();
  ASSERT_EQ(record->boxes.size(), 1u);
  EXPECT_EQ(record->boxes[0].kind, kMessageYesNo);
  EXPECT_FALSE(s.IsWindow(frame));
  EXPECT_EQ(ValueOnDisk("cp.SMP"), 1);
}

TEST_F(ContainerTest, ChildContainerSavesIntoItsParentWithoutWritingTheFile) {
  CDoc& doc = StoredDoc("c.SMP", 1);
  CContainer* c = Open(doc);
  const int index = c->OpenChild(doc.Page(0), nullptr);
  CContainer* child = c->GetChild(index);
  CTestPage page(child, 900, u"Dosing", 200, 100);
  c->ActivateChild(index);
  EXPECT_EQ(child->GetMode(), CContainer::kModeChild);
  EXPECT_EQ(child->GetSaveButton()->GetText(), CStr::CStrFromId(1716));
  const Hwnd childFrame = child->GetSafeHwnd();
  doc.value = 5;
  page.SetModified(true);
  child->UpdateButtons(&page);
  EXPECT_TRUE(Enabled(child->GetSaveButton()));
  EXPECT_EQ(child->Save(1), 1);
  s.DispatchPending();
  EXPECT_FALSE(s.IsWindow(childFrame));
  EXPECT_TRUE(c->IsModified());
  EXPECT_EQ(c->GetChildCount(), 0u);
  EXPECT_EQ(mainFrame.saveAsCalls, 0);
  EXPECT_EQ(ValueOnDisk("c.SMP"), 1);
}

// Another participant that wants the file exclusively (states 4 and 5) asks the container first.
class CWanter : public CBaseHVI {};

TEST_F(ContainerTest, AnswersTheHubForItsFile) {
  CWanter other;
  {
    CDoc& doc = StoredDoc("h1.SMP", 1);
    CContainer* c = Open(doc);
    EXPECT_EQ(c->AskJoin(SHVIIdentity{0, PathOf("elsewhere.SMP")}, 4), kHVINotConcerned);
    EXPECT_EQ(c->AskJoin(SHVIIdentity{0, doc.GetFileName()}, kHVIEditing), kHVINotConcerned);
    // Not modified: granted, and the frame closes to hand the file over.
    const Hwnd frame = c->GetSafeHwnd();
    EXPECT_EQ(c->AskJoin(SHVIIdentity{0, doc.GetFileName()}, 4), kHVIGranted);
    s.DispatchPending();
    EXPECT_FALSE(s.IsWindow(frame));
    ValueOnDisk("h1.SMP");
  }
  {
    CDoc& doc = StoredDoc("h2.SMP", 1);
    CContainer* c = Open(doc);
    doc.value = 2;
    c->SetModified(true);
    log->replies = {SMessageReply::kNo};
    EXPECT_TRUE(GetHub()->JoinSubset(&other, 0, doc.GetFileName(), 5).IsEmpty());  // refused
    ASSERT_FALSE(record->boxes.empty());
    EXPECT_EQ(record->boxes.back().text, FormatId(2076, CStr(s.GetWindowText(c->GetSafeHwnd()))));
    EXPECT_TRUE(IsOpen(c));
    EXPECT_TRUE(c->IsModified());
    // Yes saves, then the frame closes.
    log->replies = {SMessageReply::kYesOrOk};
    EXPECT_EQ(c->AskJoin(SHVIIdentity{0, doc.GetFileName()}, 5), kHVIGranted);
    EXPECT_EQ(ValueOnDisk("h2.SMP"), 2);
  }
  {
    CDoc& doc = StoredDoc("h3.SMP", 1);
    CContainer* c = Open(doc);
    doc.Page(0)->error = true;
    record->boxes.clear();
    EXPECT_EQ(c->AskJoin(SHVIIdentity{0, doc.GetFileName()}, 4), kHVIRefused);
    ASSERT_EQ(record->boxes.size(), 1u);
    EXPECT_EQ(record->boxes[0].text, FormatId(2075, CStr(s.GetWindowText(c->GetSafeHwnd()))));
  }
}

TEST_F(ContainerTest, ReportButtonFollowsTheSampleAndTheHub) {
  CDoc& doc = StoredDoc("rb.SMP", 1);
  CContainer* c = Open(doc);
  ASSERT_NE(c->GetReportButton(), nullptr);
  EXPECT_FALSE(Enabled(c->GetReportButton()));
  doc.reportable = true;
  c->AskOnSampleChange(SHVIIdentity{0, doc.GetFileName()}, 1);
  EXPECT_TRUE(Enabled(c->GetReportButton()));
  c->AskOnSampleChange(SHVIIdentity{0, doc.GetFileName()}, 0);
  EXPECT_FALSE(Enabled(c->GetReportButton()));

  // An analyst with the preview right may show the report of an existing file.
  doc.reportable = false;
  SetCurrentUserAccountType(NUserSecurity::kAnalyst);
  NUserSecurity::CanAnalystsPreview() = true;
  c->AskOnSampleChange(SHVIIdentity{0, doc.GetFileName()}, 2);
  EXPECT_TRUE(Enabled(c->GetReportButton()));
  NUserSecurity::CanAnalystsPreview() = false;

  struct CRecordingOpener : CSampleReportOpener {
    void OpenSampleForReport(const CFileSpec& file, CReportDest& dest, int) override {
      shown = file;
      kind = dest.GetKind();
    }
    CFileSpec shown;
    int32_t kind = -1;
  } opener;
  SetSampleReportOpener(&opener);
  s.Click(c->GetReportButton()->GetControl());
  s.DispatchPending();
  EXPECT_TRUE(opener.shown.IsSamePath(doc.GetFileName()));
  EXPECT_EQ(opener.kind, CPreviewDest::kPreviewKind);
  SetSampleReportOpener(nullptr);
}

TEST_F(ContainerTest, ObserversMayLeaveWhileToldAndHearOfAReplacement) {
  CDoc& doc = StoredDoc("ob.SMP", 1);
  CContainer* c = Open(doc);
  struct CLeaving : CCountingObserver {
    CContainer* container = nullptr;
    void OnContainerSaved(CContainer* c) override {
      CCountingObserver::OnContainerSaved(c);
      container->RemoveObserver(this);
    }
  } leaving;
  CCountingObserver staying;
  leaving.container = c;
  c->AddModelessOwner(&leaving);
  c->AddObserver(&staying);
  EXPECT_TRUE(c->HasModelessOwner(&leaving));
  c->SetModified(true);
  c->Save(1);
  c->SetModified(true);
  c->Save(1);
  EXPECT_EQ(leaving.saved, 1);
  EXPECT_EQ(staying.saved, 2);
  c->NotifyReplaced(c);
  EXPECT_EQ(staying.replacedBy, reinterpret_cast<intptr_t>(c));
  s.DestroyWindow(c->GetSafeHwnd());
  EXPECT_EQ(staying.closing, 1);
}

}  // namespace
}  // namespace ctest
