// The windows of a running demonstration unit at their default sizes, with the shipped fonts, at the screen's
// density and at twice it: the schematic window with its last-point table, the status window with its full panel
// and the analysis window with its live rows. Every control and every text the panels draw themselves must fit,
// stand apart and lie inside its window, idle and while a port runs.
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "instrument/analysis/AnalysisController.h"
#include "instrument/analysis/AnalysisFrame.h"
#include "instrument/helpers/DemoUnitsFixture.h"
#include "instrument/units/AnalysisControllers.h"
#include "instrument/units/InstrumentSystemFrame.h"
#include "instrument/units/InstrumentSystemK614.h"
#include "instrument/views/GasAdsStatusView.h"
#include "platform/picture/RealFontMetrics.h"
#include "platform/win/dialogs/LayoutCheck.h"
#include "platform/win/paint/RecordingDeviceContext.h"
#include "ui/dialogs/DialogFont.h"

namespace unitwindowslayout_test {

namespace win = platform::win;

class UnitWindowsLayout : public demounits::CDemoUnitsTest, public ::testing::WithParamInterface<int> {
 protected:
  UnitWindowsLayout() : CDemoUnitsTest("unitwindowslayout") {}
  void SetUp() override {
    CDemoUnitsTest::SetUp();
    const int dpi = GetParam();
    // The main window's device context gives the dialog font its density; a 1280 x 1024 screen of that density.
    s.SetDcFactory([dpi](win::Hwnd) { return std::make_unique<win::RecordingDeviceContext>(dpi); });
    win::SetFontMetricsModel(&platform::picture::RealFontMetrics());
    FreeDialogFont();
    FreeDialogFontCache();
    const win::Rect screen{0, 0, 1280 * dpi / 96, 1024 * dpi / 96};
    s.SetScreenRect(screen);
    s.MoveWindow(main, screen, true);
    InstallAnalysisControllerFactory();
    StartUnits({"DEM1"});
  }
  void TearDown() override {
    CDemoUnitsTest::TearDown();
    CAnalysisControllerFactory::Install(nullptr);
    win::SetFontMetricsModel(nullptr);
    FreeDialogFont();
    FreeDialogFontCache();
  }

  // What the layout check finds in the frame's controls and in the texts its panels draw.
  static void Check(const std::string& name, CInstrumentSystemFrame* frame, std::vector<std::string>& findings) {
    for (const win::LayoutFinding& f : win::CheckLayout(frame->GetSafeHwnd()))
      findings.push_back(win::DescribeFinding(name, f));
  }
  static std::vector<CGasAdsStatusView*> Panels(CInstrumentSystemFrame* frame) {
    std::vector<CHVFrameInterface*> views{frame->GetPaneView(), frame->GetDrawView()};
    if (auto* simple = dynamic_cast<CInstrumentSimpleFrame*>(frame))
      views = {simple->GetMainView(), simple->GetLowerView(), simple->GetStripView()};
    std::vector<CGasAdsStatusView*> out;
    for (CHVFrameInterface* v : views)
      if (auto* panel = dynamic_cast<CGasAdsStatusView*>(v)) out.push_back(panel);
    return out;
  }
  // A port that runs, with the longest texts of its kind: a long sample name, every value, a long message.
  static void Run(CGasAdsStatusView& panel) {
    panel.SetPortSample(0, CStr(u"C:\\Aldrane\\data\\Alumina reference sample 2024-11.SMP"));
    panel.SetPortState(0, 2, false, 45);
    panel.SetPortStep(0, true, 118, 120);
    panel.SetPortPressure(0, true, 101.325);
    panel.SetPortRelativePressure(0, true, 0.987654321);
    panel.SetPortVolume(0, true, 612.34567);
    panel.SetPortPo(0, true, 101.325);
    panel.SetPortElapsedTime(0, true, 65535);
    panel.SetPortMessage(0, CStr(u"Equilibrating"));
    panel.SetPortState(1, 1, true, 100);
    panel.SetPortMessage(1, CStr(u"Evacuating"));
  }
};

TEST_P(UnitWindowsLayout, TheUnitsWindowsFitTheirTextsIdleAndRunning) {
  CInstrumentSystemK614* unit = CInstrumentSystemK614::GetAnalyzerSystem(0);
  ASSERT_NE(nullptr, unit);
  menu.DispatchCommand(nullptr, 4030);
  const std::vector<std::pair<std::string, int>> windows = {
      {"schematic window", 1}, {"status window", 2}, {"analysis window", 30}};
  const std::string density = " at " + std::to_string(GetParam()) + " dpi";
  std::vector<std::string> findings;
  for (const auto& [name, id] : windows) {
    ASSERT_NE(nullptr, unit->FindController(id)) << name;
    CInstrumentSystemFrame* frame = unit->FindController(id)->GetFrame();
    ASSERT_NE(nullptr, frame) << name;
    ASSERT_EQ(1u, Panels(frame).size()) << name;
    Check(name + density, frame, findings);
    for (CGasAdsStatusView* panel : Panels(frame)) Run(*panel);
    Check(name + " running" + density, frame, findings);
  }
  std::string all;
  for (const std::string& f : findings) all += f + "\n";
  EXPECT_TRUE(findings.empty()) << findings.size() << " findings:\n" << all;
}

INSTANTIATE_TEST_SUITE_P(Densities, UnitWindowsLayout, ::testing::Values(96, 192));

}  // namespace unitwindowslayout_test
