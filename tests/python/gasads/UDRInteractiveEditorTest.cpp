// The interactive window of a gas-adsorption user report part as a named view of the sample's window, headless
// on the resource module's template, its scripts run on the build's worker program (each job counted): the
// panes the part's results fill, a range drag that reruns the shown part alone, and the close after which a
// report runs every part again.
#include <memory>
#include <regex>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "common/PyWorkerPath.h"
#include "common/ScopedEnv.h"
#include "python/engine/PyEngine.h"
#include "python/gasads/UDRGasType.h"
#include "python/gasads/UDRInteractiveEditor.h"
#include "python/library/ScriptTrust.h"
#include "reports/editors/kinds/SampleWindowFixture.h"
#include "reports/framework/run/GAD.h"
#include "reports/framework/run/GasAdsReportGen.h"
#include "reports/framework/types/ReportTypeFaces.h"
#include "reports/isotherm/IsothermReportType.h"
#include "reports/render/graph/ReportCurve.h"
#include "reports/render/graph/ReportGraphData.h"
#include "reports/render/tables/DataSetColumn.h"
#include "reports/render/viewer/ReportPageWin.h"

namespace udr_interactive_test {

using NGasAds::CUDRInteractiveEditor;
using NGasAds::CUDRType;

// The build's worker, counting the jobs submitted to it.
class CCountingManager : public CPyManager {
 public:
  // Counts each job before handing it on, so a test can compare the count before and after a step
  // and tell whether a script was run. Wait, Cancel and the library check pass straight to the
  // same engine and leave the count alone.
  void Submit(std::shared_ptr<CPyScriptBase> job) override {
    ++jobs;
    engine.Submit(std::move(job));
  }
  CStr Wait(const std::shared_ptr<CPyScriptBase>& job) override { return engine.Wait(job); }
  void Cancel(const std::shared_ptr<CPyScriptBase>& job) override { engine.Cancel(job); }
  bool HasScipyAndNumpy() override { return engine.HasScipyAndNumpy(); }

  CPyEngine engine{testsupport::PythonWorkerOptions()};
  int jobs = 0;
};

// The three curves hold the quantities times 1, 2 and 3, so the last y value tells them apart:
// with a top quantity of 50 they end at 50, 100 and 150. The summary is made without a section,
// which is what brings up the message instead of a table.
constexpr const char16_t* kThreeGraphs =
    u"import hvl\r\np, q, n, a, b, m, d = hvl.isotherm()\r\n"
    u"for k in range(3):\r\n    hvl.graph('G%d' % (k + 1), 'x', 'y').add('c', p, q * (k + 1))\r\n"
    u"hvl.summary('Nothing')\r\n";
// Puts the number of points handed to the script into a table, so the text of the pane shows which
// range the run used.
constexpr const char16_t* kCount =
    u"import hvl\r\np, q, n, a, b, m, d = hvl.isotherm()\r\n"
    u"hvl.summary('Points').add('In range', ['count'], [n])\r\n";

// The part counts from 0 here, while titles count from 1: part 0 is shown as "Part 1".
struct SPart {
  int part;
  const char16_t* script;
};

class UDRInteractiveTest : public sample_window_test::SampleWindowTest {
 protected:
  void AddTypes(CReportListBase& list) override {
    list.Add(new CIsothermReportType(nullptr));
    list.Add(new CUDRType(nullptr));
  }
  void SetUp() override {
    SampleWindowTest::SetUp();
    CPyManager::Install(&python);
    NGasAds::InstallUDRType();
  }
  // The window goes first, while the manager is still installed. The manager is a member of the
  // fixture, so it has to be uninstalled before the fixture is destroyed.
  void TearDown() override {
    SampleWindowTest::TearDown();
    CPyManager::Install(nullptr);
    RemoveReportTypeFaces(CUDRType::kReportTypeId);
  }

  // A sample of ten points at 0.05 to 0.5 whose user report runs the scripts in the parts (each with the given
  // range), shown in its window on the first part's view.
  CUDRInteractiveEditor* Open(const std::vector<SPart>& parts, const CPressureRange& range) {
    if (!NewSample()) return nullptr;
    std::vector<double> x, q;
    for (int i = 0; i < 10; ++i) {
      // Pressures run from 0.05 to 0.5 and quantities are 100 times as large, 5 to 50, so expected
      // values can be worked out by hand.
      x.push_back(0.05 * (i + 1));
      q.push_back(100.0 * x.back());
    }
    EXPECT_GT(sample->GetCollectedData()->ImportTextPoints(true, x, q), 0);
    sample->GetCollectedData()->GetPressureTable().GetPointTable().SetReportTypes({102, CUDRType::kReportTypeId});
    CContainer* container = ShowSample(
        CUDRType::kReportTypeId,
        [&](CGasAdsReportOpt&) {
          for (const SPart& p : parts) {
            // Each part gets a library entry of its own, even if two parts use the same text. All
            // entries are named "s", so only the identifier tells them apart.
            const uint32_t id = Type().GetGasState().library->AddScript(u"s", p.script);
            // Trust goes by the text of the script. Without it the run would need a consent that
            // nobody gives here.
            EXPECT_TRUE(TrustScript(p.script));
            // Choosing a script takes both fields: a part that is not selected has no data sets to
            // run on, whatever its script identifier.
            Type().GetConfig(p.part)->selected = 1;
            Type().GetConfig(p.part)->scriptId = id;
            Type().GetConfig(p.part)->pressureRange.CopyFrom(range);
          }
        },
        static_cast<int>(parts.size()));
    return Page<CUDRInteractiveEditor>(container);
  }
  // Relies on AddTypes having put the user report type into the list, as the result of the lookup
  // is dereferenced.
  CUDRType& Type() const { return *dynamic_cast<CUDRType*>(Options().GetReportList()->FindTypeById(124)); }
  // A missing window gives a readable text, so a failed search prints the reason instead of
  // crashing the test.
  static std::string Text(CReportPageWin* window) {
    if (!window) return "(no window)";
    std::u16string out;
    window->WriteText(out);
    return CStr(out).ToUtf8();
  }
  // Reads the first curve only. A graph without curves gives an empty list, which the size check
  // in the caller then reports.
  static std::vector<double> Ys(CReportGraphData& graph) {
    SReportCurve* curve = graph.GetCurve(0);
    return curve ? curve->GetYColumn()->GetNumbers() : std::vector<double>();
  }

  // Sends the list of trusted scripts to the temporary folder. It is declared before the engine,
  // so the variable is set by the time the engine is built.
  testsupport::ScopedEnv config{"XDG_CONFIG_HOME", tmp.Path().string()};
  CCountingManager python;
};

// The last argument of Set picks the kind of pressure: 1 is relative, 0 is absolute.
CPressureRange Relative(double low, double high) {
  CPressureRange range;
  range.Set(low, high, 1);
  return range;
}

// Graphs go to slots 0 and 2, summaries to slot 1. G3 finds no free graph slot and is left out,
// and slot 1 shows a message because the only summary is empty.
TEST_F(UDRInteractiveTest, ThreeGraphsShowTheFirstTwoAndAnEmptySummaryItsMessage) {
  CUDRInteractiveEditor* editor = Open({{0, kThreeGraphs}, {3, kCount}}, Relative(0.0, 1.0));
  ASSERT_TRUE(editor);
  EXPECT_EQ(editor->GetPart(), 0);
  EXPECT_EQ(python.jobs, 1) << "only the shown part runs";
  // Part 3 has a script and is selected too, but its results stay empty as long as its view has
  // not been shown.
  EXPECT_TRUE(Type().GetState()->results[3]->Entries().empty());
  for (const auto& [slot, title, factor] : {std::tuple{0, "Part 1 : G1", 1.0}, std::tuple{2, "Part 1 : G2", 2.0}}) {
    SCOPED_TRACE(slot);
    CReportGraphData* graph = editor->GetGraphData(slot);
    ASSERT_TRUE(graph && editor->GetSlotWindow(slot));
    EXPECT_EQ(graph->GetTitle().GetText().ToUtf8(), title);
    const std::vector<double> ys = Ys(*graph);
    ASSERT_EQ(ys.size(), 10u);
    // The last point is 0.5, its quantity 50, so G1 must end at 50 and G2 at 100.
    EXPECT_NEAR(ys.back(), 50.0 * factor, 1e-9);
    EXPECT_FALSE(editor->GetMessageWindow(slot));
  }
  EXPECT_FALSE(editor->GetGraphData(1) || editor->GetGraphData(3));
  EXPECT_FALSE(editor->GetTablePageWindow(1));
  // The expected wording is fetched by its string identifier, so the check follows the resource
  // text.
  EXPECT_NE(Text(editor->GetMessageWindow(1)).find(CStr::CStrFromId(3059).ToUtf8()), std::string::npos)
      << Text(editor->GetMessageWindow(1));
  EXPECT_FALSE(editor->IsModified());
}

TEST_F(UDRInteractiveTest, ARangeDragRerunsTheShownPartAloneAndTheCloseLetsAReportRunEveryPart) {
  for (const bool absolute : {false, true}) {
    SCOPED_TRACE(absolute);
    CPressureRange range = Relative(0.0, 1.0);
    if (absolute) range.Set(0.0, 1000.0, 0);
    ASSERT_TRUE(Open({{0, kThreeGraphs}, {3, kCount}}, range));
    // The window opens on the view of part 0. Part 3 is the second part with a script, hence the
    // next view, and its editor has to be fetched anew.
    ASSERT_TRUE(Container()->SelectView(Container()->GetViewChoice() + 1));
    auto* editor = Page<CUDRInteractiveEditor>(Container());
    ASSERT_TRUE(editor);
    ASSERT_EQ(editor->GetPart(), 3);
    EXPECT_EQ(editor->IsAbsolute(), absolute);
    // The counting script makes a summary and no graph, so both graph slots carry a message while
    // slot 1 holds a table.
    EXPECT_NE(Text(editor->GetMessageWindow(0)).find(CStr::CStrFromId(3058).ToUtf8()), std::string::npos);
    EXPECT_TRUE(editor->GetMessageWindow(2) && !editor->GetMessageWindow(1));
    EXPECT_NE(Text(editor->GetTablePageWindow(1)).find("count"), std::string::npos);
    // These results stem from the first view's run and outlive the change of view; they are the
    // baseline for the check after the drag.
    const size_t firstPart = Type().GetState()->results[0]->CountResultEntries();
    ASSERT_EQ(firstPart, 3u);  // the three graphs; the summary holds no section

    // The points between 0.15 and 0.3 (or their absolute pressures), dragged either way round.
    const GAD* set = editor->GetDataSets()->GetAt(0);
    const int column = absolute ? kAbsoluteColumn : kRelativeColumn;
    // Indexes 2 and 5 are the points at 0.05 * 3 = 0.15 and 0.05 * 6 = 0.3. With both ends
    // included the range holds 0.15, 0.2, 0.25 and 0.3, hence the count of 4 below.
    const double low = set->GetMainPoints()[2].GetValue(column), high = set->GetMainPoints()[5].GetValue(column);
    const int before = python.jobs;
    // The second argument is 0 while the drag is under way and 1 when it ends; only the end may
    // start a job.
    editor->OnRangeAndSelectionChanged(0, 0, low, low, editor->GetPointSelection());
    EXPECT_EQ(python.jobs, before) << "a move runs nothing";
    // The ends are passed high first, as after a drag to the left, and must still be stored as a
    // valid range.
    editor->OnRangeAndSelectionChanged(0, 1, high, low, editor->GetPointSelection());
    EXPECT_EQ(python.jobs, before + 1);
    const std::string table = Text(editor->GetTablePageWindow(1));
    EXPECT_TRUE(std::regex_search(table, std::regex(R"(count\s+4\b)"))) << table;
    const CPressureRange& stored = Type().GetConfig(3)->pressureRange;
    EXPECT_EQ(stored.IsRelative(), !absolute);
    // Both end points must lie inside the stored range, yet it may not reach as far as a tenth
    // below the lower one, about 0.135 in the relative case.
    EXPECT_TRUE(stored.Contains(low) && stored.Contains(high) && !stored.Contains(low * 0.9));
    EXPECT_EQ(Type().GetConfig(0)->pressureRange.GetEnd(), range.GetEnd()) << "another part keeps its range";
    EXPECT_EQ(Type().GetState()->results[0]->CountResultEntries(), firstPart) << "another part did not run";
    EXPECT_TRUE(editor->IsModified());

    // The checks that follow go through Type(), which outlives the window, and no longer through
    // the editor.
    s.DestroyWindow(frame);
    // Both the type's switch and the part's own mark must be reset, because an interactive type
    // considers only the parts marked as shown.
    EXPECT_FALSE(Type().IsInteractive());
    EXPECT_EQ(Type().GetConfig(3)->shownInteractively, 0);
    const CGasAdsReportGen list(*sample, nullptr);
    const int closed = python.jobs;
    ASSERT_TRUE(Type().DoInitReport(list, 1));
    // Two parts have a script and there is one data set, so the report adds exactly two jobs.
    EXPECT_EQ(python.jobs, closed + 2);
    EXPECT_EQ(Type().GetState()->results[0]->CountResultEntries(), 3u);
    EXPECT_EQ(Type().GetState()->results[3]->CountResultEntries(), 1u);
  }
}

// View entries count only the parts with a script: entry 0 is part 1 and entry 1 is part 4. Entry
// 2 is past the end, so the lookup gives -1 and no editor is made.
TEST_F(UDRInteractiveTest, EachPartWithAScriptIsAViewNamedAfterThePart) {
  ASSERT_TRUE(Open({{1, kCount}, {4, kCount}}, Relative(0.0, 1.0)));
  // Set after the window has opened: view names are put together when asked for. Part 1 keeps its
  // default title and is therefore named by its number.
  Type().GetConfig(4)->title = u"Mine";
  EXPECT_EQ(Type().GetInteractiveEntryCount(), 2);
  EXPECT_EQ(Type().GetInteractivePart(0), 1);
  EXPECT_EQ(Type().GetInteractivePart(1), 4);
  EXPECT_EQ(Type().GetInteractivePart(2), -1);
  EXPECT_EQ(sample->GetViewName(0).ToUtf8(), "Part 2 : User Defined");
  EXPECT_EQ(sample->GetViewName(1).ToUtf8(), "Mine : User Defined");
  SInteractiveEditorArgs args;
  args.container = Container();
  args.dataSets = std::make_shared<GADList>();
  args.entry = 2;
  EXPECT_FALSE(Type().CreateInteractiveEditor(args));
}

}  // namespace udr_interactive_test
