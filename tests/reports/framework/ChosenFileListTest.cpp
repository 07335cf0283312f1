// The chosen files of the file-list selector: the maximum, reordering and the hidden browse rows.
#include <gtest/gtest.h>

#include "foundation/messages/UserMessage.h"
#include "reports/framework/run/OverlayList.h"
#include "reports/framework/selection/ChosenFileList.h"

namespace {

// Makes count paths with consecutive numbers, so Files(7, 2) gives F7 and F8. The numbers make the
// order easy to follow after moves.
std::vector<CStr> Files(int from, int count) {
  std::vector<CStr> files;
  for (int i = from; i < from + count; ++i) files.push_back(CStr::FromUtf8("/d/F" + std::to_string(i) + ".SMP"));
  return files;
}

TEST(ChosenFileListTest, TheTwentySixthFileIsRefusedWithTheMaximumMessage) {
  // The message queue is shared between tests. It is emptied here and again at the end, and the
  // test still counts from the size it finds.
  ResetUserMessagesForTest();
  std::vector<CStr> chosen;
  // The list edits the caller's vector directly, which is why the tests can look at chosen without
  // asking the list.
  CChosenFileList list(chosen, OverlayList::kMaxOverlays);
  EXPECT_EQ(list.Add(Files(0, 25), -1), 25);
  EXPECT_FALSE(list.CanAdd());
  const size_t queued = GetQueuedMessages().size();
  // Two files are offered to a full list. None is taken, and a single message covers both.
  EXPECT_EQ(list.Add(Files(25, 2), 3), 0);
  EXPECT_EQ(chosen.size(), 25u);
  ASSERT_EQ(GetQueuedMessages().size(), queued + 1);
  EXPECT_NE(GetQueuedMessages().back().text.FindText(u"25"), -1);

  // Confirming four files leaves the other overlay entries empty.
  OverlayList overlays;
  overlays.Assign(Files(0, 4));
  EXPECT_EQ(overlays.GetName(3), CStr(u"/d/F3.SMP"));
  EXPECT_TRUE(overlays.GetName(4).IsEmpty());
  ResetUserMessagesForTest();
}

TEST(ChosenFileListTest, RowsInsertMoveAndRemove) {
  std::vector<CStr> chosen = Files(0, 3);
  CChosenFileList list(chosen, -1);
  // The new files start at index 1, and the former row 1 moves down behind them.
  EXPECT_EQ(list.Add(Files(7, 2), 1), 2);
  EXPECT_EQ(chosen, (std::vector<CStr>{u"/d/F0.SMP", u"/d/F7.SMP", u"/d/F8.SMP", u"/d/F1.SMP", u"/d/F2.SMP"}));
  EXPECT_FALSE(list.MoveUp(0));
  EXPECT_FALSE(list.MoveDown(4));
  // Moving row 0 down swaps F0 with F7, and moving row 4 up swaps F2 with F1.
  EXPECT_TRUE(list.MoveDown(0));
  EXPECT_TRUE(list.MoveUp(4));
  EXPECT_EQ(chosen, (std::vector<CStr>{u"/d/F7.SMP", u"/d/F0.SMP", u"/d/F8.SMP", u"/d/F2.SMP", u"/d/F1.SMP"}));
  // The indices refer to the rows as they stood before the call, may come in any order and may
  // repeat. Row 4 (F1) and row 0 (F7) go, each once.
  list.Remove({4, 0, 4});
  EXPECT_EQ(chosen, (std::vector<CStr>{u"/d/F0.SMP", u"/d/F8.SMP", u"/d/F2.SMP"}));
  // A maximum of -1 sets no limit for adding.
  EXPECT_TRUE(list.CanAdd());
  EXPECT_TRUE(list.CanRemove());
}

TEST(ChosenFileListTest, BrowseRowsOfChosenPathsAreHiddenExactly) {
  std::vector<CStr> chosen = {u"/d/a.SMP"};
  CChosenFileList list(chosen, 25);
  EXPECT_TRUE(list.HidesFromBrowse(CFileSpec(u"/d/a.SMP")));
  EXPECT_FALSE(list.HidesFromBrowse(CFileSpec(u"/d/A.SMP")));  // another file here
  EXPECT_FALSE(list.HidesFromBrowse(CFileSpec(u"/e/a.SMP")));
}

}  // namespace
