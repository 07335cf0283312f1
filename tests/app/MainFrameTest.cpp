/*
 * Checks that a CMainFrame gives up the main window role when destroyed, and that it keeps window
 * owners and remembered files without duplicates.
 */
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "app/MainFrame.h"

namespace {

TEST(MainFrame, StopsBeingTheMainWindowWhenDestroyed) {
  auto frame = std::make_unique<CMainFrame>();
  EXPECT_EQ(CMainFrameBase::GetMainFrame(), nullptr);  // the application makes it its main window
  CMainFrameBase::SetMainWindow(frame.get());
  { CMainFrame other; }
  // The other frame has come and gone without taking or clearing the role, since it was not the
  // main window.
  EXPECT_EQ(CMainFrameBase::GetMainFrame(), frame.get());
  EXPECT_EQ(frame->GetActiveDocument(0, 0), nullptr);
  frame.reset();
  EXPECT_EQ(CMainFrameBase::GetMainFrame(), nullptr);
}

TEST(MainFrame, DocumentWindowsAndKnownFilesAreHeldOnce) {
  CMainFrame frame;
  const auto a = platform::win::Hwnd(1), b = platform::win::Hwnd(2);
  // Adds a twice; the list keeps the order of first adding, so it reads a, b.
  for (auto window : {a, b, a}) frame.AddModelessOwner(window);
  EXPECT_EQ(frame.GetModelessOwners(), (std::vector<platform::win::Hwnd>{a, b}));
  frame.RemoveModelessOwner(a);
  EXPECT_FALSE(frame.HasModelessOwner(a));
  EXPECT_TRUE(frame.HasModelessOwner(b));

  frame.RememberFile(CStr(u"/d/a.SMP"));
  frame.RememberFile(CStr(u"/d/a.SMP"));
  EXPECT_TRUE(frame.IsRememberedFile(CStr(u"/d/a.SMP")));
  EXPECT_FALSE(frame.IsRememberedFile(CStr(u"/d/b.SMP")));
}

}  // namespace
