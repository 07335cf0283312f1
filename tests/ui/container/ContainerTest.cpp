/*
 * These tests follow a container from opening to closing: its layout, caption, buttons, child
 * containers and observers. A document is opened through the fixture, its pages or the container
 * are given a new state, and the container is then notified so that its buttons follow. Errors
 * travel from a child's page up to the root container, while saving and closing travel outwards to
 * the observers. Window handles needed after a close are taken while the frame still exists.
 */
#include "common/ContainerTestSupport.h"
#include "persistence/subsets/ReportDest.h"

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
  // The bar and the status bar are stacked at the bottom, so the page ends where their two
  // heights, taken from the client height, leave off.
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
  // Widening the frame is enough to bring back the full path, so the caption is fitted again on
  // every change of size tested here.
  s.MoveWindow(c->GetSafeHwnd(), win::Rect{0, 0, 1100, 600});
  EXPECT_EQ(CStr(s.GetWindowText(c->GetSafeHwnd())), doc.GetFileName().GetFullPath());
  EXPECT_TRUE(mainFrame.HasModelessOwner(c->GetSafeHwnd()));
  EXPECT_TRUE(GetHub()->IsJoined(c, SHVIIdentity{0, doc.GetFileName()}));

  c->SelectPage(2, true);
  EXPECT_TRUE(s.IsWindowVisible(doc.Page(2)->GetEditorWindow()));
  EXPECT_FALSE(s.IsWindowVisible(doc.Page(0)->GetEditorWindow()));

  c->AddObserver(&observer);
  // Added twice on purpose: the closing count of 1 below shows that a repeated observer is told
  // once.
  c->AddObserver(&observer);
  const Hwnd frame = c->GetSafeHwnd();
  s.SendMessage(frame, win::WM_CLOSE);  // not modified: no question
  EXPECT_TRUE(record->boxes.empty());
  EXPECT_FALSE(s.IsWindow(frame));
  EXPECT_EQ(observer.closing, 1);
  EXPECT_FALSE(mainFrame.HasModelessOwner(frame));
  // Closing also puts the path on the main frame's list of remembered files.
  EXPECT_TRUE(mainFrame.IsRememberedFile(doc.GetFileName().GetFullPath()));
}

TEST_F(ContainerTest, NewFileCountsAsModifiedAndSingleEditorHasNoTabStrip) {
  CDoc& doc = NewDoc("new.SMP", 300, 1);
  CContainer* c = Open(doc);
  ASSERT_NE(c, nullptr);
  // No SetModified call was made; having no file yet is enough to enable Save.
  EXPECT_TRUE(c->IsModified());
  EXPECT_TRUE(Enabled(c->GetSaveButton()));
  EXPECT_EQ(c->GetTabStripHeight(), 0);
  EXPECT_EQ(c->GetTabPanel(), nullptr);
  EXPECT_EQ(s.GetRectInParent(doc.Page(0)->GetEditorWindow()).top, 0);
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
  // The child is found by the template id of its page, 777, and not by its position.
  EXPECT_EQ(c->FindChildIndex(777), index);
  childPage.error = true;
  // The page reports to its own container only; the parent's buttons below show that the news is
  // carried up to the root.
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
  // Destroying the child's window also takes it off the parent's list.
  s.DestroyWindow(child->GetSafeHwnd());
  EXPECT_EQ(c->GetChildCount(), 0u);
}

TEST_F(ContainerTest, ReportButtonFollowsTheSampleAndTheHub) {
  CDoc& doc = StoredDoc("rb.SMP", 1);
  CContainer* c = Open(doc);
  ASSERT_NE(c->GetReportButton(), nullptr);
  EXPECT_FALSE(Enabled(c->GetReportButton()));
  doc.reportable = true;
  // Changing the document does not move the button by itself; the container looks again when the
  // hub announces a sample change. State 1 enables the button and state 0 disables it.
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
  // The right is withdrawn without announcing a change, so the button stays enabled for the click
  // below.
  NUserSecurity::CanAnalystsPreview() = false;

  struct CRecordingOpener : CSampleReportOpener {
    void OpenSampleForReport(const CFileSpec& file, CReportDest& dest, int) override {
      // The path and the kind are stored during the call, so that the destination object is not
      // needed afterwards.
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
      // The observer leaves in the middle of the notification, so the container's loop has to cope
      // with a list that shrinks under it.
      container->RemoveObserver(this);
    }
  } leaving;
  CCountingObserver staying;
  leaving.container = c;
  // A modeless owner is told of saves as well, without a separate AddObserver call.
  c->AddModelessOwner(&leaving);
  c->AddObserver(&staying);
  EXPECT_TRUE(c->HasModelessOwner(&leaving));
  c->SetModified(true);
  c->Save(1);
  c->SetModified(true);
  c->Save(1);
  EXPECT_EQ(leaving.saved, 1);
  // Two saves give 1 for the one that left and 2 for the other, so the removal did not make the
  // loop skip the next observer.
  EXPECT_EQ(staying.saved, 2);
  c->NotifyReplaced(c);
  EXPECT_EQ(staying.replacedBy, reinterpret_cast<intptr_t>(c));
  s.DestroyWindow(c->GetSafeHwnd());
  EXPECT_EQ(staying.closing, 1);
}

}  // namespace
}  // namespace ctest
