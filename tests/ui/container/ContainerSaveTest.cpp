/*
 * These tests follow Save through its branches: writing in place, handing over to the main frame
 * for untitled documents and files of another family, and refusing. Each one changes the document,
 * marks the container modified and calls Save, whose answer is 1 when the edits were stored and 0
 * when they were not. The modified state and the value read back from disk must agree with that
 * answer. Modal questions are answered by steps queued beforehand, and the secured mode cases add
 * rights checks and a change log in front of the writing.
 */
#include <cerrno>
#include <fstream>

#include "common/ContainerTestSupport.h"
#include "platform/os/files/FileSystemFault.h"
#include "ui/container/SaveAsMessageBox.h"

namespace ctest {
namespace {

TEST_F(ContainerTest, SaveWritesTheFileStampsTheFamilyAndClearsModified) {
  CDoc& doc = StoredDoc("s.SMP", 1);
  CCountingObserver observer;
  CContainer* c = Open(doc);
  ASSERT_NE(c, nullptr);
  c->AddObserver(&observer);
  doc.value = 42;
  c->SetModified(true);
  EXPECT_TRUE(Enabled(c->GetSaveButton()));
  // Saving through the button instead of calling Save also covers the way from the click to the
  // container; the pending messages must run before the result is checked.
  s.Click(c->GetSaveButton()->GetControl());
  s.DispatchPending();
  EXPECT_FALSE(c->IsModified());
  EXPECT_FALSE(Enabled(c->GetSaveButton()));
  EXPECT_EQ(observer.saved, 1);
  // The file carries the name of its family as attribute 0. A later open can compare it with the
  // current family, which is what the tests with "Othermodel" rely on.
  EXPECT_EQ(doc.GetSubsetFile()->GetAttribute(0), GetFileManager()->GetFamilyName(300));
  EXPECT_TRUE(record->boxes.empty());
  EXPECT_EQ(ValueOnDisk("s.SMP"), 42);
}

TEST_F(ContainerTest, SaveIsRefusedWhileAPageShowsAnError) {
  CDoc& doc = StoredDoc("r.SMP", 1);
  CContainer* c = Open(doc);
  doc.value = 9;
  c->SetModified(true);
  // The flag alone is enough: Save asks the pages itself, as no OnEditorError call is made here.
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
    // The two answers form the trace number: 1 is a cancelled question, 10 a save-as that fails
    // and 11 one that succeeds.
    SCOPED_TRACE(k.answerSaveAs * 10 + k.saveAsResult);
    record->boxes.clear();
    CDoc& doc = StoredDoc("o.SMP", 1, 300, 1, "Othermodel");
    CContainer* c = Open(doc);
    ASSERT_NE(c, nullptr);
    EXPECT_TRUE(c->IsOtherModelFile());
    mainFrame.saveAsCalls = 0;
    // In the cancelled case this is true on purpose: a call to the main frame would succeed and
    // clear the modified state, so a wrong turn would show.
    mainFrame.saveAsResult = k.saveAsResult;
    doc.value = 3;
    c->SetModified(true);
    CStr shown;
    // The step has to be queued before Save, because Save does not return until the modal box is
    // answered. It reads the text first, while the box still exists.
    steps.Then([&] {
      const Hwnd box = s.CurrentModalWindow();
      shown = CStr(s.GetWindowText(s.GetDlgItem(box, NContainer::kSaveAsTextId)));
      s.SendMessage(box, win::WM_COMMAND, k.answerSaveAs ? win::IDOK : win::IDCANCEL, 0);
    });
    EXPECT_EQ(c->Save(0), k.expected);
    EXPECT_EQ(shown, FormatId(2391, CStr(u"Othermodel")));
    EXPECT_EQ(mainFrame.saveAsCalls, k.saveAsCalls);
    if (k.saveAsCalls) {
      // The argument of Save is passed on to the main frame: Save(0) arrives as 0 here, and
      // Save(1) as 1 in the untitled test.
      EXPECT_EQ(mainFrame.lastFlag, 0);
    }
    EXPECT_EQ(c->IsModified(), k.modifiedAfter);
    EXPECT_EQ(ValueOnDisk("o.SMP"), 1);  // the own file is never written in place
  }
}

TEST_F(ContainerTest, UntitledDocumentIsNumberedAndSavedThroughTheMainFrame) {
  CDoc& doc = NewDoc("u.SMP");
  CContainer* c = Open(doc);
  // This gives the frame a numbered caption in place of the path and changes the label of the Save
  // button from 1717 to 1718 until a save-as succeeds.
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
  // The number goes on to 2 although the first document is no longer untitled by now, so a number
  // is not handed out again once its document has a name.
  EXPECT_EQ(CStr(s.GetWindowText(second->GetSafeHwnd())), FormatId(2927, 2));
}

TEST_F(ContainerTest, SaveErrorsOfTheFileKeepTheDocumentModified) {
  CDoc& lost = NewDoc("gone/l.SMP");  // its folder does not exist
  CContainer* c = Open(lost);
  // A document without a file counts as modified from the start, so no SetModified is needed
  // before Save.
  ASSERT_TRUE(c->IsModified());
  EXPECT_EQ(c->Save(1), 0);
  ASSERT_EQ(record->boxes.size(), 1u);
  // A missing folder is reported with 2646, a read-only file further down with 2647.
  EXPECT_EQ(record->boxes[0].text, FormatId(2646, lost.GetFileName().GetFullPath()));
  EXPECT_TRUE(c->IsModified());

  // A read-only file is refused before anything is written (the file's mode, which binds every user).
  CDoc& doc = StoredDoc("w.SMP", 1);
  c = Open(doc);
  doc.value = 5;
  c->SetModified(true);
  std::filesystem::permissions(dir / "w.SMP", std::filesystem::perms::owner_read);
  EXPECT_EQ(c->Save(1), 0);
  EXPECT_EQ(record->boxes.back().text, FormatId(2647, doc.GetFileName().GetFullPath()));
  EXPECT_TRUE(c->IsModified());
  // The rights are given back before the file is read to confirm that it still holds 1.
  std::filesystem::permissions(dir / "w.SMP", std::filesystem::perms::owner_all);
  EXPECT_EQ(ValueOnDisk("w.SMP"), 1);
}

// The file system refuses the write itself (whatever the rights of the process): the save fails with a
// message, the edits stay and the file keeps its content.
TEST_F(ContainerTest, AWriteTheFileSystemRefusesKeepsTheDocumentModified) {
  for (int error : {EIO, ENOSPC, EACCES}) {
    SCOPED_TRACE(error);
    record->boxes.clear();
    record->added.clear();
    CDoc& doc = StoredDoc("f.SMP", 1);
    CContainer* c = Open(doc);
    ASSERT_NE(c, nullptr);
    doc.value = 6;
    c->SetModified(true);
    // The queue may already hold messages, so its length before the save is the mark to compare
    // with.
    const size_t queued = GetQueuedMessages().size();
    // The fault is armed after the document has been stored and opened, so that only Save meets
    // it, and it is cleared before the file is read back.
    platform::fsfault::Arm(platform::fsfault::Operation::Write, dir.string() + "/", error, 1000);
    EXPECT_EQ(c->Save(1), 0);
    platform::fsfault::ClearAll();
    // The failure may be told by a box, an added message or a queued one. The check fails only
    // when all three show nothing new.
    EXPECT_FALSE(record->boxes.empty() && record->added.empty() && GetQueuedMessages().size() == queued);  // told
    EXPECT_TRUE(c->IsModified());
    EXPECT_EQ(ValueOnDisk("f.SMP"), 1);
  }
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
    // Type 338 is one the analyst may not edit, unlike the sample of type 300 at the end of the
    // test, which the same user saves.
    CDoc& doc = StoredDoc("m.MTH", 1, 338, 1, branch == kOtherFamily ? "Othermodel" : nullptr);
    CContainer* c = Open(doc);
    ASSERT_NE(c, nullptr);
    if (branch == kUntitled) c->SetUntitled(true);
    // This branch has a modal question to get past, and OK is the answer that leads on towards
    // writing, where the rights must stop it.
    if (branch == kOtherFamily)
      steps.Then([&] { s.SendMessage(s.CurrentModalWindow(), win::WM_COMMAND, win::IDOK, 0); });
    doc.value = 8;
    c->SetModified(true);
    EXPECT_EQ(c->Save(1), 0);
    ASSERT_FALSE(record->boxes.empty());
    EXPECT_EQ(record->boxes.back().text, FormatId(3662, doc.GetFileName().GetFullPath(), CStr(u"ann (Analyst)")));
    // The refusal comes before the main frame is asked, so no save-as is started even for the
    // untitled document or the other family.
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
    // Held by reference, so each assignment to the test's value changes what the next parameter
    // node contains without installing a new builder.
    const CStr& text;
  } parameters(value);
  SetUDRParameterBuilder(&parameters);

  for (bool otherFamily : {false, true}) {
    SCOPED_TRACE(otherFamily);
    // The value must be back at 1 before Open, because the state at opening is what the first save
    // is compared with. The change to 2 afterwards gives the log line from 1 to 2.
    value = CStr(u"1");
    CDoc& doc = StoredDoc("p.SMP", 1, 300, 1, otherFamily ? "Othermodel" : nullptr);
    doc.reportable = true;
    CContainer* c = Open(doc);
    ASSERT_NE(c, nullptr);
    value = CStr(u"2");
    c->SetModified(true);
    if (otherFamily) steps.Then([&] { s.SendMessage(s.CurrentModalWindow(), win::WM_COMMAND, win::IDOK, 0); });
    EXPECT_EQ(c->Save(1), 1);
    // One save makes one entry, which joins the user's line and the parameter's line with a line
    // break.
    ASSERT_EQ(doc.GetLogEntries().size(), 1u);
    EXPECT_EQ(doc.GetLogEntries()[0].text, FormatId(3669, CStr(u"root (Administrator)")) + CStr(u"\r\n") +
                                               FormatId(3664, CStr(u"p"), CStr(u"1"), CStr(u"2")));
    // Saved again without further changes: nothing new to record.
    c->SetModified(true);
    if (otherFamily) steps.Then([&] { s.SendMessage(s.CurrentModalWindow(), win::WM_COMMAND, win::IDOK, 0); });
    EXPECT_EQ(c->Save(1), 1);
    // The value is still 2, so the comparison now starts from the last recorded state and not from
    // the 1 seen at opening.
    EXPECT_EQ(doc.GetLogEntries().size(), 1u);

    // A log that cannot record refuses the save with 3663.
    value = CStr(u"3");
    // The change from 2 to 3 gives the log something to record; without a difference the broken
    // log might not be noticed.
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

// A write that fails where no check foresaw it is told too; these fail with any rights.
TEST_F(ContainerTest, EveryFailedWriteShowsAMessage) {
  // One path runs through a plain file as if it were a folder, the other names an existing folder.
  // Neither can be opened for writing, whatever rights the process has.
  std::ofstream(dir / "plain") << "not a folder";
  std::filesystem::create_directory(dir / "taken.SMP");
  for (const char* name : {"plain/x.SMP", "taken.SMP"}) {
    SCOPED_TRACE(name);
    record->boxes.clear();
    CDoc& doc = NewDoc(name);
    CContainer* c = Open(doc);
    ASSERT_NE(c, nullptr);
    c->SetModified(true);
    EXPECT_EQ(c->Save(1), 0);
    ASSERT_FALSE(record->boxes.empty());
    const CStr path = doc.GetFileName().GetFullPath();
    // Either message will do, since the test is about being told at all and not about which cause
    // is named.
    EXPECT_TRUE(record->boxes.back().text == FormatId(2647, path) || record->boxes.back().text == FormatId(2646, path))
        << record->boxes.back().text.ToUtf8();
    EXPECT_TRUE(c->IsModified());
  }
}

}  // namespace
}  // namespace ctest
