/*
 * These tests save a container that sits inside another one. The child hands its edits up to the
 * parent and closes, while the file stays as it was; without a parent, Save answers 0.
 */
#include "common/ContainerTestSupport.h"

namespace ctest {
namespace {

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
  // The child's frame is checked only after the pending messages have run, and its handle was
  // taken beforehand because the child may be gone by then.
  s.DispatchPending();
  EXPECT_FALSE(s.IsWindow(childFrame));
  EXPECT_TRUE(c->IsModified());
  EXPECT_EQ(c->GetChildCount(), 0u);
  EXPECT_EQ(mainFrame.saveAsCalls, 0);
  // The document holds 5 by now, but the file still has 1.
  EXPECT_EQ(ValueOnDisk("c.SMP"), 1);
}

// A child whose parent is gone has nowhere to save: it says so and keeps the edits.
TEST_F(ContainerTest, OrphanedChildRefusesToSave) {
  CContainer orphan(static_cast<CContainer*>(nullptr));
  orphan.SetModified(true);
  EXPECT_EQ(orphan.Save(1), 0);
  EXPECT_TRUE(orphan.IsModified());
}

}  // namespace
}  // namespace ctest
