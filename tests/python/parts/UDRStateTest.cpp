// The user report state: entries counted and found over the five parts, the names they are listed under,
// the part titles.
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "common/MainWindowTest.h"
#include "foundation/text/Format.h"
#include "platform/resources/Resources.h"
#include "python/parts/UDRState.h"
#include "python/PyManager.h"
#include "reports/framework/run/Report.h"
#include "ui/dialogs/PostErrorDlg.h"

namespace win = platform::win;

namespace {

// Supplies the five configs the base asks for. GetPartConfigs returns a copy of the pointers, so a
// change made through m_configs is seen by whoever holds such a copy.
class CState : public SUDRStateBase {
 public:
  CState() {
    for (auto& config : m_configs) config = std::make_shared<SUDRConfigBase>();
  }
  UDRPartConfigs GetPartConfigs() const override { return m_configs; }
  UDRPartConfigs m_configs;
};

// Only the graph pointer is set; the other kinds stay null, which is how an entry tells what it
// holds.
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

// The index runs through the parts in order and skips empty ones: "a" is 0 and "b" is 1 in part 0,
// and "c" in part 3 is 2.
TEST_F(UDRStateTest, EntriesAreCountedAndFoundAcrossTheParts) {
  state->results[0]->Entries() = {Graph(u"a"), Table(u"b")};
  state->results[3]->Entries() = {Graph(u"c")};
  EXPECT_EQ(CountAllResultEntries(*state), 3u);
  EXPECT_EQ(GetResultEntryAt(*state, 2).graph->title.ToUtf8(), "c");
  EXPECT_EQ(GetResultEntryAt(*state, 1).table->title.ToUtf8(), "b");
  // An index one past the last entry gives an empty entry rather than an error.
  EXPECT_EQ(GetResultEntryAt(*state, 3).GetKind(), SUDRResultEntry::kNone);
  EXPECT_EQ(state->results[0]->CountGraphEntries(), 1u);
  EXPECT_EQ(state->results[0]->GetNthGraph(0)->title.ToUtf8(), "a");
  // The rank counts graphs only, so the table after "a" is no second graph, and a rank out of
  // range gives null.
  EXPECT_EQ(state->results[0]->GetNthGraph(1), nullptr);
  EXPECT_EQ(state->results[0]->GetNthSummary(0), nullptr);
}

// A title used once stands alone. If it is shared, the kind is added, and a number too when
// several entries have both title and kind in common.
TEST_F(UDRStateTest, DisplayNamesByNameKindAndRankAcrossParts) {
  state->results[0]->Entries() = {Graph(u"Area"), Table(u"Area"), Graph(u"Single")};
  EXPECT_EQ(GetResultDisplayName(*state, 0).ToUtf8(), "Area (Graph)");
  EXPECT_EQ(GetResultDisplayName(*state, 1).ToUtf8(), "Area (Table)");
  EXPECT_EQ(GetResultDisplayName(*state, 2).ToUtf8(), "Single");
  // A second graph "Area" in a later part renames the first as well: entries 0 and 3 become Graph
  // 1 and Graph 2, while the only table of that title stays without a number.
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
  // Part 0 has no title of its own and gets the default, as do the indexes 7 and -1, which name no
  // part.
  EXPECT_EQ(GetPartTitle(*state, 0).ToUtf8(), "User Report");
  EXPECT_EQ(GetPartTitle(*state, 7).ToUtf8(), "User Report");
  EXPECT_EQ(GetPartTitle(*state, -1).ToUtf8(), "User Report");
  EXPECT_EQ(state->library->GetMaxScriptCount(), 10u);
}

namespace runner {

// Each job adds one graph titled by its part, or fails with its part's error text.
class CJob : public CPyScriptBase {
 public:
  CJob(std::shared_ptr<CUDRSubReport> results, int part, bool fails)
      : m_results(std::move(results)), m_part(part), m_fails(fails) {}
  CStr GetName() const override { return u"job"; }
  // The request and answer hooks do nothing here, because CManager::Wait calls Run directly and no
  // worker takes part.
  bool BuildRequest(SPyJobRequest&) override { return true; }
  bool TakeAnswer(const SPyJobAnswer&) override { return true; }
  void TakeFailure(const CStr&) override {}
  CStr GetErrorText() const override { return CStr(); }
  // Returns the error text, empty on success. A failing job leaves the part's results untouched.
  CStr Run() {
    if (m_fails) return FormatStr(CStr(u"part %1% failed\n"), m_part);
    m_results->Entries().push_back(Graph(u"made"));
    return CStr();
  }

 private:
  std::shared_ptr<CUDRSubReport> m_results;
  int m_part;
  bool m_fails;
};

// Runs jobs without a worker: Submit only records them, and the work is done in Wait. The size of
// submitted is thus the number of jobs started, over all runs of a test.
class CManager : public CPyManager {
 public:
  void Submit(std::shared_ptr<CPyScriptBase> job) override { submitted.push_back(std::move(job)); }
  // The cast holds because each job reaching this manager was made by CFactory, which creates only
  // CJob.
  CStr Wait(const std::shared_ptr<CPyScriptBase>& job) override { return static_cast<CJob&>(*job).Run(); }
  void Cancel(const std::shared_ptr<CPyScriptBase>&) override {}
  bool HasScipyAndNumpy() override { return scipy; }
  std::vector<std::shared_ptr<CPyScriptBase>> submitted;
  bool scipy = true;
};

// Makes the jobs and counts the calls of PrepareData. Whether a job fails is fixed when it is
// created, so a test fills failing before the run.
class CFactory : public CUserDefReportType::SCreateScript {
 public:
  std::shared_ptr<CPyScriptBase> CreateScript(const std::shared_ptr<CUDRSubReport>& results,
                                              const std::shared_ptr<CUDRScripts>&, int part) override {
    return std::make_shared<CJob>(results, part, failing.count(part) != 0);
  }
  void PrepareData() override { ++prepared; }
  std::set<int> failing;
  int prepared = 0;
};

class CTestReport : public CReport {
 public:
  CStr GetTypeKey() const override { return u"t"; }
  CStr GetDisplayName() const override { return u"t"; }
  uint16_t GetPartCount() const override { return 0; }
};

// Runs the parts against the recording manager. Every part starts with one old table, so a test
// can tell a part that was left alone from one that was emptied or filled anew.
class UDRRunnerTest : public testsupport::MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    platform::resources::LoadFolder(ALDRANE_SOURCE_DIR "/resources");
    // Only a pointer to the member is installed, so TearDown takes it out again before the fixture
    // and its manager are destroyed.
    CPyManager::Install(&manager);
    type = std::make_unique<CUserDefReportType>(state);
    for (auto& part : state->results) part->Entries() = {Table(u"old")};
  }
  void TearDown() override {
    CPyManager::Install(nullptr);
    MainWindowTest::TearDown();
  }
  // A part counts as chosen when selected is set and scriptId names a script in the library, so
  // both are written.
  void Choose(int part) {
    const uint32_t id = state->library->AddScript(u"s", u"pass");
    state->m_configs[static_cast<size_t>(part)]->selected = 1;
    state->m_configs[static_cast<size_t>(part)]->scriptId = id;
  }

  CManager manager;
  std::shared_ptr<CFactory> factory = std::make_shared<CFactory>();
  std::shared_ptr<CState> state = std::make_shared<CState>();
  std::unique_ptr<CUserDefReportType> type;
  CTestReport report;
};

TEST_F(UDRRunnerTest, NothingChosenEmptiesEveryPartAndRunsNothing) {
  EXPECT_TRUE(RunUserReportParts(*type, report, false, factory));
  // A full run clears the old tables even of parts without a script, and PrepareData is called
  // once although no job follows.
  EXPECT_EQ(CountAllResultEntries(*state), 0u);
  EXPECT_TRUE(manager.submitted.empty());
  EXPECT_EQ(factory->prepared, 1);
  EXPECT_TRUE(report.GetErrors().empty());
}

TEST_F(UDRRunnerTest, InteractiveRunsOnlyTheShownPartsAndAMissingScriptRunsNone) {
  Choose(2);
  Choose(3);
  state->m_configs[4]->selected = 1;
  state->m_configs[4]->scriptId = 99;  // not in the library
  // Only part 2 is shown interactively, so the first run submits one job although part 3 has a
  // script too.
  state->m_configs[2]->shownInteractively = 1;
  EXPECT_TRUE(RunUserReportParts(*type, report, true, factory));
  EXPECT_EQ(manager.submitted.size(), 1u);
  EXPECT_EQ(state->results[2]->GetResultEntry(0).graph->title.ToUtf8(), "made");
  // The other parts keep their one old table, since an interactive run does not touch parts that
  // are not shown.
  for (int part : {0, 1, 3, 4}) EXPECT_EQ(state->results[static_cast<size_t>(part)]->CountResultEntries(), 1u);
  EXPECT_TRUE(state->results[3]->GetResultEntry(0).table != nullptr);
  EXPECT_TRUE(RunUserReportParts(*type, report, false, factory));
  // The full run adds the jobs of parts 2 and 3 to the one already recorded, 1 + 2 = 3. Part 4
  // points to no script: it gets no job but loses its old table.
  EXPECT_EQ(manager.submitted.size(), 3u);
  EXPECT_EQ(state->results[4]->CountResultEntries(), 0u);
}

TEST_F(UDRRunnerTest, EveryPartsErrorGoesToTheErrorListAndOneWindow) {
  Choose(0);
  Choose(1);
  Choose(3);
  factory->failing = {0, 3};
  // Failing scripts do not make the run itself fail: it returns true, and part 1 between the two
  // failures still gets its graph.
  EXPECT_TRUE(RunUserReportParts(*type, report, false, factory));
  EXPECT_EQ(report.GetErrors().size(), 2u);
  EXPECT_EQ(state->results[1]->CountResultEntries(), 1u);
  int windows = 0;
  // Both messages must stand in the same window, so each error window found is checked for both
  // and the count must end at one.
  for (win::Hwnd w : s.TopLevelWindows())
    if (s.FindHandler<CHVPostErrorDlg>(w)) {
      ++windows;
      const std::u16string text = s.GetWindowText(s.GetDlgItem(w, kPostErrorTextId));
      EXPECT_NE(text.find(u"part 0 failed"), std::u16string::npos);
      EXPECT_NE(text.find(u"part 3 failed"), std::u16string::npos);
      EXPECT_TRUE(s.IsWindowVisible(w));
    }
  EXPECT_EQ(windows, 1);
}

TEST_F(UDRRunnerTest, WithoutSciPyNoPartRuns) {
  Choose(0);
  manager.scipy = false;
  // The lack of SciPy is found before any job is submitted, and it is the case where the run
  // returns false, with a single error from the string table.
  EXPECT_FALSE(RunUserReportParts(*type, report, false, factory));
  EXPECT_TRUE(manager.submitted.empty());
  ASSERT_EQ(report.GetErrors().size(), 1u);
  EXPECT_EQ(report.GetErrors()[0].ToUtf8(), CStr::CStrFromId(1770).ToUtf8());
}

}  // namespace runner

}  // namespace
