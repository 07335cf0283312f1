// The gas-adsorption user report run on the build's worker program: each part's script sees the points of its
// own range through the module, its results become the report's parts under the part's prefix, and a
// failing part's traceback joins the report's error part.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/MainWindowTest.h"
#include "common/PyWorkerPath.h"
#include "common/ScopedEnv.h"
#include "common/TempFolder.h"
#include "platform/resources/Resources.h"
#include "python/gasads/UDRGasType.h"
#include "python/library/ScriptTrust.h"
#include "reports/framework/run/AttendedReportRun.h"
#include "reports/framework/run/GAD.h"

namespace {

using NGasAds::CUDRType;

class UDRGasRun : public testsupport::MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    platform::resources::LoadFolder(ALDRANE_SOURCE_DIR "/resources");
    CPyManager::Install(&engine);
    auto set = std::make_unique<GAD>(nullptr);
    std::vector<CPressureData> points;
    for (double x : {0.05, 0.1, 0.2, 0.3, 0.4}) {
      CPressureData point = CPressureData::CPressureDataValues(760.0 * x, x, x, 1.0, 0);
      point.SetValue(kQuantityColumn, 100.0 * x);
      points.push_back(point);
    }
    set->CopyMainPoints(points);
    set->SetCounts(5, 0);
    list.Add(std::move(set));
  }
  void TearDown() override {
    CPyManager::Install(nullptr);
    MainWindowTest::TearDown();
  }
  void Choose(int part, const char16_t* name, const char16_t* text) {
    const uint32_t id = type.GetGasState().library->AddScript(name, text);
    ASSERT_TRUE(TrustScript(text));
    type.GetConfig(part)->selected = 1;
    type.GetConfig(part)->scriptId = id;
  }

  testsupport::TempFolder tmp{"udrgasrun-", "/tmp"};
  testsupport::ScopedEnv config{"XDG_CONFIG_HOME", tmp.Path().string()};
  CPyEngine engine{testsupport::PythonWorkerOptions()};
  CUDRType type{nullptr};
  GADList list;
};

TEST_F(UDRGasRun, PartsRunTheirScriptsOnTheirRangesAndAFailureIsTheLastPart) {
  Choose(0, u"sum",
         u"import hvl\r\np, q, n, a, b, m, d = hvl.isotherm()\r\n"
         u"hvl.summary('Sums').add('', ['n', 'q'], [n, float(sum(q))])\r\n");
  type.GetConfig(0)->pressureRange.Set(0.3, 0.1, 1);
  Choose(2, u"bad", u"import hvl\r\nraise ValueError('no good')\r\n");
  type.GetConfig(2)->title = u"Mine";
  const CAttendedReportRun attended(false);
  ASSERT_TRUE(type.DoInitReport(list, 1));
  ASSERT_EQ(type.GetPartCount(), 2);  // the summary, then the error part
  const SUDRResultEntry entry = GetResultEntryAt(*type.GetState(), 0);
  ASSERT_TRUE(entry.summary);
  EXPECT_EQ(entry.summary->title.ToUtf8(), "Part 1 : Sums");
  CStr name;
  type.GetPartName(name, 1);
  EXPECT_EQ(name.ToUtf8(), type.GetDisplayName().ToUtf8());
  ASSERT_EQ(type.GetErrors().size(), 1u);
  const std::string error = type.GetErrors()[0].ToUtf8();
  EXPECT_NE(error.find("ValueError: no good"), std::string::npos) << error;
  EXPECT_NE(error.find("User Report, line 2"), std::string::npos) << error;
  // The summary's values: the three points between 0.1 and 0.3, given in either order.
  ASSERT_EQ(entry.summary->sections.size(), 1u);
  const auto& rows = entry.summary->sections[0].rows;
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(std::stod(rows[0].second.ToUtf8()), 3.0);
  EXPECT_NEAR(std::stod(rows[1].second.ToUtf8()), 60.0, 1e-9);
}

}  // namespace
