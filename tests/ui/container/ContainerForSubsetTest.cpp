/*
 * This test opens a document through its own OpenWindow and closes the frame, with an observer
 * watching what the container still holds.
 */
#include "common/ContainerTestSupport.h"

namespace ctest {
namespace {

TEST_F(ContainerTest, SubsetOpensItsOwnContainerWhichDeletesItOnClose) {
  InstallContainerWindowOpener();
  StoredDoc("own.SMP", 3);
  docs.clear();
  auto* doc = new CDoc(300, PathOf("own.SMP"));
  bool deleted = false;
  struct CWatch : CContainer::CObserver {
    bool* flag;
    // The flag turns true only if the container has already let go of its document when observers
    // are told.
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

}  // namespace
}  // namespace ctest
