// The contour job: the map's grid shifted by half a step, matplotlib's filled bands equal to contourpy's
// own on the job's levels, many jobs in a row, and the reading of its (untrusted) output.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include "common/PyWorkerPath.h"
#include "common/RunProgram.h"
#include "common/TempFolder.h"
#include "python/engine/PyEngine.h"
#include "reports/pore/hysteresis/ContourCalc.h"
#include "reports/render/graph/ReportGraphData.h"
#include "reports/render/tables/DataSetColumn.h"

namespace contour_test {

// Runs contour jobs over small grids of known values, partly through a real Python worker and
// partly by handing JSON straight to the reader. The fixture builds the map and points TMPDIR at a
// folder of its own, so that tests can end by asserting that the folder is empty. A job takes its
// grid at construction, is submitted to an engine and waited for, and only then are its levels and
// polygons read, written out for a checking script or copied into the map. The last test goes
// through the installed manager instead and puts the former one back.
SPyEngineOptions WorkerOptions() {
  SPyEngineOptions options;
  options.workerPath = testsupport::PythonWorkerPath();
  return options;
}

// The map of z = x·y over x = y = 1 to 5.
void FillProductMap(SReportGraphMap& map) {
  for (double v : {1.0, 2.0, 3.0, 4.0, 5.0}) {
    map.GetXColumn()->AppendNumber(v);
    map.GetYColumn()->AppendNumber(v);
  }
  // One row is added per y and filled over x, so GetZ()[4][4] is the value at x = 5, y = 5, which
  // is 25.
  for (double y : {1.0, 2.0, 3.0, 4.0, 5.0}) {
    auto row = CDataSetColumn::Create();
    for (double x : {1.0, 2.0, 3.0, 4.0, 5.0}) row->AppendNumber(x * y);
    map.AddRow(row);
  }
}

std::string Json(const CContourCalc& job) {
  rapidjson::Document doc(rapidjson::kObjectType);
  auto& a = doc.GetAllocator();
  // The values built here take their memory from doc's allocator and are moved, not copied, into
  // their parent, so they are usable only as long as doc exists.
  const auto list = [&](const std::vector<double>& values) {
    rapidjson::Value v(rapidjson::kArrayType);
    for (double d : values) v.PushBack(d, a);
    return v;
  };
  rapidjson::Value z(rapidjson::kArrayType);
  for (const auto& row : job.GetZ()) z.PushBack(list(row), a);
  rapidjson::Value polygons(rapidjson::kArrayType);
  for (const auto& polygon : job.GetPolygons()) {
    rapidjson::Value p(rapidjson::kArrayType);
    for (const auto& [x, y] : polygon) p.PushBack(list({x, y}), a);
    polygons.PushBack(p, a);
  }
  doc.AddMember("x", list(job.GetX()), a);
  doc.AddMember("y", list(job.GetY()), a);
  doc.AddMember("z", z, a);
  doc.AddMember("levels", list(job.GetLevels()), a);
  doc.AddMember("values", list(job.GetPolygonValues()), a);
  doc.AddMember("polygons", polygons, a);
  return JsonToString(doc);
}

class ContourCalcTest : public ::testing::Test {
 protected:
  // m_map is a reference into m_graph, which works because m_graph is declared before it and is
  // therefore built first. TMPDIR is changed here, before a test body can start an engine.
  ContourCalcTest() : m_map(*m_graph.CreateMap(1, 2, 3)) {
    FillProductMap(m_map);
    const char* old = std::getenv("TMPDIR");
    m_oldTmp = old ? old : "";
    ::setenv("TMPDIR", m_folder.Path().c_str(), 1);
  }
  ~ContourCalcTest() override {
    // An empty m_oldTmp means there was no value to put back, so the variable is removed rather
    // than set to an empty text.
    if (m_oldTmp.empty())
      ::unsetenv("TMPDIR");
    else
      ::setenv("TMPDIR", m_oldTmp.c_str(), 1);
  }

  testsupport::TempFolder m_folder{"contourjobs-", "/tmp"};
  std::string m_oldTmp;
  CReportGraphData m_graph;
  SReportGraphMap& m_map;
};

// The first value stays and each later one becomes the midpoint with its predecessor in the input:
// 1, 2, 4 gives 1, (1 + 2) / 2 = 1.5 and (2 + 4) / 2 = 3. The unshifted neighbour counts; with the
// shifted 1.5 the last value would be 2.75.
TEST(ContourCalcGrid, HalfStepShift) {
  const std::vector<std::pair<std::vector<double>, std::vector<double>>> cases = {
      {{1, 2, 4}, {1, 1.5, 3}}, {{7}, {7}}, {{2, 4}, {2, 3}}, {{}, {}}};
  for (const auto& [in, out] : cases) EXPECT_EQ(CContourCalc::HalfStepShift(in), out);
}

// Only the axes are shifted, 1 to 5 becoming 1, 1.5, 2.5, 3.5, 4.5; the z values stay as the map
// holds them.
TEST_F(ContourCalcTest, TheJobCopiesTheShiftedGrid) {
  CContourCalc job(m_map);
  m_map.GetRow(0)->Clear();  // later changes of the map do not reach the job
  EXPECT_EQ(job.GetX(), (std::vector<double>{1, 1.5, 2.5, 3.5, 4.5}));
  EXPECT_EQ(job.GetY(), job.GetX());
  ASSERT_EQ(job.GetZ().size(), 5u);
  EXPECT_EQ(job.GetZ()[0], (std::vector<double>{1, 2, 3, 4, 5}));
  EXPECT_EQ(job.GetZ()[4][4], 25);
  EXPECT_TRUE(job.GetPolygons().empty());
  EXPECT_EQ(job.GetName().ToUtf8(), CStr::CStrFromId(CContourCalc::kNameId).ToUtf8());
}

TEST_F(ContourCalcTest, TheBandsAreContourpysFilledPolygonsOnTheJobsLevels) {
  auto job = std::make_shared<CContourCalc>(m_map);
  {
    // The inner scope ends the engine before the folder is inspected at the end, so that check
    // covers what remains after shutdown.
    CPyEngine runner(WorkerOptions());
    runner.Submit(job);
    ASSERT_EQ(runner.Wait(job).ToUtf8(), "");
  }
  ASSERT_GE(job->GetLevels().size(), 50u);
  ASSERT_FALSE(job->GetPolygons().empty());
  // The file for the script gets its own folder, because m_folder must still be empty at the end.
  testsupport::TempFolder files{"contourcheck-", "/tmp"};
  const std::string file = (files.Path() / "job.json").string();
  std::ofstream(file) << Json(*job);
  const testsupport::ProgramResult check =
      testsupport::RunProgram({testsupport::kSystemPython, ALDRANE_TEST_DATA_DIR "/contour_check.py", file});
  EXPECT_EQ(check.output.substr(0, 3), "ok ") << check.output;
  job->CopyPolygonsTo(m_map);
  size_t kept = 0;
  // The map does not take polygons of fewer than four points, so the expected count leaves them
  // out while the job still holds them.
  for (const auto& polygon : job->GetPolygons()) kept += polygon.size() >= 4 ? 1 : 0;
  EXPECT_EQ(m_map.GetPolygonCount(), kept);
  EXPECT_TRUE(std::filesystem::is_empty(m_folder.Path()));
}

TEST_F(ContourCalcTest, TwentyFiveJobsInARowGivePolygonsAndLeaveNoFolder) {
  {
    CPyEngine runner(WorkerOptions());
    size_t first = 0;
    for (int n = 0; n < 25; ++n) {
      auto job = std::make_shared<CContourCalc>(m_map);
      runner.Submit(job);
      ASSERT_EQ(runner.Wait(job).ToUtf8(), "") << n;
      // The first job's polygon count is the yardstick for the other 24: the same grid must give
      // the same number, whatever the worker ran before.
      if (n == 0) first = job->GetPolygons().size();
      EXPECT_GT(job->GetPolygons().size(), 0u);
      EXPECT_EQ(job->GetPolygons().size(), first) << n;
    }
    // One start for 25 jobs shows that the worker process is kept and reused between them.
    EXPECT_EQ(runner.WorkerStarts(), 1);
  }
  EXPECT_TRUE(std::filesystem::is_empty(m_folder.Path()));
}

// With every z equal to 4 there is no range to divide into bands. The job must still succeed; the
// number of polygons is left open, and only one value per polygon is required.
TEST_F(ContourCalcTest, AConstantGridFailsNothing) {
  CPyEngine runner(WorkerOptions());
  auto job = std::make_shared<CContourCalc>(std::vector<double>{1, 2, 3}, std::vector<double>{1, 2},
                                            std::vector<std::vector<double>>{{4, 4, 4}, {4, 4, 4}});
  runner.Submit(job);
  EXPECT_EQ(runner.Wait(job).ToUtf8(), "");
  EXPECT_EQ(job->GetPolygons().size(), job->GetPolygonValues().size());
}

// A contour job whose program answers one level only: the reader refuses it.
class CRefusedContour : public CContourCalc {
 public:
  using CContourCalc::CContourCalc;
  std::string GetProgram() const override { return "import hvlSimple\nhvlSimple._outData['levels'] = [1.0]\n"; }
  void OnSuccess() override { ++successes; }
  void OnFailure() override { ++failures; }
  // The two counters show that a refused output takes the failure path exactly once and the
  // success path not at all.
  int successes = 0;
  int failures = 0;
};

TEST_F(ContourCalcTest, OutputTheReaderRefusesFailsTheJobWithItsName) {
  CPyEngine runner(WorkerOptions());
  auto job = std::make_shared<CRefusedContour>(std::vector<double>{1, 2}, std::vector<double>{1, 2},
                                               std::vector<std::vector<double>>{{1, 2}, {3, 4}});
  runner.Submit(job);
  EXPECT_EQ(runner.Wait(job).ToUtf8(), "Error: " + job->GetName().ToUtf8());
  EXPECT_EQ(job->successes, 0);
  EXPECT_EQ(job->failures, 1);
  EXPECT_TRUE(job->GetPolygons().empty());
}

TEST_F(ContourCalcTest, OutputIsReadAsUntrusted) {
  struct Case {
    const char* json;
    bool read;
    std::vector<double> values;  // of the polygons kept
    std::vector<size_t> sizes;   // their point counts
  };
  // Refused are an object without members, an array, a single level, unequal numbers of polygons
  // and indices, and a level that is no number. In the accepted case levels 0, 2, 4 make two
  // bands, valued at their midpoints: band 0 gives 1 and band 1 gives 3.
  const std::vector<Case> cases = {
      {"{}", false, {}, {}},
      {"[1, 2]", false, {}, {}},
      {R"({"levels": [1], "polygons": [], "polygon level indices": []})", false, {}, {}},
      {R"({"levels": [0, 2, 4], "polygons": [[[0,0],[1,0],[1,1],[0,0]]], "polygon level indices": []})", false, {}, {}},
      {R"({"levels": ["a", 2], "polygons": [], "polygon level indices": []})", false, {}, {}},
      // Two pieces of band 1, one of band 0; a band past the last, a negative and a text index are dropped;
      // items that are no pairs of numbers are skipped; a triangle stays in the job.
      {R"({"levels": [0, 2, 4],
           "polygons": [[[0,0],[1,0],[1,1],[0,0]], [[5,5],[6,5],[6,6],[5,5]], [[0,0],[1,0],[0,0]],
                        [[0,0],[1,0],[1,1],[0,0]], [[0,0],[1,0],[1,1],[0,0]], [[0,0],[1,0],[1,1],[0,0]],
                        [[0,0],[1,2,3],"x",[1,"y"],[1,0],[1,1],[0,0]]],
           "polygon level indices": [1, 1, 0, 2, -1, "0", 0]})",
       true,
       {3, 3, 1, 1},
       {4, 4, 3, 4}},
  };
  for (const Case& c : cases) {
    CContourCalc job({1, 2}, {1, 2}, {{1, 2}, {3, 4}});
    rapidjson::Document doc;
    // Each text must parse as JSON, so that a false result below comes from ReadOutput and not
    // from the parser.
    ASSERT_FALSE(doc.Parse(c.json).HasParseError()) << c.json;
    EXPECT_EQ(job.ReadOutput(*CPyValue::FromJson(doc)), c.read) << c.json;
    EXPECT_EQ(job.GetPolygonValues(), c.values) << c.json;
    std::vector<size_t> sizes;
    for (const auto& polygon : job.GetPolygons()) sizes.push_back(polygon.size());
    EXPECT_EQ(sizes, c.sizes) << c.json;
    job.CopyPolygonsTo(m_map);
  }
  // The triangle is ignored by the map.
  EXPECT_EQ(m_map.GetPolygonCount(), 3u);
  EXPECT_EQ(m_map.series[0].size(), 8u);
}

TEST_F(ContourCalcTest, WithoutTheModulesNoJobRuns) {
  CStr error;
  // The installed manager is shared by the whole process, so the former one is kept for the end of
  // the test.
  CPyManager* before = CPyManager::Instance();
  CPyManager::Install(nullptr);
  EXPECT_FALSE(AddContourPolygons(m_map, error));
  EXPECT_EQ(error.ToUtf8(), CStr::CStrFromId(1770).ToUtf8());
  SPyEngineOptions options = WorkerOptions();
  // A home without the packages.
  options.home = m_folder.Path().string();
  {
    CPyEngine runner(options);
    // The manager now points to a local engine. After the closing brace nothing may use it until
    // the next Install, here or at the end, has replaced the pointer.
    CPyManager::Install(&runner);
    // The text is emptied so that the message checked next can only come from this second call.
    error = CStr();
    EXPECT_FALSE(AddContourPolygons(m_map, error));
    EXPECT_EQ(error.ToUtf8(), CStr::CStrFromId(1770).ToUtf8());
  }
  {
    CPyEngine runner(WorkerOptions());
    CPyManager::Install(&runner);
    EXPECT_TRUE(AddContourPolygons(m_map, error));
    EXPECT_GT(m_map.GetPolygonCount(), 10u);
  }
  CPyManager::Install(before);
  EXPECT_TRUE(std::filesystem::is_empty(m_folder.Path()));
}

}  // namespace contour_test
