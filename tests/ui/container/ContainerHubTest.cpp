#include "common/ContainerTestSupport.h"

namespace ctest {
namespace {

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

}  // namespace
}  // namespace ctest
