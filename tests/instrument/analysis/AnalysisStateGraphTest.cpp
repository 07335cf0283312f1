// The live isotherm graph: a curve per port from its sample's collected data, grown as points are
// written, and its settings read and written per unit.
#include <fstream>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "common/MainWindowTest.h"
#include "instrument/analysis/AnalysisStateGraphView.h"
#include "instrument/analysis/GasAnalysisSamplesData.h"
#include "instrument/analysis/GasReviewState.h"
#include "instrument/helpers/AnalysisRig.h"

namespace stategraph_test {

// Lets the graph tests use the main window fixture as a plain member beside the analysis rig they
// derive from. The using lines make its protected methods callable, and the empty TestBody makes
// the type one that can be created. Its owner must call SetUp and TearDown itself. The tests then
// write points into a sample's collected data and read them back from the graph's curves, or write
// the unit's settings file and read the graph's modes.
struct CWindows : testsupport::MainWindowTest {
  void TestBody() override {}
  using MainWindowTest::OpenPlainFrame;
  using MainWindowTest::SetUp;
  using MainWindowTest::TearDown;
};

class AnalysisStateGraphTest : public analysisrig::CAnalysisRig {
 protected:
  void SetUp() override {
    CAnalysisRig::SetUp();
    m_windows.SetUp();
    // Samples, step, frame and graph are made in this order because each later object is given one
    // made before it.
    m_samples = std::make_shared<CGasAnalysisSamplesData>(3, 5, 72);
    ASSERT_TRUE(m_samples->AssignSampleFile(
        1, MakeSample("graph.SMP", {0.1, 0.2},
                      [](CGasAdsSample& s, CGasAdsAnalysisCond&) { s.GetCollectedData()->SetPortNumber(2); })));
    m_state = std::make_unique<CGasReviewState>(nullptr, nullptr, m_samples);
    m_frame = m_windows.OpenPlainFrame();
    ASSERT_NE(nullptr, m_frame);
    m_graph = new CGasAnalysisStateGraphView(m_frame, m_state.get(), {0, 0, 400, 300});
  }
  void TearDown() override {
    // The graph goes with its window, before the step it shows.
    m_windows.TearDown();
    m_state.reset();
    m_samples.reset();
    CAnalysisRig::TearDown();
  }
  // A curve that has no x column yet counts as empty, so this can be asked before the first point.
  size_t Points(int curve) const {
    const auto column = m_graph->GetGraph().GetCurve(static_cast<size_t>(curve))->GetXColumn();
    return column ? column->GetNumbers().size() : 0;
  }
  CGasAdsCollectedData& Data() { return *m_samples->GetGasSamplePtr(1)->GetCollectedData(); }

  CWindows m_windows;
  std::shared_ptr<CGasAnalysisSamplesData> m_samples;
  std::unique_ptr<CGasReviewState> m_state;
  CHVViewFrame* m_frame = nullptr;
  CGasAnalysisStateGraphView* m_graph = nullptr;
};

TEST_F(AnalysisStateGraphTest, ThePortsCurveGrowsWithItsPoints) {
  EXPECT_EQ(0u, Points(1));
  CGasCollPressTable& table = Data().GetPressureTable();
  for (uint32_t i = 0; i < 3; ++i) {
    Data().BeginUpdate();
    table.SetPoint(i, 39.0 * (i + 1), 3.9 * (i + 1), static_cast<uint16_t>(i), true);
    Data().EndUpdate();
    // Nothing is called on the graph between EndUpdate and this check, so the curve has to follow
    // the data by itself.
    EXPECT_EQ(i + 1, Points(1)) << i;  // port 2's curve
  }
  // Port index 0 has no sample, and its curve must not take the points of its neighbour.
  EXPECT_EQ(0u, Points(0));
}

TEST_F(AnalysisStateGraphTest, SettingsOfTheUnit) {
  // Upper and lower case make no difference, "Log" is enough for logarithmic, and an unknown mode
  // such as "anything" gives 0, the same as Absolute.
  const struct {
    const char* mode;
    const char* scale;
    int pressureMode, logarithmic;
  } cases[] = {{"relative", "LINEAR", 1, 0}, {"Absolute", "Log", 0, 1}, {"anything", "linear", 0, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    // The temporary stream closes at the end of this statement, so the settings are on disk before
    // SetUnit reads them.
    std::ofstream(m_ini) << "[Unit 1]\nSerial=DEM1\nLiveGraphPressMode=" << c.mode
                         << "\nLiveGraphPressScale=" << c.scale << "\nLiveGraphThermTrans=1\n";
    m_graph->SetUnit(1);
    EXPECT_EQ(c.pressureMode, m_graph->GetPressureMode());
    EXPECT_EQ(c.logarithmic, m_graph->GetLogarithmic());
    // The file asks for the correction in every case, but it is switched on only where it is
    // supported.
    EXPECT_EQ(m_graph->IsThermalTranspirationSupported(), m_graph->GetThermalTranspiration());
  }
  // The options taken are saved at once, and the port's curve is drawn on the new scale.
  Data().GetPressureTable().SetPoint(0, 39.0, 3.9, 0, true);
  m_graph->ApplyOptions(false, 1, 1);
  CStr mode, scale;
  CFileSpec ini(CStr::FromUtf8(m_ini.string()));
  // The default is empty, so a key that was not saved fails the comparison.
  ini.GetProfileString(u"Unit 1", u"LiveGraphPressMode", mode, 16, u"");
  ini.GetProfileString(u"Unit 1", u"LiveGraphPressScale", scale, 16, u"");
  EXPECT_EQ(u"Relative", mode);
  EXPECT_EQ(u"Logarithmic", scale);
  EXPECT_EQ(0, m_graph->GetGraph().FindAxis(CLiveGraphBase::kXAxis)->linear);
}

}  // namespace stategraph_test
