// The user report state: entries counted and found over the five parts, the names they are listed under,
// the part titles.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/resources/Resources.h"
#include "python/parts/UDRState.h"

namespace {

class CState : public SUDRStateBase {
 public:
  CState() {
    for (auto& config : m_configs) config = std::make_shared<SUDRConfigBase>();
  }
  UDRPartConfigs GetPartConfigs() const override { return m_configs; }
  UDRPartConfigs m_configs;
};

SUDRResultEntry Graph(const char16_t* title) {
  SUDRResultEntry entry;
  entry.graph = std::make_shared<SUDRGraph>();
  entry.graph->title = title;
  return entry;
}

SUDRResultEntry Table(const char16_t* title) {
  SUDRResultEntry entry;
  entry.table = std::make_shared<SUDRTable>();
  entry.table->title = title;
  return entry;
}

class UDRStateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::resources::LoadFolder(ALDRANE_SOURCE_DIR "/resources");
    type = std::make_unique<CUserDefReportType>(state);
  }
  std::shared_ptr<CState> state = std::make_shared<CState>();
  std::unique_ptr<CUserDefReportType> type;
};

TEST_F(UDRStateTest, EntriesAreCountedAndFoundAcrossTheParts) {
  state->results[0]->Entries() = {Graph(u"a"), Table(u"b")};
  state->results[3]->Entries() = {Graph(u"c")};
  EXPECT_EQ(CountAllResultEntries(*state), 3u);
  EXPECT_EQ(GetResultEntryAt(*state, 2).graph->title.ToUtf8(), "c");
  EXPECT_EQ(GetResultEntryAt(*state, 1).table->title.ToUtf8(), "b");
  EXPECT_EQ(GetResultEntryAt(*state, 3).GetKind(), SUDRResultEntry::kNone);
  EXPECT_EQ(state->results[0]->CountGraphEntries(), 1u);
  EXPECT_EQ(state->results[0]->GetNthGraph(0)->title.ToUtf8(), "a");
  EXPECT_EQ(state->results[0]->GetNthGraph(1), nullptr);
  EXPECT_EQ(state->results[0]->GetNthSummary(0), nullptr);
}

TEST_F(UDRStateTest, DisplayNamesByNameKindAndRankAcrossParts) {
  state->results[0]->Entries() = {Graph(u"Area"), Table(u"Area"), Graph(u"Single")};
  EXPECT_EQ(GetResultDisplayName(*state, 0).ToUtf8(), "Area (Graph)");
  EXPECT_EQ(GetResultDisplayName(*state, 1).ToUtf8(), "Area (Table)");
  EXPECT_EQ(GetResultDisplayName(*state, 2).ToUtf8(), "Single");
  state->results[2]->Entries() = {Graph(u"Area")};
  EXPECT_EQ(GetResultDisplayName(*state, 0).ToUtf8(), "Area (Graph 1)");
  EXPECT_EQ(GetResultDisplayName(*state, 3).ToUtf8(), "Area (Graph 2)");
  EXPECT_EQ(GetResultDisplayName(*state, 1).ToUtf8(), "Area (Table)");
  // Names differ by case: each stands alone.
  state->results[4]->Entries() = {Graph(u"single")};
  EXPECT_EQ(GetResultDisplayName(*state, 2).ToUtf8(), "Single");
}

TEST_F(UDRStateTest, TitlesOfThePartsAndTheDefault) {
  state->m_configs[1]->title = u"Second";
  EXPECT_EQ(GetPartTitle(*state, 1).ToUtf8(), "Second");
  EXPECT_EQ(GetPartTitle(*state, 0).ToUtf8(), "User Report");
  EXPECT_EQ(GetPartTitle(*state, 7).ToUtf8(), "User Report");
  EXPECT_EQ(GetPartTitle(*state, -1).ToUtf8(), "User Report");
  EXPECT_EQ(state->library->GetMaxScriptCount(), 10u);
}

}  // namespace
