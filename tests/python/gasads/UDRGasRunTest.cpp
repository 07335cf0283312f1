// The gas-adsorption user report run on the build's worker program: each part's script sees the points of its
// own range through the module, its results become the report's parts under the part's prefix, and a
// failing part's traceback joins the report's error part.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/MainWindowTest.h"
#include "common/PyWorkerPath.h"
#include "common/RunProgram.h"
#include "common/ScopedEnv.h"
#include "common/TempFolder.h"
#include "persistence/files/FileManager.h"
#include "persistence/subsets/SubsetRegistry.h"
#include "platform/resources/Resources.h"
#include "python/gasads/UDRGasScript.h"
#include "python/gasads/UDRGasType.h"
#include "python/library/ScriptTrust.h"
#include "python/parts/UDRTrustCheck.h"
#include "reports/framework/options/ImportedPoreDataSetList.h"
#include "reports/framework/rpo/GasAdsReportOpt.h"
#include "reports/framework/run/AttendedReportRun.h"
#include "reports/framework/run/GAD.h"
#include "reports/framework/StandInReportTypes.h"
#include "reports/framework/types/ReportListBase.h"
#include "reports/isotherm/SurfaceAreaRunTest.h"
#include "sample/document/GasAdsSample.h"

namespace {

using NGasAds::CUDRType;

// Gives the user report a worker engine and one set of five points. Tests pick scripts for its
// parts, call DoInitReport and read the resulting parts and errors from the type.
class UDRGasRun : public testsupport::MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    platform::resources::LoadFolder(ALDRANE_SOURCE_DIR "/resources");
    CPyManager::Install(&engine);
    auto set = std::make_unique<GAD>(nullptr);
    std::vector<CPressureData> points;
    // Each point's quantity is 100 times its relative pressure, so a sum of quantities tells which
    // points a script was given. For 0.2 the pressure is 152 and the quantity 20.
    for (double x : {0.05, 0.1, 0.2, 0.3, 0.4}) {
      CPressureData point = CPressureData::CPressureDataValues(760.0 * x, x, x, 1.0, 0);
      point.SetValue(kQuantityColumn, 100.0 * x);
      points.push_back(point);
    }
    set->CopyMainPoints(points);
    set->SetCounts(5, 0);
    list.Add(std::move(set));
  }
  // The manager holds the address of the fixture's engine, so it is cleared before that member is
  // destroyed.
  void TearDown() override {
    CPyManager::Install(nullptr);
    MainWindowTest::TearDown();
  }
  // Trust is given to the text, not to the name or id, and must come before the run, or the script
  // would count as someone else's. A failed assertion returns from this helper only, leaving the
  // part without a script.
  void Choose(int part, const char16_t* name, const char16_t* text) {
    const uint32_t id = type.GetGasState().library->AddScript(name, text);
    ASSERT_TRUE(TrustScript(text));
    type.GetConfig(part)->selected = 1;
    type.GetConfig(part)->scriptId = id;
  }

  // The configuration folder is moved into a fresh temporary one before engine and type are built,
  // so what one test adds to the trusted list is not there for the next.
  testsupport::TempFolder tmp{"udrgasrun-", "/tmp"};
  testsupport::ScopedEnv config{"XDG_CONFIG_HOME", tmp.Path().string()};
  CPyEngine engine{testsupport::PythonWorkerOptions()};
  CUDRType type{nullptr};
  GADList list;
};

TEST_F(UDRGasRun, PartsRunTheirScriptsOnTheirRangesAndAFailureIsTheLastPart) {
  // The script returns the number of points and the sum of their quantities, enough to check the
  // range from outside.
  Choose(0, u"sum",
         u"import hvl\r\np, q, n, a, b, m, d = hvl.isotherm()\r\n"
         u"hvl.summary('Sums').add('', ['n', 'q'], [n, float(sum(q))])\r\n");
  // The bounds are given high end first on purpose. Both ends are included, so the points at 0.1,
  // 0.2 and 0.3 remain: n is 3 and the sum is 10 + 20 + 30 = 60.
  type.GetConfig(0)->pressureRange.Set(0.3, 0.1, 1);
  Choose(2, u"bad", u"import hvl\r\nraise ValueError('no good')\r\n");
  type.GetConfig(2)->title = u"Mine";
  const CAttendedReportRun attended(false);
  // The run still succeeds although part 2 raises: one part's failure does not take away the
  // results of another.
  ASSERT_TRUE(type.DoInitReport(list, 1));
  ASSERT_EQ(type.GetPartCount(), 2);  // the summary, then the error part
  const SUDRResultEntry entry = GetResultEntryAt(*type.GetState(), 0);
  ASSERT_TRUE(entry.summary);
  // The prefix counts parts from 1, so part 0 is "Part 1", followed by the title the script chose.
  EXPECT_EQ(entry.summary->title.ToUtf8(), "Part 1 : Sums");
  CStr name;
  type.GetPartName(name, 1);
  EXPECT_EQ(name.ToUtf8(), type.GetDisplayName().ToUtf8());
  ASSERT_EQ(type.GetErrors().size(), 1u);
  const std::string error = type.GetErrors()[0].ToUtf8();
  EXPECT_NE(error.find("ValueError: no good"), std::string::npos) << error;
  // The raise stands on the script's second line, after the import. The traceback calls the script
  // "User Report", not by the part's title "Mine".
  EXPECT_NE(error.find("User Report, line 2"), std::string::npos) << error;
  // The summary's values: the three points between 0.1 and 0.3, given in either order.
  ASSERT_EQ(entry.summary->sections.size(), 1u);
  const auto& rows = entry.summary->sections[0].rows;
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(std::stod(rows[0].second.ToUtf8()), 3.0);
  EXPECT_NEAR(std::stod(rows[1].second.ToUtf8()), 60.0, 1e-9);
}

// A script from someone else's file (not on this user's trusted list) runs only after a Yes: after No its
// marker file is not there and the error list says which scripts did not run; after Yes it is, and the next
// run asks nothing.
TEST_F(UDRGasRun, AnotherUsersScriptRunsOnlyAfterYesAndIsThenRemembered) {
  const std::filesystem::path marker = tmp.Path() / "marker";
  // The file is opened for appending, so it counts the runs: no file after a refusal, one more
  // line for each run that took place.
  const CStr text = CStr::FromUtf8("open(r'" + marker.string() + "', 'a').write('ran\\n')\r\n");
  // The script is added by hand because Choose would also trust its text, and then no question
  // would come up.
  const uint32_t id = type.GetGasState().library->AddScript(u"writes", text);
  type.GetConfig(0)->selected = 1;
  type.GetConfig(0)->scriptId = id;
  int asked = 0;
  bool answer = false;
  // The question writes to locals of this test through references, so it has to be taken out again
  // before they go out of scope.
  SetUDRTrustQuestion([&](const CStr&) {
    ++asked;
    return answer;
  });
  const CAttendedReportRun attended(true);
  EXPECT_FALSE(type.DoInitReport(list, 1));
  EXPECT_EQ(asked, 1);
  EXPECT_FALSE(std::filesystem::exists(marker));
  ASSERT_EQ(type.GetErrors().size(), 1u);
  EXPECT_NE(type.GetErrors()[0].ToUtf8().find("writes"), std::string::npos) << type.GetErrors()[0].ToUtf8();

  answer = true;
  EXPECT_TRUE(type.DoInitReport(list, 1));
  EXPECT_TRUE(std::filesystem::exists(marker));
  // The answer is back to No, so the third run can succeed only if the earlier Yes was kept. The
  // count stays at 2: one No, one Yes, then no question.
  answer = false;
  EXPECT_TRUE(type.DoInitReport(list, 1));
  EXPECT_EQ(asked, 2);
  std::ifstream in(marker);
  const std::string written((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(written, "ran\nran\n");
  SetUDRTrustQuestion(nullptr);
}

}  // namespace

namespace {

class UDRGasSampleData : public ::testing::Test {
 protected:
  // The subset registry is cleared before the types are registered, so nothing left by an earlier
  // test mixes with them. The file manager comes first here and goes last in TearDown.
  void SetUp() override {
    CreateFileManager(u"Aldrane K618");
    ClearSubsetTypeRegistry();
    RegisterGasAdsSubsetTypes();
    SetDefaultReportList(std::make_unique<CReportListBase>());
    InstallReportOptionsFactories();
  }
  void TearDown() override {
    ClearSubsetTypeRegistry();
    SetDefaultReportList(nullptr);
    DestroyFileManager();
  }
  testsupport::TempFolder tmp{"udrgasdata-", "/tmp"};
};

TEST_F(UDRGasSampleData, ImportedPoreDataAndTheAdsorptiveOfTheSample) {
  CGasAdsSample sample(CFileSpec(CStr::FromUtf8((tmp.Path() / "S.SMP").string())), kHVIEditing);
  auto* options = dynamic_cast<CReportOptionsSubset*>(sample.GetReportOptions());
  ASSERT_TRUE(options);
  for (int i = 0; i < 3; ++i) {
    CImportedPoreDataSet set;
    set.SetName(CStr::FromUtf8("import " + std::to_string(i + 1)));
    set.SetArrays(CDoubleArray({10.0, 20.0, 40.0}), CDoubleArray({0.1, 0.2 * (i + 1)}), 0.0, 0.0);
    ASSERT_TRUE(options->GetImportedDataSets()->Add(set));
  }
  GADList list;
  list.Add(std::make_unique<GAD>(&sample));
  // The job is only built, never run. FillParameters is called directly, so the test needs no
  // worker engine.
  NGasAds::CPyScript job(std::make_shared<CUDRSubReport>(), u"Part 1 : ", {}, CPressureRange(), list, 1, u"pass");
  CPyValue parameters = CPyValue::Dict();
  ASSERT_TRUE(job.FillParameters(parameters));
  const auto& imports = parameters.Find("Import")->Entries();
  ASSERT_EQ(imports.size(), 3u);
  // The imports are keyed by ints from 1, and each value is a dict from the set's name to its
  // curve: the entry at index 0 has key 1 and holds "import 1".
  for (int64_t j = 0; j < 3; ++j) {
    EXPECT_EQ(imports[static_cast<size_t>(j)].first.AsInt(), j + 1);
    const CPyValue* curve = imports[static_cast<size_t>(j)].second.Find("import " + std::to_string(j + 1));
    ASSERT_TRUE(curve && curve->Items().size() == 2u) << j;
  }
  // The adsorptive's text is JSON as Python reads it.
  const auto& adsorptive = parameters.Find("AdsorptiveData")->Items();
  ASSERT_EQ(adsorptive.size(), 1u);
  // Python itself is the judge: the text goes to json.loads as an argument, and the printed type
  // name shows that the top level is an object.
  const auto read = testsupport::RunProgram({testsupport::kSystemPython, "-c",
                                             "import json, sys; print(type(json.loads(sys.argv[1])).__name__)",
                                             adsorptive[0].Text()});
  EXPECT_EQ(read.exitCode, 0) << adsorptive[0].Text();
  EXPECT_EQ(read.output, "dict\n");
}

}  // namespace

namespace {

// A BET that counts its runs and notes whether a script had already run (its marker file) when it ran; it
// fails with an error text.
struct SBETRuns {
  int count = 0;
  bool afterAScript = false;
};
// The counters are shared by all CCountingBET objects, because the one that runs is made through
// CreateInOwner and the test has no pointer to it beforehand.
SBETRuns& BETRuns() {
  static SBETRuns runs;
  return runs;
}
std::filesystem::path& MarkerFile() {
  static std::filesystem::path path;
  return path;
}

class CCountingBET : public frameworktest::CStandInReportType {
 public:
  explicit CCountingBET(CCoordSubset* owner) : CStandInReportType(owner, {103, 311, 0, 1, false, u"BET"}) {}
  CReportTypeBase* CreateInOwner(CCoordSubset* owner) const override { return new CCountingBET(owner); }
  bool DoInitReport(const GADList& list, uint16_t instances) override {
    ++BETRuns().count;
    // The old value is kept with "or", so one run that came after a script stays on record
    // whatever later runs find.
    BETRuns().afterAScript = BETRuns().afterAScript || std::filesystem::exists(MarkerFile());
    return CStandInReportType::DoInitReport(list, instances);
  }
};

class UDRGasRunReports : public TSurfaceAreaRunTest<CUDRType> {
 protected:
  UDRGasRunReports() : TSurfaceAreaRunTest<CUDRType>("udrgasreports-") {}
  // The counters and the marker path outlive a test, so both are set anew each time; the path
  // needs the base fixture's folder.
  void SetUp() override {
    TSurfaceAreaRunTest<CUDRType>::SetUp();
    CPyManager::Install(&engine);
    BETRuns() = {};
    MarkerFile() = m_tmp.Path() / "marker";
  }
  void TearDown() override {
    CPyManager::Install(nullptr);
    TSurfaceAreaRunTest<CUDRType>::TearDown();
  }
  void AddTypes(CReportListBase& list) override {
    list.Add(new CCountingBET(nullptr));
    list.Add(new CUDRType(nullptr));
  }

  // The base class and its folder are complete before this member is built, so its path can be
  // used here.
  testsupport::ScopedEnv config{"XDG_CONFIG_HOME", m_tmp.Path().string()};
  CPyEngine engine{testsupport::PythonWorkerOptions()};
};

// Two parts whose scripts name "bet": the BET report runs once, before either script, and its failure is not
// the user report's nor stays in BET's list; a script naming no key computes nothing.
TEST_F(UDRGasRunReports, ANamedReportIsComputedOnceBeforeAnyScript) {
  CGasAdsSample& sample = AddSample("S.SMP", {0.05, 0.1, 0.2, 0.3}, {10.0, 12.0, 14.0, 16.0});
  CUDRType& type = Own(sample);
  const CStr marker = CStr::FromUtf8("open(r'" + MarkerFile().string() + "', 'a').write('x')\r\n");
  for (int part : {0, 3}) {
    // The report is named in a Python comment that never executes, so it can be found only by
    // reading the script's text before the run. Parts 0 and 3 both name it, yet it must be
    // computed once.
    const CStr text = CStr(u"# hvl.report('bet', 'surface area')\r\n").Concat(marker);
    ASSERT_TRUE(TrustScript(text));
    type.GetConfig(part)->selected = 1;
    type.GetConfig(part)->scriptId = type.GetGasState().library->AddScript(u"names bet", text);
  }
  const CAttendedReportRun unattended(false);
  EXPECT_TRUE(type.DoInitReport(m_list, 1));
  EXPECT_EQ(BETRuns().count, 1);
  EXPECT_FALSE(BETRuns().afterAScript);
  EXPECT_TRUE(std::filesystem::exists(MarkerFile()));
  EXPECT_TRUE(type.GetErrors().empty());
  const CReportType* bet = m_list.GetAt(0)->FindReportType(103);
  ASSERT_TRUE(bet);
  EXPECT_TRUE(bet->GetErrors().empty());
  // BET fails by design. Its error must be gone from its own list, and the type must be left
  // collecting errors as before.
  EXPECT_TRUE(bet->IsCollectingErrors());

  // The text is replaced under the same ids, so both parts keep their choice. As trust goes by
  // text, the new one has to be trusted before the run, and the BET count must stay at 1.
  type.GetGasState().library->SetScriptText(type.GetConfig(0)->scriptId, marker);
  type.GetGasState().library->SetScriptText(type.GetConfig(3)->scriptId, marker);
  ASSERT_TRUE(TrustScript(marker));
  EXPECT_TRUE(type.DoInitReport(m_list, 1));
  EXPECT_EQ(BETRuns().count, 1);
}

}  // namespace
