// The running step's live view: the isotherm of port 2 as the answers of the analyzer arrive, on the
// unit's pressure mode and scale; the options dialog taken, saved, cancelled or outlived by the graph;
// the view's strip under the graph, and the step and the view each going first.
#include <fstream>
#include <functional>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "common/InputScript.h"
#include "common/MainWindowTest.h"
#include "foundation/numbers/TypedNumberDefs.h"
#include "foundation/numbers/UnitSelection.h"
#include "instrument/analysis/AnalysisStateGraphView.h"
#include "instrument/analysis/AnlysisState.h"
#include "instrument/analysis/GasAnalysisSamplesData.h"
#include "instrument/analysis/live/AnalysisStateView.h"
#include "instrument/analysis/SampleTubeFreeSpace.h"
#include "instrument/helpers/AnalysisRig.h"
#include "instrument/helpers/LinkTestSupport.h"
#include "instrument/helpers/StatusLinkRig.h"
#include "instrument/link/AnalyzerLayouts.h"
#include "instrument/link/CommPhysicalLocal.h"
#include "instrument/link/DeviceK614.h"
#include "instrument/model/StatusSrc.h"
#include "instrument/views/StatusViewSnk.h"
#include "persistence/subsets/ReportDest.h"
#include "platform/win/controls/ButtonControl.h"
#include "sample/collected/GasAdsCollectedData.h"
#include "sample/info/SampleInformation.h"
#include "scripts/ScrCommTransport.h"

namespace liveview_test {

using namespace NAnalyzer;
namespace win = platform::win;
using analysisrig::CFarChannel;

struct CWindows : testsupport::MainWindowTest {
  void TestBody() override {}
  using MainWindowTest::OpenPlainFrame;
  using MainWindowTest::SetUp;
  using MainWindowTest::TearDown;
};

struct KeyWizard : CWizzardHandler {
  void OnKey(int32_t) override {}
};

struct CHeader : CAnalysisHeaderFace {
  void ShowState(CAnalysisStateInterface*, std::shared_ptr<CGasAnalysisSamplesData>) override {}
  void ClearState() override {}
  void ClearSamples() override {}
  void EnableActionButton(int, bool) override {}
  void OpenPrompt(int) override {}
  win::Hwnd GetWindow() const override { return win::kNoWindow; }
  void SetGraphView(CLiveGraphBase* view) override { graph = view; }
  CLiveGraphBase* graph = nullptr;
};

constexpr double kPo = 760.0;
// Absolute pressures show in kPa.
constexpr double kKpaPerMmHg = 0.1333224;
constexpr int32_t kMillimetreHg = 34;

class AnalysisLiveViewTest : public analysisrig::CStatusLinkRig {
 protected:
  void SetUp() override {
    CStatusLinkRig::SetUp();
    m_windows.SetUp();
    m_frame = m_windows.OpenPlainFrame({0, 0, 600, 400});
    ASSERT_NE(nullptr, m_frame);
  }
  void TearDown() override {
    m_owner.reset();
    m_windows.TearDown();
    m_state.reset();
    m_samples.reset();
    CStatusLinkRig::TearDown();
  }
  // A running step with a new sample on port 2 (index 1) and its view on the unit's settings.
  void Start(const char* mode = "Relative", const char* scale = "Linear",
             const std::function<void(CGasAdsSample&, CGasAdsAnalysisCond&)>& edit = {}) {
    std::ofstream(m_ini, std::ios::app) << "LiveGraphPressMode=" << mode << "\nLiveGraphPressScale=" << scale << "\n";
    m_samples = std::make_shared<CGasAnalysisSamplesData>(3, 5, 72);
    ASSERT_TRUE(m_samples->AssignSampleFile(
        1, MakeSample("port2-" + std::to_string(++m_made) + ".SMP", {0.05, 0.1, 0.2}, edit)));
    m_state =
        std::make_unique<CAnlysisState>(&m_wizard, &m_header, m_samples, 0, 0, &m_second, &m_first, m_status.get(),
                                        m_script.get(), nullptr, m_config, nullptr, nullptr, &m_selection);
    m_state->Begin();
    m_state->OnPortsActive(0, 1, 0);
    m_view = new CGasAnalysisStateView(m_frame, {0, 0, 600, 400}, m_state.get());
    m_owner = std::make_shared<CGasAnalysisStateViewOwner>(m_view);
    ASSERT_NE(nullptr, Graph());
    Graph()->SetUnit(1);
  }
  CGasAnalysisStateGraphView* Graph() const { return m_view->GetGraph(); }
  // Answer 107 for port 2: the first n points (39 k mmHg, 3.9 k) of the demonstration analyzer.
  void AnswerPoints(uint16_t n) {
    std::vector<uint8_t> r(NAnswer::kPointListSize, 0);
    Put16(r.data(), 1);
    Put16(r.data() + 2, n);
    Put16(r.data() + 4, n);
    for (uint16_t i = 0; i < n; ++i) {
      PutF32(r.data() + 8 + 16 * i, 39.0f * (i + 1));
      PutF32(r.data() + 12 + 16 * i, 3.9f * (i + 1));
    }
    m_state->OnPointsReply(r.data());
  }
  std::vector<double> X(int curve = 1) const {
    const auto column = Graph()->GetGraph().GetCurve(static_cast<size_t>(curve))->GetXColumn();
    return column ? column->GetNumbers() : std::vector<double>();
  }
  const SReportGraphAxis& XAxis() const { return *Graph()->GetGraph().FindAxis(CLiveGraphBase::kXAxis); }
  CStr Saved(const char16_t* key) const {
    CStr text;
    CFileSpec(CStr::FromUtf8(m_ini.string())).GetProfileString(u"Unit 1", key, text, 16, u"");
    return text;
  }

  CWindows m_windows;
  CHVViewFrame* m_frame = nullptr;
  std::shared_ptr<CGasAnalysisSamplesData> m_samples;
  KeyWizard m_wizard;
  CHeader m_header;
  CReportDest m_first, m_second;
  NSampleTubeFreeSpace::SSelection m_selection{3};
  std::unique_ptr<CAnlysisState> m_state;
  CGasAnalysisStateView* m_view = nullptr;
  std::shared_ptr<CGasAnalysisStateViewOwner> m_owner;
  testsupport::InputScript m_steps;
  int m_made = 0;
};

TEST_F(AnalysisLiveViewTest, TheIsothermGrowsWithEachAnswer) {
  const struct {
    const char* mode;
    const char* scale;
    bool relative, linear;
  } cases[] = {{"Relative", "Linear", true, true},
               {"relative", "Logarithmic", true, false},
               {"Absolute", "LINEAR", false, true},
               {"Absolute", "Log", false, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.mode) + " " + c.scale);
    Start(c.mode, c.scale);
    EXPECT_EQ(c.relative ? 1 : 0, Graph()->GetPressureMode());
    EXPECT_EQ(c.relative, XAxis().title.templateText.Text().starts_with(u"Relative Pressure"));
    EXPECT_TRUE(X().empty());
    for (uint16_t n = 1; n <= 3; ++n) {
      AnswerPoints(n);
      const std::vector<double> x = X();
      ASSERT_EQ(n, x.size());
      for (uint16_t i = 0; i < n; ++i) {
        const double p = static_cast<double>(39.0f * (i + 1));
        EXPECT_NEAR(c.relative ? p / kPo : p * kKpaPerMmHg, x[i], 1e-6) << i;
      }
      EXPECT_EQ(c.linear ? 1 : 0, XAxis().linear);
      EXPECT_TRUE(X(0).empty() && X(2).empty());  // the other ports have no sample
    }
    m_owner.reset();
    m_state.reset();
    m_samples.reset();
    std::ofstream(m_ini) << "[private]\nUnits=1\n[Unit 1]\nSerial=DEM1\nModel=K618\n";
  }
}

TEST_F(AnalysisLiveViewTest, TheOptionsDialogIsTakenAndSavedOrLeft) {
  Start("Relative", "Linear");
  AnswerPoints(2);
  // Cancel: nothing changes, nothing is written.
  m_steps.Then([](win::Hwnd dialog) { win::button::Click(win::System().GetDlgItem(dialog, 12802)); });
  m_steps.Install();
  Graph()->ShowOptionsDialog();
  EXPECT_EQ(1, Graph()->GetPressureMode());
  EXPECT_EQ(u"Relative", Saved(u"LiveGraphPressMode"));

  // Absolute pressure on a logarithmic scale, OK: the axis, the curve and the profile follow at once.
  bool checkShown = true;
  m_steps.Then([&](win::Hwnd dialog) {
    win::WindowSystem& s = win::System();
    checkShown = s.IsWindowVisible(s.GetDlgItem(dialog, CGasAnalysisStateGraphView::kThermTransCheck));
    win::button::Click(s.GetDlgItem(dialog, CGasAnalysisStateGraphView::kAbsoluteRadio));
    win::button::Click(s.GetDlgItem(dialog, CGasAnalysisStateGraphView::kLogarithmicRadio));
    s.SendMessage(dialog, win::WM_COMMAND, win::IDOK, 0);
  });
  Graph()->ShowOptionsDialog();
  EXPECT_EQ(Graph()->IsThermalTranspirationSupported(), checkShown);
  EXPECT_EQ(0, Graph()->GetPressureMode());
  EXPECT_EQ(0, XAxis().linear);
  EXPECT_TRUE(XAxis().title.templateText.Text().starts_with(u"Absolute Pressure"));
  EXPECT_NEAR(78.0 * kKpaPerMmHg, X().at(1), 1e-6);
  EXPECT_EQ(u"Absolute", Saved(u"LiveGraphPressMode"));
  EXPECT_EQ(u"Logarithmic", Saved(u"LiveGraphPressScale"));

  // Another pressure unit chosen: the points are shown in it at once.
  const int32_t kpa = GetUnitSelection_GasPressure()->GetSelectedId();
  GetUnitSelection_GasPressure()->Select(kMillimetreHg);
  NotifyUnitSelectionChanged();
  EXPECT_NEAR(78.0, X().at(1), 1e-4);
  GetUnitSelection_GasPressure()->Select(kpa);
  NotifyUnitSelectionChanged();
  EXPECT_NEAR(78.0 * kKpaPerMmHg, X().at(1), 1e-6);

  // The graph goes while its dialog is open: the dialog ends and nothing is applied or saved.
  m_steps.Then([&](win::Hwnd dialog) {
    win::button::Click(win::System().GetDlgItem(dialog, CGasAnalysisStateGraphView::kLinearRadio));
    m_owner.reset();
  });
  m_view->GetGraph()->ShowOptionsDialog();
  EXPECT_EQ(u"Logarithmic", Saved(u"LiveGraphPressScale"));
  EXPECT_EQ(nullptr, m_header.graph);
  EXPECT_EQ(nullptr, m_state->GetStateView());
}

// The quantity adsorbed that the unit's status panels show for a point is the one the sample's report and live
// graph give: the analyzer's quantity per gram of the sample's mass (0.1523 g, free space 0).
TEST_F(AnalysisLiveViewTest, TheStatusQuantityIsTheReportsPerGram) {
  Start("Relative", "Linear", [](CGasAdsSample& sample, CGasAdsAnalysisCond& cond) {
    sample.GetSampleInfo()->GetMass().sampleMass = DSampleMass(0.1523);
    cond.GetFreeSpace().m_type = 2;
    cond.GetFreeSpace().m_warm = cond.GetFreeSpace().m_cold = 0.0;
  });
  auto* panel = new CLastPointStatusView(m_status.get(), m_frame, nullptr);
  AnswerPoints(1);
  std::vector<double> pressures, relative, adsorbed;
  ASSERT_EQ(
      1u, m_samples->GetGasSamplePtr(1)->GetCollectedData()->CopyColumnsToArrays(pressures, relative, adsorbed, false));
  EXPECT_NEAR(3.9 / 0.1523, adsorbed[0], 1e-4);
  // The analyzer's status of that point: 3.9 cm3 STP adsorbed.
  panel->OnPortVolume(1, 1, 3.9f);
  EXPECT_EQ(DVolumeAds::Definition().FormatDoubleText(adsorbed[0]).Text(), panel->GetPort(1)->volume.Text());
  // Without a sample on the port the quantity stands as the analyzer sent it.
  m_state->End();
  EXPECT_EQ(DVolumeAds::Definition().FormatDoubleText(static_cast<double>(3.9f)).Text(),
            panel->GetPort(1)->volume.Text());
  win::System().DestroyWindow(panel->GetViewWindow());
}

TEST_F(AnalysisLiveViewTest, TheViewHoldsTheGraphOverTheStrip) {
  Start();
  EXPECT_EQ(m_view, m_state->GetStateView());
  EXPECT_EQ(Graph(), m_header.graph);
  CLiveGraphStatusView* strip = m_view->GetStatusStrip();
  ASSERT_NE(nullptr, strip);
  win::WindowSystem& s = win::System();
  const win::Rect client = s.GetClientRect(m_view->GetSafeHwnd());
  const win::Rect graph = s.GetWindowRect(Graph()->GetSafeHwnd());
  const win::Rect below = s.GetWindowRect(strip->GetSafeHwnd());
  EXPECT_EQ(client.Height() - strip->GetPreferredHeight() - 1, graph.Height());
  EXPECT_EQ(graph.bottom + 1, below.top);
  EXPECT_LE(below.bottom, s.GetWindowRect(m_view->GetSafeHwnd()).bottom);
  EXPECT_TRUE(s.IsWindowVisible(strip->GetSafeHwnd()));

  // The step ends first (its samples released): the view keeps its curves and no longer reaches it.
  AnswerPoints(1);
  m_state->End();
  EXPECT_EQ(nullptr, m_state->GetStateView());
  EXPECT_EQ(1u, X().size());
  Graph()->RebuildCurves();
  m_state.reset();
  // The frame's window takes the view's along.
  s.DestroyWindow(m_frame->GetSafeHwnd());
  EXPECT_EQ(win::kNoWindow, m_owner->GetWindow());
}

}  // namespace liveview_test
