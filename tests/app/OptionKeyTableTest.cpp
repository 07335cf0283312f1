/*
 * Checks the option flags, which are set and read through static functions of COptionKeyNotify
 * that work on whichever table is installed. A COptionKeyTable installs itself when built and
 * uninstalls itself when destroyed if it is still the installed one. Listeners join on
 * construction and are told of sets and clears, the newest first.
 */
#include <memory>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "app/settings/FeatureFlags.h"
#include "app/settings/OptionKeyTable.h"

namespace {

TEST(OptionKeyTable, FlagsAreReadThroughTheInstalledTableOnly) {
  // With no table installed the value is dropped, so the read below gives 0.
  COptionKeyNotify::SetOptionKey(COptionKeyNotify::kSecuredMode, 1);
  EXPECT_EQ(COptionKeyNotify::GetOptionKey(COptionKeyNotify::kSecuredMode), 0);
  EXPECT_FALSE(IsSecuredMode());

  auto table = std::make_unique<COptionKeyTable>();
  EXPECT_EQ(COptionKeyNotify::Get(), table.get());
  EXPECT_FALSE(IsSecuredMode());
  COptionKeyNotify::SetOptionKey(COptionKeyNotify::kSecuredMode, 1);
  COptionKeyNotify::SetOptionKey(COptionKeyNotify::kServiceMode, 9);
  EXPECT_TRUE(IsSecuredMode());
  EXPECT_EQ(COptionKeyNotify::GetOptionKey(COptionKeyNotify::kServiceMode), 9);
  // These are the ids just outside the valid range, where a set is ignored and a read gives 0.
  for (int flag : {-1, int(COptionKeyNotify::kFlagCount)}) {
    COptionKeyNotify::SetOptionKey(flag, 5);
    EXPECT_EQ(COptionKeyNotify::GetOptionKey(flag), 0) << flag;
  }

  table.reset();
  EXPECT_EQ(COptionKeyNotify::Get(), nullptr);
  EXPECT_FALSE(IsSecuredMode());
}

TEST(OptionKeyTable, OnlyTheInstalledTableUninstallsOnDestruction) {
  COptionKeyTable later;
  {
    COptionKeyTable replaced;
    // Installs later while replaced is alive, so the destructor of replaced must find that it is
    // no longer the installed table.
    COptionKeyNotify::Install(&later);
  }
  EXPECT_EQ(COptionKeyNotify::Get(), &later);
}

// Records what it hears, tagged with its own tag into a shared log.
struct CRecorder : COptionKeyListener {
  CRecorder(std::vector<std::pair<char, int>>& log, char tag) : m_log(log), m_tag(tag) {}
  // Packs flag and value into one number: flag 6 set to 1 is logged as 61 and cleared as 60.
  void OnOptionKeyChanged(int flag, uint16_t value) override { m_log.emplace_back(m_tag, flag * 10 + value); }
  std::vector<std::pair<char, int>>& m_log;
  char m_tag;
};

using Heard = std::vector<std::pair<char, int>>;

TEST(OptionKeyTable, ListenersHearEverySetAndClearNewestFirst) {
  COptionKeyTable table;
  Heard log;
  CRecorder a(log, 'a');
  auto b = std::make_unique<CRecorder>(log, 'b');
  CRecorder c(log, 'c');

  COptionKeyNotify::ClearOptionKey(3);  // already off: heard all the same
  COptionKeyNotify::SetOptionKey(6);
  // Sets the same value again to show that listeners hear it even though nothing changes.
  COptionKeyNotify::SetOptionKey(6);
  EXPECT_EQ(log,
            (Heard{{'c', 30}, {'b', 30}, {'a', 30}, {'c', 61}, {'b', 61}, {'a', 61}, {'c', 61}, {'b', 61}, {'a', 61}}));
  EXPECT_EQ(COptionKeyNotify::GetOptionKey(6), 1);

  log.clear();
  b.reset();  // a destroyed listener from the middle of the list no longer hears
  COptionKeyNotify::ClearOptionKey(6);
  COptionKeyNotify::SetOptionKey(COptionKeyNotify::kFlagCount);  // out of range: neither stored nor heard
  EXPECT_EQ(log, (Heard{{'c', 60}, {'a', 60}}));
  EXPECT_EQ(COptionKeyNotify::GetOptionKey(6), 0);
}

TEST(OptionKeyTable, AListenerMayLeaveFromItsNotification) {
  COptionKeyTable table;
  Heard log;
  CRecorder first(log, 'f');
  struct CLeaver : COptionKeyListener {
    // Deletes this very listener, so nothing may touch its members afterwards. The reset stores
    // null before deleting, which keeps the destructor of self from deleting it again.
    void OnOptionKeyChanged(int, uint16_t) override { self.reset(); }
    std::unique_ptr<COptionKeyListener> self;
  };
  auto* leaver = new CLeaver;
  leaver->self.reset(leaver);
  CRecorder last(log, 'l');
  COptionKeyNotify::SetOptionKey(1);
  COptionKeyNotify::SetOptionKey(2);
  // Entry f11 follows the leaver's turn, so the round goes on to older listeners after one deletes
  // itself.
  EXPECT_EQ(log, (Heard{{'l', 11}, {'f', 11}, {'l', 21}, {'f', 21}}));
}

TEST(OptionKeyTable, TheProductConfigurationSetsAndClearsItsFlags) {
  COptionKeyTable table;
  // Set before the listener exists, so it does not show in the log.
  COptionKeyNotify::SetOptionKey(COptionKeyNotify::kPressureGridMode);
  Heard log;
  CRecorder listener(log, 'x');
  ApplyProductFeatureFlags();
  // Flags 0, 1, 11 and 13 are set to 1, then 2 and 3 are cleared: 131 is flag 13 with value 1, and
  // 20 is flag 2 with value 0.
  EXPECT_EQ(log, (Heard{{'x', 1}, {'x', 11}, {'x', 111}, {'x', 131}, {'x', 20}, {'x', 30}}));
  for (int flag = 0; flag < COptionKeyNotify::kFlagCount; ++flag) {
    const bool on = flag == 0 || flag == 1 || flag == 11 || flag == 13;
    EXPECT_EQ(COptionKeyNotify::GetOptionKey(flag), on ? 1 : 0) << flag;
  }
}

}  // namespace
