/*
 * These tests cover the ways a container frame can be closed while it holds unsaved edits or a
 * page in error. Replies to the message boxes are queued before the close is triggered; afterwards
 * the box shown, the frame, the reload count and the value in the file tell which path was taken.
 */
#include "common/ContainerTestSupport.h"

namespace ctest {
namespace {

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
    // Zeroed after Open, so that only a reload caused by closing is counted.
    doc.reloads = 0;
    doc.value = 6;
    c->SetModified(true);
    log->replies = {k.reply};
    const Hwnd frame = c->GetSafeHwnd();
    // The caption is part of the expected question and must be read before the close, since the
    // frame may not survive it.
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
    // No means the opposite of what it does for question 1710: here it declines to discard, so the
    // container stays open and modified, while Yes drops the edits and reads the file again.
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
  // Even No ends with the frame destroyed; it only decides that the 4 is not written.
  log->replies = {SMessageReply::kNo};
  const Hwnd frame = c->GetSafeHwnd();
  c->CloseDiscarding();
  ASSERT_EQ(record->boxes.size(), 1u);
  EXPECT_EQ(record->boxes[0].kind, kMessageYesNo);
  EXPECT_FALSE(s.IsWindow(frame));
  EXPECT_EQ(ValueOnDisk("cp.SMP"), 1);
}

}  // namespace
}  // namespace ctest
