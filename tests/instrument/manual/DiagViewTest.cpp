// The diagnostics view: the flow of its panels, how a panel and its lamps are drawn, the item menus.
#include <memory>

#include <gtest/gtest.h>

#include "common/MainWindowTest.h"
#include "instrument/manual/DiagView.h"
#include "instrument/manual/MCCtrlLED.h"
#include "platform/win/menus/Menus.h"
#include "platform/win/paint/RecordingDeviceContext.h"

namespace win = platform::win;
using Op = win::RecordingDeviceContext::Op;

namespace {

// The analyzer's four panels by their sizes: three of 140 x 90 and the 220-pixel statistic.
std::shared_ptr<CDiagData> FourPanels() {
  auto data = std::make_shared<CDiagData>(CFileSpec(), CStr(u"Unit 1"));
  data->AddItem(std::make_unique<CAnalysisCountDiag>(*data));
  data->AddItem(std::make_unique<CAnalysisCountDiag>(*data));
  // The order of the calls fixes the indices: this panel is item 2, and the lamp test fetches it
  // by that number and casts it with static_cast, so a panel inserted before it would break that
  // test.
  data->AddItem(std::make_unique<CManifoldOutgasRateDiag>(*data));
  data->AddItem(std::make_unique<CNitrogenP0Diag>(*data));
  return data;
}

class DiagViewTest : public testsupport::MainWindowTest {};

TEST_F(DiagViewTest, PanelsFlowInRowsOfTheClientWidth) {
  const auto data = FourPanels();
  // The gap is 15 pixels on the left, at the top and between panels. At width 400 a third panel
  // would span 325 to 465, so it wraps to y = 105 + 15 = 120. At 700 the fourth spans 480 to 700
  // and still fits, so no gap is needed at the right edge.
  EXPECT_EQ(
      CDiagViewBase::PanelFlow(*data, 400),
      (std::vector<win::Rect>{{15, 15, 155, 105}, {170, 15, 310, 105}, {15, 120, 155, 210}, {170, 120, 390, 210}}));
  // Wide enough for all four on one row.
  EXPECT_EQ(CDiagViewBase::PanelFlow(*data, 700).back(), (win::Rect{480, 15, 700, 105}));
}

TEST_F(DiagViewTest, APanelIsAnArcedGreyRimAroundWhite) {
  const auto data = FourPanels();
  win::RecordingDeviceContext dc;
  data->GetItem(0).Draw({15, 15, 155, 105}, dc);
  std::vector<win::RecordingDeviceContext::Call> arcs;
  for (const auto& c : dc.Calls())
    if (c.op == Op::RoundRect) arcs.push_back(c);
  ASSERT_EQ(arcs.size(), 2u);
  // The grey shape is the panel's rectangle grown by 2 on each side. The white one, drawn second
  // at the panel's own size, covers its middle and leaves the rim, so the order of the two calls
  // matters.
  EXPECT_EQ(arcs[0].rect, (win::Rect{13, 13, 157, 107}));
  EXPECT_EQ(arcs[0].ellipse, (win::Size{17, 17}));
  EXPECT_EQ(arcs[0].brush.color, win::Rgb(180, 180, 180));
  EXPECT_EQ(arcs[0].pen.width, 3);
  EXPECT_EQ(arcs[1].rect, (win::Rect{15, 15, 155, 105}));
  EXPECT_EQ(arcs[1].brush.color, 0xFFFFFFu);
  EXPECT_EQ(arcs[1].pen.color, 0xFFFFFFu);
}

TEST_F(DiagViewTest, TheOutgasPanelLightsItsLampsByTheRate) {
  const auto data = FourPanels();
  auto& outgas = static_cast<CManifoldOutgasRateDiag&>(data->GetItem(2));
  const float limit = CManifoldOutgasRateDiag::GetLimit();
  struct Case {
    float times;
    std::vector<uint16_t> bitmaps;
  };
  // Rates are multiples of the limit, so the cases hold whatever its value. Going from 0.4 to 1.2
  // times the limit changes lamps 2, 3 and 5, while 1 and 4 keep their bitmap.
  const Case cases[] = {{0.4f, {2030, 2031, 2031, 2032, 2034}}, {1.2f, {2030, 2030, 2030, 2032, 2035}}};
  for (const Case& c : cases) {
    outgas.AddValue({c.times * limit});
    win::RecordingDeviceContext dc;
    outgas.Draw({15, 120, 155, 210}, dc);
    ASSERT_EQ(outgas.GetLamps().size(), 5u);
    for (size_t k = 0; k < 5; ++k) {
      EXPECT_EQ(outgas.GetLamps()[k]->GetBitmapId(), c.bitmaps[k]) << c.times << " lamp " << k + 1;
      EXPECT_EQ(outgas.GetLamps()[k]->GetPosition(), (win::Point{25 + 24 * static_cast<int>(k), 127}));
    }
  }
}

TEST_F(DiagViewTest, TheViewPaintsOnGreyAndNothingWithoutData) {
  auto* frame = OpenPlainFrame({0, 0, 420, 260});
  ASSERT_NE(frame, nullptr);
  auto data = FourPanels();
  auto* view = new CDiagViewBase(frame, {0, 0, 400, 230}, data, CDiagViewK618::kBackground);
  s.UpdateWindow(view->GetViewWindow());
  const win::RecordingDeviceContext* paint = s.LastPaint(view->GetViewWindow());
  ASSERT_NE(paint, nullptr);
  ASSERT_FALSE(paint->Calls().empty());
  EXPECT_EQ(paint->Calls().back().op, Op::BitBlt);
  // A right-click between panels opens no menu and selects nothing.
  s.RightClick(view->GetViewWindow(), {160, 50});
  // x = 160 lies in the gap between the first panel's right edge at 155 and the second's left edge
  // at 170.
  EXPECT_EQ(data->GetSelected(), -1);
  // This drops the test's only owning pointer. The empty paint expected below requires that the
  // view does not keep the data alive itself.
  data.reset();
  s.InvalidateRect(view->GetViewWindow(), nullptr, false);
  s.UpdateWindow(view->GetViewWindow());
  paint = s.LastPaint(view->GetViewWindow());
  ASSERT_NE(paint, nullptr);
  EXPECT_TRUE(paint->Calls().empty());
}

TEST_F(DiagViewTest, TheServiceResetIsGrayedOutsideServiceMode) {
  const win::Hmenu menu = win::LoadMenu(3567);
  ASSERT_NE(menu, win::Hmenu{});
  const win::Hmenu popup = win::GetSubMenu(menu, 0);
  auto config = std::shared_ptr<CInstConfigBase>();
  const auto data = FourPanels();
  CServiceDueDiag service(*data, config);
  service.UpdateMenu(popup);
  EXPECT_EQ(win::GetMenuState(popup, CDiagViewBase::kResetCommand, 0) & win::MF_GRAYED, win::MF_GRAYED);
  // Destroying the menu also destroys its submenus, so the popup needs no call of its own.
  win::DestroyMenu(menu);
}

}  // namespace
