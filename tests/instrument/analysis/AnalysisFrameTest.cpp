// The analysis window: its header (port buttons, action buttons and the port-action prompt, the status and
// graph-options buttons) and, on a running demonstration unit, its three panes and the pane selector.
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/StartupServices.h"
#include "common/FakeLogUI.h"
#include "common/TempFolder.h"
#include "common/TestDefaults.h"
#include "instrument/analysis/AnalysisController.h"
#include "instrument/analysis/AnalysisFrame.h"
#include "instrument/analysis/AnalysisWizard.h"
#include "instrument/analysis/frame/WizardHeader.h"
#include "instrument/analysis/GasAnalysisSamplesData.h"
#include "instrument/analysis/PortActionPrompt.h"
#include "instrument/helpers/AnalysisRig.h"
#include "instrument/helpers/DemoUnitsFixture.h"
#include "instrument/helpers/LinkTestSupport.h"
#include "instrument/link/AnalyzerLayouts.h"
#include "instrument/manual/ManualControlViewK614.h"
#include "instrument/model/InstLogConfig.h"
#include "instrument/units/AnalysisControllers.h"
#include "instrument/units/InstInitK614.h"
#include "instrument/units/InstrumentOperation.h"
#include "instrument/units/InstrumentSystemK614.h"
#include "instrument/units/UnitRegistry.h"
#include "instrument/views/GasAdsStatusView.h"
#include "instrument/wizard/WizzardButtonView.h"
#include "persistence/files/FileManager.h"
#include "persistence/subsets/ReportDest.h"
#include "platform/win/mdi/MdiClient.h"
#include "platform/win/menus/Menus.h"
#include "sample/SampleReportOpener.h"
#include "scripts/reports/LiveGraphBase.h"
#include "security/instlog/InstLogView.h"
#include "ui/fields/Menu.h"

namespace analysisframe_test {

namespace fs = std::filesystem;
namespace win = platform::win;

// ---- the header ----

struct CActions : CAnalysisStateInterface {
  std::shared_ptr<CGasAnalysisSamplesData> samples;
  uint16_t GetPortStateFor(uint32_t port) const override { return samples->GetPortRunState(port); }
};

struct COpener : CSampleReportOpener {
  std::vector<std::pair<CStr, int16_t>> opened;
  void OpenSampleForReport(const CFileSpec& file, CReportDest& dest, int) override {
    opened.emplace_back(file.GetFullPath(), dest.GetKind());
  }
};

struct CGraph : CLiveGraphBase {
  using CLiveGraphBase::CLiveGraphBase;
  int options = 0;
  void ShowOptionsDialog() override { ++options; }
};

struct CHeaderFrame : CWizardFrameBase {
  CHeaderFrame() : CWizardFrameBase(nullptr, false) {}
};

class AnalysisHeaderTest : public analysisrig::CAnalysisRig {
 protected:
  void SetUp() override {
    CAnalysisRig::SetUp();
    m_main = PlainWindow({0, 0, 1200, 800});
    s.SetMainWindow(m_main);
    // The analysis window is a document window of the main frame, as in the program.
    win::mdi::CreateClient(m_main);
    m_frame = new CHeaderFrame;
    ASSERT_TRUE(m_frame->CreateFrame({0, 0, 1000, 600}));
    s.ShowWindow(m_frame->GetSafeHwnd(), win::SW_SHOW);
    m_frame->AddPaneChoice(CStr(u"Analysis"), 0, true);
    m_header = new CWizardHeader(m_frame, m_config, CreateInstrumentLog(m_config));
    m_samples = std::make_shared<CGasAnalysisSamplesData>(3, 5, 72);
    for (uint32_t port : {0u, 1u})
      ASSERT_TRUE(m_samples->AssignSampleFile(port, MakeSample("p" + std::to_string(port) + ".SMP", {0.1})));
    m_samples->SetPortRunState(0, 1);
    m_samples->SetPortRunState(1, 2);
    m_actions.samples = m_samples;
    SetSampleReportOpener(&m_opener);
  }
  void TearDown() override {
    SetSampleReportOpener(nullptr);
    s.DestroyWindow(m_frame->GetSafeHwnd());
    s.DestroyWindow(m_main);
    CAnalysisRig::TearDown();
  }
  win::Hwnd Item(int id) const { return s.GetDlgItem(m_header->GetViewWindow(), id); }
  // Each control as "-" (absent or hidden), "d" (disabled) or "e".
  std::string States(std::initializer_list<int> ids) const {
    std::string out;
    for (int id : ids) {
      const win::Hwnd h = Item(id);
      out += h == win::kNoWindow || !(s.GetStyle(h) & win::WS_VISIBLE) ? '-' : s.IsWindowEnabled(h) ? 'e' : 'd';
    }
    return out;
  }

  win::WindowSystem& s = win::System();
  win::Hwnd m_main = win::kNoWindow;
  CHeaderFrame* m_frame = nullptr;
  CWizardHeader* m_header = nullptr;
  std::shared_ptr<CGasAnalysisSamplesData> m_samples;
  CActions m_actions;
  COpener m_opener;
};

// Through the steps of a run: what the header shows after each call the steps make.
TEST_F(AnalysisHeaderTest, ButtonsThroughTheStepsOfARun) {
  m_header->AddStatusButton(nullptr);
  const std::initializer_list<int> ids = {504, 520, 521, 522, 500, 501, 502, 551};
  const struct {
    const char* step;
    std::function<void()> call;
    std::string states;  // 504 status, 520-522 ports, 500-502 actions, 551 graph options
  } cases[] = {
      {"selection", [] {}, "e-------"},
      {"running", [&] { m_header->ShowState(&m_actions, m_samples); },
       "-eedddd"
       "d"},
      {"actions enabled",
       [&] {
         m_header->EnableActionButton(CWizardHeader::kButtonFail, true);
         m_header->EnableActionButton(CWizardHeader::kButtonClear, true);
       },
       "-eeddee"
       "d"},
      {"run ended",
       [&] {
         m_header->ClearState();
         m_header->ClearSamples();
       },
       "e-------"},
      {"review", [&] { m_header->ShowState(nullptr, m_samples); }, "-eed---d"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.step);
    c.call();
    EXPECT_EQ(c.states, States(ids));
  }
  EXPECT_EQ(FormatId(CWizardHeader::kTextPort, 2).Text(), s.GetWindowText(Item(521)));
  // A click on port 2 previews its sample; port 3 has none.
  s.Click(Item(521));
  s.DispatchPending();
  m_header->PreviewPortReport(2);
  ASSERT_EQ(1u, m_opener.opened.size());
  EXPECT_TRUE(CFileSpec(m_opener.opened[0].first).IsSamePath(m_samples->GetSampleFile(1)));
  EXPECT_EQ(kDestPreview, m_opener.opened[0].second);
}

TEST_F(AnalysisHeaderTest, TheGraphViewGetsTheUnitAndTheOptionsButton) {
  m_header->ShowState(&m_actions, m_samples);
  auto* graph = new CGraph(m_frame, 1, win::Rect{0, 0, 300, 200});  // goes with its window
  m_header->SetGraphView(graph);
  EXPECT_EQ(1, graph->GetUnit());
  EXPECT_TRUE(s.IsWindowEnabled(Item(CWizardHeader::kButtonGraphOptions)));
  s.Click(Item(CWizardHeader::kButtonGraphOptions));
  s.DispatchPending();
  EXPECT_EQ(1, graph->options);
  m_header->SetGraphView(nullptr);
  EXPECT_FALSE(s.IsWindowEnabled(Item(CWizardHeader::kButtonGraphOptions)));
  m_header->OnGraphOptionsButton();
  EXPECT_EQ(1, graph->options);
}

// The prompt each action button opens: its template and title; a new prompt replaces the open one and the
// end of the run closes it.
TEST_F(AnalysisHeaderTest, ActionButtonsOpenTheirPrompt) {
  m_header->OpenPrompt(1);
  EXPECT_EQ(win::kNoWindow, m_header->GetPromptWindow());  // no analysis runs
  m_header->ShowState(&m_actions, m_samples);
  const CStr unit = m_config->GetDisplayName();
  const struct {
    int button;  // 0: the running step's stop
    uint32_t title;
  } cases[] = {{501, 2180}, {502, 2181}, {500, 2179}, {0, 2178}};
  win::Hwnd earlier = win::kNoWindow;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.button);
    if (c.button == 0) {
      m_header->OpenStopPrompt();
    } else {
      m_header->EnableActionButton(c.button, true);
      s.Click(Item(c.button));
      s.DispatchPending();
    }
    const win::Hwnd prompt = m_header->GetPromptWindow();
    ASSERT_NE(win::kNoWindow, prompt);
    EXPECT_EQ(FormatId(c.title, unit).Text(), s.GetWindowText(prompt));
    EXPECT_NE(win::kNoWindow, s.GetDlgItem(prompt, CAnalysisStatePromptBase::kFirstCheck));  // template 1261
    // Shown to the user: visible, active, centred over the analysis window.
    EXPECT_TRUE(s.IsWindowVisible(prompt));
    EXPECT_EQ(prompt, s.GetActiveWindow());
    // The focus on one of its controls that takes input (a port that cannot be chosen takes none).
    EXPECT_TRUE(s.IsChild(prompt, s.GetFocus()));
    EXPECT_TRUE(s.IsWindowEnabled(s.GetFocus()));
    const win::Rect own = s.GetWindowRect(prompt), over = s.GetWindowRect(m_frame->GetSafeHwnd());
    EXPECT_NEAR((over.left + over.right) / 2, (own.left + own.right) / 2, 1);
    EXPECT_NEAR((over.top + over.bottom) / 2, (own.top + own.bottom) / 2, 1);
    EXPECT_TRUE(earlier == win::kNoWindow || !s.IsWindow(earlier));
    earlier = prompt;
  }
  m_header->ClearState();
  EXPECT_FALSE(s.IsWindow(earlier));
  EXPECT_EQ(win::kNoWindow, m_header->GetPromptWindow());
}

// ---- the window on a running demonstration unit ----

class AnalysisFrameTest : public demounits::CDemoUnitsTest {
 protected:
  AnalysisFrameTest() : CDemoUnitsTest("analysisframe") {}
  void SetUp() override {
    CDemoUnitsTest::SetUp();
    InstallAnalysisControllerFactory();
    StartUnits({"DEM1"});
  }
  void TearDown() override {
    CDemoUnitsTest::TearDown();
    CAnalysisControllerFactory::Install(nullptr);
  }
  CWizzardView* Pane(CAnalysisFrame* frame) const { return frame ? frame->GetCurrentPane() : nullptr; }
};

TEST_F(AnalysisFrameTest, ThreePanesAndTheSelectorSwitchesThem) {
  CInstrumentSystemK614* unit = CInstrumentSystemK614::GetAnalyzerSystem(0);
  ASSERT_NE(nullptr, unit);
  menu.DispatchCommand(nullptr, 4030);
  auto* controller = dynamic_cast<CAnalysisUnitController*>(unit->FindController(30));
  ASSERT_NE(nullptr, controller);
  auto* frame = dynamic_cast<CAnalysisFrame*>(controller->GetFrame());
  ASSERT_NE(nullptr, frame);
  // The default size: the last-point strip's width plus 50 by eight of its heights plus 170.
  const int stripWidth = 130 * CGasAdsStatusView::CharWidth();
  const int stripHeight = 4 * CGasAdsStatusView::LineHeight() + 4;
  EXPECT_EQ(stripWidth + 50, frame->GetDefaultWidth());
  EXPECT_EQ(8 * stripHeight + 170, frame->GetDefaultHeight());
  EXPECT_EQ(stripWidth + 150, CPCPAnalysisFrame(controller).GetDefaultWidth());
  // The header: the selector lists the three panes, the step first.
  auto* header = dynamic_cast<CWizardHeader*>(frame->GetHeaderView());
  ASSERT_NE(nullptr, header);
  const win::Hwnd selector = s.GetDlgItem(header->GetViewWindow(), CWizardHeaderViewBase::kSelectorId);
  ASSERT_NE(win::kNoWindow, selector);
  ASSERT_EQ(3u, frame->GetPaneChoices().size());
  for (uint32_t id = 0; id < 3; ++id) EXPECT_EQ(CStr::CStrFromId(2171 + id), frame->GetPaneChoices()[id].text);
  CAnalysisWizardNormal& wizard = controller->GetAnalysisWizard();
  CAnalysisController& analysis = controller->GetAnalysis();
  ASSERT_EQ(1, wizard.GetStateId());
  const auto hosted = [&] { return Pane(frame) ? Pane(frame)->GetHostedWindow() : win::kNoWindow; };
  const win::Hwnd step = hosted();
  ASSERT_NE(win::kNoWindow, step);
  EXPECT_NE(win::kNoWindow, s.GetDlgItem(step, 750));  // the file field of port 1's row
  EXPECT_EQ(frame->GetLayoutRect().Width(), s.GetWindowRect(step).Width());
  EXPECT_EQ(frame->GetLayoutRect().Height(), s.GetWindowRect(step).Height());
  // Each pane in turn: what it hosts and which wizard buttons show (0, 1, 2, 3).
  const auto buttons = [&] {
    std::string out;
    for (int n = 0; n < 4; ++n) out += wizard.GetButtonVisible(n) ? '1' : '0';
    return out;
  };
  EXPECT_EQ("0101", buttons());
  header->OnSelectorChanged(1);
  EXPECT_EQ(1u, frame->GetCurrentPaneId());
  const win::Hwnd log = hosted();
  EXPECT_FALSE(s.IsWindow(step));
  EXPECT_NE(win::kNoWindow, s.GetDlgItem(log, CInstLogView::kListId));
  EXPECT_EQ("0001", buttons());
  // A new step while another pane shows keeps that pane.
  wizard.SetState(wizard.CreateState(1), 1, 1);
  EXPECT_EQ(log, hosted());
  EXPECT_TRUE(s.IsWindow(log));
  header->OnSelectorChanged(2);
  const win::Hwnd schematic = hosted();
  EXPECT_FALSE(s.IsWindow(log));
  auto* view = dynamic_cast<CManualControlViewK614*>(analysis.GetObservedView());
  ASSERT_NE(nullptr, view);
  EXPECT_EQ(schematic, view->GetViewWindow());
  int focused = 1;  // a control that takes the focus, not the first
  while (focused < view->GetControlCount() && (view->FocusControl(focused), view->GetFocusIndex() != focused))
    ++focused;
  ASSERT_LT(focused, view->GetControlCount());
  EXPECT_EQ(focused, analysis.GetFocusedControl());
  // Log and back: the new schematic focuses the control that had the focus.
  header->OnSelectorChanged(1);
  EXPECT_EQ(nullptr, analysis.GetObservedView());
  header->OnSelectorChanged(2);
  view = dynamic_cast<CManualControlViewK614*>(analysis.GetObservedView());
  ASSERT_NE(nullptr, view);
  EXPECT_EQ(focused, view->GetFocusIndex());
  // The step again, with its buttons.
  header->OnSelectorChanged(0);
  EXPECT_EQ(nullptr, analysis.GetObservedView());
  EXPECT_NE(win::kNoWindow, s.GetDlgItem(hosted(), 750));
  EXPECT_EQ("0101", buttons());
  wizard.End();
  driver.Run(100);
  EXPECT_EQ(nullptr, controller->GetFrame());
}

}  // namespace analysisframe_test
