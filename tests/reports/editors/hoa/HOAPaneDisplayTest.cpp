// The heat-of-adsorption editor in a real window under an X server of the test's own: every pane paints
// its graph onto the desktop's surface.
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "common/MainWindowTest.h"
#include "common/XDisplay.h"
#include "HoaTestSupport.h"
#include "platform/desktop/Presenter.h"
#include "platform/resources/Resources.h"
#include "reports/editors/hoa/HOAReport.h"
#include "reports/editors/hoa/HOAReportEditor.h"

using namespace platform::win;
using platform::desktop::Presenter;

namespace {

constexpr char kChildVariable[] = "ALDRANE_HOA_DISPLAY_CHILD";

TEST(HOAPaneDisplayTest, ThePanesPaintUnderTheirOwnXServer) {
  if (testsupport::OnPath("Xvfb").empty()) GTEST_SKIP() << "Xvfb is needed (tools/install-deps.sh installs it)";
  testsupport::RunChildTests("HOAPaneDisplayChild.*", {std::string(kChildVariable) + "=1"}, ALDRANE_BINARY_DIR,
                             "hoa-pane-display.log");
}

class HOAPaneDisplayChild : public testsupport::MainWindowTest {
 protected:
  HOAPaneDisplayChild() : MainWindowTest(WS_OVERLAPPEDWINDOW | WS_VISIBLE, Rect{0, 0, 1260, 860}) {}
  void SetUp() override {
    if (!std::getenv(kChildVariable)) GTEST_SKIP() << "run by HOAPaneDisplayTest on its own X server";
    MainWindowTest::SetUp();
    platform::resources::LoadFolder(ALDRANE_SOURCE_DIR "/resources");
  }
};

// How many pixels of the rectangle differ from its most frequent colour, and how many colours it has.
// The rectangle is in surface coordinates.
std::pair<int, size_t> Content(const Presenter& presenter, Hwnd top, const Rect& r) {
  const platform::picture::Image canvas = presenter.CanvasImage(top);
  const double ratio = presenter.CanvasPixelRatio(top);
  std::map<uint32_t, int> colours;
  for (int y = r.top + 2; y < r.bottom - 2; ++y)
    for (int x = r.left + 2; x < r.right - 2; ++x)
      ++colours[canvas.Pixel(static_cast<int>(x * ratio), static_cast<int>(y * ratio))];
  int most = 0;
  int total = 0;
  for (const auto& [colour, count] : colours) {
    most = std::max(most, count);
    total += count;
  }
  return {total - most, colours.size()};
}

// The pixels of a pane's window on the desktop's surface.
std::vector<uint32_t> PanePixels(const Presenter& presenter, Hwnd top, CHOAReportEditor& editor, int pane) {
  WindowSystem& s = System();
  const Rect surface = Presenter::SurfaceRect(s, top);
  Rect r = s.GetWindowRect(editor.GetSlotWindow(pane)->GetHwnd());
  r.Offset(-surface.left, -surface.top);
  const platform::picture::Image canvas = presenter.CanvasImage(top);
  const double ratio = presenter.CanvasPixelRatio(top);
  std::vector<uint32_t> pixels;
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.left; x < r.right; ++x)
      pixels.push_back(canvas.Pixel(static_cast<int>(x * ratio), static_cast<int>(y * ratio)));
  return pixels;
}

constexpr int kHeatPane = 0;  // the editor's top-left pane

TEST_F(HOAPaneDisplayChild, ARecalculatedPaneKeepsNothingOfItsFormerGraph) {
  hoatest::SampleFolder folder;
  CHOAReport report;
  report.SetQuantities(1, 9, 5);
  Presenter presenter(s);
  const auto open = [&] {
    auto* editor = new CHOAReportEditor(report, main);  // deletes itself with its window
    const Rect client = s.GetClientRect(main);
    s.SetWindowPos(editor->GetSafeHwnd(), kNoWindow, 0, 0, client.Width(), client.Height(), SWP_NOZORDER);
    for (int i = 0; i < 500 && !(presenter.StateOf(main) && presenter.StateOf(main)->exposed); ++i) {
      Presenter::ProcessEvents();
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    presenter.PaintNow();
    return editor;
  };
  // The heat pane shows its empty axes, then the isotherms come and the report is calculated again.
  CHOAReportEditor* editor = open();
  ASSERT_TRUE(presenter.StateOf(main) && presenter.StateOf(main)->exposed);
  ASSERT_TRUE(hoatest::AddThreeLangmuirIsotherms(folder, report.GetIsotherms()));
  editor->Refresh();
  presenter.PaintNow();
  // The heat pane's axes keep their place (the isotherm panes may lay their axes out anew).
  const std::vector<uint32_t> refreshed = PanePixels(presenter, main, *editor, kHeatPane);
  s.DestroyWindow(editor->GetSafeHwnd());
  // The same report in an editor painted from the start.
  editor = open();
  EXPECT_TRUE(PanePixels(presenter, main, *editor, kHeatPane) == refreshed);
  s.DestroyWindow(editor->GetSafeHwnd());
}

TEST_F(HOAPaneDisplayChild, EveryPanePaintsItsGraph) {
  hoatest::SampleFolder folder;
  CHOAReport report;
  ASSERT_TRUE(hoatest::AddThreeLangmuirIsotherms(folder, report.GetIsotherms()));
  report.SetQuantities(1, 9, 5);
  const std::string shot = ALDRANE_BINARY_DIR "/screenshots/hoa-editor.png";
  std::filesystem::create_directories(ALDRANE_BINARY_DIR "/screenshots");
  {
    Presenter presenter(s);
    auto* editor = new CHOAReportEditor(report, main);  // deletes itself with its window
    const Rect client = s.GetClientRect(main);
    s.SetWindowPos(editor->GetSafeHwnd(), kNoWindow, 0, 0, client.Width(), client.Height(), SWP_NOZORDER);
    // The desktop shows the frame (waits on the server, not for a time).
    for (int i = 0; i < 500 && !(presenter.StateOf(main) && presenter.StateOf(main)->exposed); ++i) {
      Presenter::ProcessEvents();
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ASSERT_TRUE(presenter.StateOf(main) && presenter.StateOf(main)->exposed);
    presenter.PaintNow();
    EXPECT_TRUE(presenter.SaveScreenshot(main, shot));

    const Rect surface = Presenter::SurfaceRect(s, main);
    for (int pane = 0; pane < CHOAReportEditor::kPaneCount; ++pane) {
      Rect r = s.GetWindowRect(editor->GetSlotWindow(pane)->GetHwnd());
      r.Offset(-surface.left, -surface.top);
      ASSERT_FALSE(r.IsEmpty()) << pane;
      const auto [drawn, colours] = Content(presenter, main, r);
      // Axes, ticks, titles and the curves' markers: far more than a frame, in several colours.
      EXPECT_GT(drawn, r.Width() * r.Height() / 100) << pane;
      EXPECT_GE(colours, 3u) << pane;
    }
    s.DestroyWindow(editor->GetSafeHwnd());
  }
  EXPECT_TRUE(std::filesystem::exists(shot));
}

}  // namespace
