// The live status panels drawn on a recording device context, fed directly and through their status sinks:
// the texts of each port's record, the stage bars, the last-point table and the live-graph strip, and the
// sample flag that hides relative pressure and Po.
#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/MainWindowTest.h"
#include "foundation/numbers/TypedNumberDefs.h"
#include "foundation/numbers/UnitSelection.h"
#include "foundation/text/Format.h"
#include "instrument/link/AnalyzerLayouts.h"
#include "instrument/model/StatusSrc.h"
#include "instrument/views/GasAdsStatusView.h"
#include "instrument/views/StatusViewSnk.h"
#include "platform/win/paint/RecordingDeviceContext.h"
#include "ui/dialogs/DialogFont.h"

namespace statusviews_test {

namespace win = platform::win;
using Op = win::RecordingDeviceContext::Op;

class StatusViewsTest : public testsupport::MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    frame = OpenPlainFrame({0, 0, 1000, 600});
    ASSERT_NE(frame, nullptr);
  }
  template <typename View>
  View* Make() {
    auto* view = new View(frame, 3, win::Rgb(0, 0, 0), win::Rgb(255, 255, 255));
    s.MoveWindow(view->GetViewWindow(), {0, 0, 900, 500});
    return view;
  }
  // The texts drawn, in order.
  static std::vector<std::u16string> Texts(CGasAdsStatusView& view) {
    win::RecordingDeviceContext dc;
    view.DrawContent(dc);
    std::vector<std::u16string> out;
    for (const auto& call : dc.Calls())
      if (call.op == Op::Text) out.push_back(call.text);
    return out;
  }
  static bool Has(const std::vector<std::u16string>& texts, const std::u16string& text) {
    return std::find(texts.begin(), texts.end(), text) != texts.end();
  }

  CHVViewFrame* frame = nullptr;
  std::array<uint8_t, CStatusSrc::kPortPartSize> part{};
};

TEST_F(StatusViewsTest, PortRecordTexts) {
  auto* view = Make<CGasAdsStatusView>();
  view->SetPortElapsedTime(0, true, 75);
  view->SetPortElapsedTime(1, true, 0);
  view->SetPortElapsedTime(2, false, 75);
  EXPECT_EQ(u"1:15", view->GetPort(0)->elapsed.Text());
  EXPECT_EQ(u"0:00", view->GetPort(1)->elapsed.Text());
  EXPECT_TRUE(view->GetPort(2)->elapsed.IsEmpty());
  view->SetPortStep(0, true, 3, 0);
  view->SetPortStep(1, true, 3, 7);
  view->SetPortStep(2, false, 3, 7);
  EXPECT_EQ(u"3", view->GetPort(0)->step.Text());
  EXPECT_EQ(u"3 of 7", view->GetPort(1)->step.Text());
  EXPECT_TRUE(view->GetPort(2)->step.IsEmpty());
  view->SetPortState(0, 5, false, 40);
  EXPECT_EQ(u"Finishing", view->GetPort(0)->state.Text());
  view->SetPortState(1, 2, true, 40);
  EXPECT_EQ(u"Failed", view->GetPort(1)->state.Text());
  // A port index without a record changes nothing.
  view->SetPortSample(3, CStr(u"nowhere"));
  EXPECT_EQ(nullptr, view->GetPort(3));
}

TEST_F(StatusViewsTest, DisplayMessageCases) {
  auto* view = Make<CGasAdsStatusView>();
  const struct {
    const char16_t* sample;
    bool failed;
    const char16_t* format;
    const char16_t* empty;
    const char16_t* message;
    const char16_t* shown;
  } cases[] = {
      {u"", true, u"", u"", u"raw", u"raw"},                     // no sample: raw even when failed
      {u"S1", true, u"", u"", u"leak", u"Failed: leak"},         // failed
      {u"S1", false, u"", u"", u"dosing", u"dosing"},            // no format
      {u"S1", false, u"Now: %1%", u"waiting", u"", u"waiting"},  // empty message
      {u"S1", false, u"Now: %1%", u"waiting", u"dosing", u"Now: dosing"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(CStr(c.shown).ToUtf8()));
    view->SetPortSample(0, CStr(c.sample));
    view->SetPortState(0, 1, c.failed, 0);
    view->SetPortMessageFormat(0, CStr(c.format), CStr(c.empty));
    view->SetPortMessage(0, CStr(c.message));
    EXPECT_EQ(c.shown, view->DisplayMessage(*view->GetPort(0)).Text());
    EXPECT_TRUE(Has(Texts(*view), c.shown));
  }
}

TEST_F(StatusViewsTest, FullPanelDrawsBlocksAndRedBarsForAFailedPort) {
  auto* view = Make<CGasAdsStatusView>();
  view->SetPortSample(1, CStr(u"Alumina"));
  view->SetPortState(1, 2, true, 50);
  view->SetPortState(0, 3, false, 25);
  win::RecordingDeviceContext dc;
  view->DrawContent(dc);
  std::vector<win::Rect> numbers;
  std::vector<std::pair<win::Rect, win::ColorRef>> fills;
  for (const auto& call : dc.Calls()) {
    if (call.op == Op::Text && (call.text == u"1:" || call.text == u"2:" || call.text == u"3:"))
      numbers.push_back(call.rect);
    if (call.op == Op::FillRect && call.color != win::Rgb(255, 255, 255)) fills.emplace_back(call.rect, call.color);
  }
  ASSERT_EQ(3u, numbers.size());
  const int line = CGasAdsStatusView::LineHeight();
  const int ch = CGasAdsStatusView::CharWidth();
  // Port blocks one after another, each starting with its number centred in a box of 2 x 2 at the top
  // margin (half a line) and 2 character widths in.
  EXPECT_NEAR(3 * ch, (numbers[0].left + numbers[0].right) / 2, 1);
  EXPECT_NEAR(line / 2 + line, (numbers[0].top + numbers[0].bottom) / 2, 1);
  EXPECT_EQ(numbers[1].top - numbers[0].top, numbers[2].top - numbers[1].top);
  EXPECT_EQ(line / 2 + 2 * line + ch / 4 + 3 * line + ch / 4 + line / 2 + 1 + line + 10 - line / 2,
            numbers[1].top - numbers[0].top);
  // Port 1 (state 3, 25 %): bars 1 and 2 full, bar 3 (no width) nothing; port 2 failed: only red.
  int green = 0, blue = 0, red = 0;
  for (const auto& [rect, color] : fills) {
    if (rect.top >= numbers[1].top && rect.top < numbers[2].top) {
      EXPECT_EQ(win::Rgb(192, 0, 0), color);
    }
    green += color == win::Rgb(0, 128, 0);
    blue += color == win::Rgb(0, 0, 130);
    red += color == win::Rgb(192, 0, 0);
  }
  EXPECT_EQ(1, green);
  EXPECT_EQ(1, blue);
  EXPECT_EQ(2, red);  // port 2: bar 1 full, bar 2 at 50 %
  const auto texts = Texts(*view);
  EXPECT_TRUE(Has(texts, u"Alumina"));
  EXPECT_TRUE(Has(texts, u"Failed"));
}

// In a narrow window the columns keep the width their headings need; the rest scrolls.
TEST_F(StatusViewsTest, EveryHeadingFitsItsColumnInANarrowWindow) {
  auto* view = Make<CGasAdsStatusView>();
  s.MoveWindow(view->GetViewWindow(), {0, 0, 300, 500});
  win::RecordingDeviceContext dc;
  view->DrawContent(dc);
  const win::FontHandle font = GetDialogFont();
  int headings = 0;
  for (const auto& call : dc.Calls()) {
    if (call.op != Op::Text || call.text.find(u'(') == std::u16string::npos) continue;
    ++headings;
    EXPECT_LE(win::TextWidth(*font, call.text), call.rect.Width()) << CStr(call.text).ToUtf8();
  }
  EXPECT_GE(headings, 3);
}

TEST_F(StatusViewsTest, LastPointTableShowsTheIdleHeaderUntilAPortStarts) {
  auto* view = Make<CGasAdsLastPointStatusView>();
  view->SetPortMessage(0, CStr(u"Ready"));
  view->SetPortStep(0, true, 2, 9);
  auto texts = Texts(*view);
  EXPECT_TRUE(Has(texts, u"Message"));
  EXPECT_TRUE(Has(texts, u"Ready"));
  EXPECT_FALSE(Has(texts, u"2 of 9"));
  view->SetPortState(0, 1, false, 10);
  texts = Texts(*view);
  EXPECT_FALSE(Has(texts, u"Message"));
  EXPECT_FALSE(Has(texts, u"Ready"));
  EXPECT_TRUE(Has(texts, u"2 of 9"));
  EXPECT_TRUE(Has(texts, u"Step"));
  // The pressure column names the pressure symbol, not the relative pressure's.
  const std::u16string pressure =
      FormatId(8212, GetUT_GasPressureSym().GetLabel(), DPressureAbs::Definition().GetUnitLabelText()).Text();
  EXPECT_EQ(pressure.rfind(u"P (", 0), 0u) << CStr(pressure).ToUtf8();
  EXPECT_TRUE(Has(texts, pressure));
  // A sample wider than its column is shortened with an ellipsis; one that fits is whole.
  view->SetPortSample(1, CStr(u"/data/samples/a very long sample name that does not fit.SMP"));
  view->SetPortSample(2, CStr(u"S2"));
  texts = Texts(*view);
  EXPECT_TRUE(Has(texts, u"S2"));
  EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [](const std::u16string& t) {
    return t.find(u"...") != std::u16string::npos && t.size() < 40;
  }));
  EXPECT_EQ(4 * CGasAdsStatusView::LineHeight() + 4,
            CLastPointStatusView(nullptr, frame, nullptr).GetPreferredHeight());
}

TEST_F(StatusViewsTest, LiveGraphStripDrawsOneMessageLinePerPort) {
  auto* view = Make<CGasAdsLiveGraphStatusView>();
  view->SetPortMessage(2, CStr(u"Evacuating"));
  win::RecordingDeviceContext dc;
  view->DrawContent(dc);
  std::vector<int> tops;
  for (const auto& call : dc.Calls())
    if (call.op == Op::Text && call.text.rfind(u"Port ", 0) == 0) tops.push_back(call.rect.top);
  ASSERT_EQ(3u, tops.size());
  EXPECT_EQ(CGasAdsStatusView::LineHeight(), tops[1] - tops[0]);
  EXPECT_TRUE(Has(Texts(*view), u"Evacuating"));
}

TEST_F(StatusViewsTest, SinkMapsNoticesAndTheSampleFlagHidesRelativePressureAndPo) {
  CStatusSrc source(part.data(), nullptr, nullptr);
  auto* view = new CFullStatusView(&source, frame, nullptr);
  EXPECT_EQ(1, source.GetSinkCount());
  view->OnPortSample(0, 1, CStr(u"S1"), CStr(), 0);
  view->OnPortPressures(0, 1, 100.0f, 0.5f);
  view->OnPortPo(0, 1, 760.0f);
  EXPECT_FALSE(view->GetPort(0)->relativePressure.IsEmpty());
  EXPECT_FALSE(view->GetPort(0)->po.IsEmpty());
  // The flag of the last sample notice (port 2) decides for every port.
  view->OnPortSample(2, 1, CStr(u"S3"), CStr(), 1);
  view->OnPortPressures(0, 1, 100.0f, 0.5f);
  view->OnPortPo(0, 1, 760.0f);
  EXPECT_FALSE(view->GetPort(0)->pressure.IsEmpty());
  EXPECT_TRUE(view->GetPort(0)->relativePressure.IsEmpty());
  EXPECT_TRUE(view->GetPort(0)->po.IsEmpty());
  // A sample value 0: no sample.
  view->OnPortSample(1, 0, CStr(u"S2"), CStr(), 0);
  EXPECT_TRUE(view->GetPort(1)->sample.IsEmpty());
  // Run states 0 to 3 are states 0, 1, 2, 5; more is 0.
  const std::pair<uint8_t, int32_t> states[] = {{0, 0}, {1, 1}, {2, 2}, {3, 5}, {4, 0}};
  for (const auto& [run, shown] : states) {
    view->OnPortState(1, run, false, 30);
    EXPECT_EQ(shown, view->GetPort(1)->stateCode) << int(run);
  }
  // The elapsed time stays empty while the port is not active.
  view->OnPortElapsedTime(1, 1, 1, 15);
  EXPECT_TRUE(view->GetPort(1)->elapsed.IsEmpty());
  view->OnPortsActive(0, 1, 0);
  view->OnPortElapsedTime(1, 1, 1, 15);
  EXPECT_EQ(u"1:15", view->GetPort(1)->elapsed.Text());
  s.DestroyWindow(view->GetViewWindow());
  EXPECT_EQ(0, source.GetSinkCount());
}

}  // namespace statusviews_test
