// A degas unit's status window over TCP against the unit's side: the rows follow the unit's port codes, the
// buttons follow each code, and the commands reach the unit (the third button without a question; stop only
// after Yes).
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/MainWindowTest.h"
#include "degas/unit/InstrumentKTR.h"
#include "degas/unit/KTRUnitsFixture.h"
#include "degas/views/KTRStatusView.h"
#include "instrument/units/InstrumentSystemFrame.h"
#include "platform/picture/RealFontMetrics.h"
#include "platform/win/dialogs/LayoutCheck.h"
#include "platform/win/paint/RecordingDeviceContext.h"
#include "ui/dialogs/DialogFont.h"
#include "ui/fields/ButtonField.h"

namespace ktrstatusview_test {

namespace win = platform::win;
using ktrunits::CKTRUnitsRig;

TEST(KTRStatusView, ButtonsFollowTheCodes) {
  const struct {
    int32_t code;
    bool stop, proceed, third;
    uint32_t text;
  } cases[] = {{0, false, false, false, 8525}, {2, false, false, false, 8525}, {13, true, true, true, 8525},
               {16, true, false, true, 8474},  {18, true, false, false, 8525}, {19, false, false, true, 8526},
               {7, true, true, false, 8525}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    const SKTRPortButtons b = SKTRPortButtons::ForCode(c.code);
    EXPECT_EQ(c.stop, b.stop);
    EXPECT_EQ(c.proceed, b.proceed);
    EXPECT_EQ(c.third, b.third);
    EXPECT_EQ(c.text, b.thirdText);
  }
}

bool Enabled(CHVButtonField* button) { return button && win::System().IsWindowEnabled(button->GetSafeHwnd()); }

// The requests of channel 26 from the index on, as "type:hex".
std::vector<std::string> Requests(const testsupport::PeerProcess& peer, size_t from) {
  std::vector<std::string> out;
  const auto all = peer.Events("unit_message");
  for (size_t i = from; i < all.size(); ++i)
    if (all[i].Int("chan") == 26 && all[i].Int("type") >= 13)
      out.push_back(all[i].Get("type") + ":" + all[i].Get("hex"));
  return out;
}

void RunStatusWindow() {
  testsupport::PeerProcess peer({"--address", "127.0.0.2"}, "tools/degas-peer.py");
  CKTRUnitsRig rig("ktrstatusview", &peer);
  rig.Settings({{"K77", "127.0.0.2"}});
  ASSERT_TRUE(rig.StartAll());
  CInstrumentSystemQ41* unit = CKTRUnitsRig::Unit(0);
  ASSERT_NE(nullptr, unit);
  // Shown at the start: the status window with six idle ports.
  CInstrumentControllerBase* controller = unit->FindController(2);
  ASSERT_TRUE(controller && controller->GetFrame());
  auto* frame = dynamic_cast<CInstrumentSimpleFrame*>(controller->GetFrame());
  auto* view = frame ? dynamic_cast<CKTRStatusView*>(frame->GetMainView()) : nullptr;
  ASSERT_NE(nullptr, view);
  rig.driver.Run(600);
  EXPECT_EQ("Idle", view->GetStatusText(5).ToUtf8());
  peer.Command(R"({"cmd": "set", "codes": [0, 0, 16, 13, 19, 0]})");
  ASSERT_TRUE(peer.WaitFor("done"));
  rig.driver.Run(1500);
  EXPECT_EQ("Waiting to backfill", view->GetStatusText(2).ToUtf8());
  // A task path longer than the row's room.
  view->OnPortText(0, CStr(u"/home/analyst/degas tasks/a very long folder name/standard-microporous-carbon.TSK"));
  win::RecordingDeviceContext dc;
  view->DrawContent(dc);
  std::vector<std::u16string> texts;
  for (const auto& call : dc.Calls())
    if (call.op == win::RecordingDeviceContext::Op::Text) texts.push_back(call.text);
  for (const char16_t* text : {u"1", u"6", u"Status:", u"Waiting to backfill", u"Idle"})
    EXPECT_NE(texts.end(), std::find(texts.begin(), texts.end(), std::u16string(text))) << CStr(text).ToUtf8();
  // No text runs under a button: every one ends before the leftmost button of the rows, or (the long task
  // path) is drawn shortened with an ellipsis.
  const int buttons = win::System().GetRectInParent(view->GetButton(302)->GetSafeHwnd()).left;
  int shortened = 0;
  for (const auto& call : dc.Calls()) {
    if (call.op != win::RecordingDeviceContext::Op::Text || call.rect.right <= buttons) continue;
    EXPECT_TRUE(call.format & win::DT_END_ELLIPSIS) << CStr(call.text).ToUtf8();
    ++shortened;
  }
  EXPECT_EQ(shortened, 1);
  // Port 3 (code 16): stop on, continue off, the third button "Backfill" on.
  EXPECT_TRUE(Enabled(view->GetButton(102)));
  EXPECT_FALSE(Enabled(view->GetButton(202)));
  EXPECT_TRUE(Enabled(view->GetButton(302)));
  EXPECT_EQ(u"Backfill", win::System().GetWindowText(view->GetButton(302)->GetSafeHwnd()));
  std::vector<std::string> asked;
  bool answer = false;
  view->SetAsker([&](const CStr& text) {
    asked.push_back(text.ToUtf8());
    return answer ? SMessageReply(SMessageReply::kYesOrOk) : SMessageReply(SMessageReply::kNo);
  });
  const size_t from = peer.Events("unit_message").size();
  view->OnButton(302);  // code 16: continue, unasked
  view->OnButton(303);  // code 13: hold
  view->OnButton(100);  // stop, answered No
  rig.driver.Run(600);
  EXPECT_EQ((std::vector<std::string>{"16:02000000", "13:03000000"}), Requests(peer, from));
  EXPECT_EQ(std::vector<std::string>{"Stop the run on port 1?"}, asked);
  answer = true;
  view->OnButton(100);
  rig.driver.Run(600);
  // The stopped port ends with its code; the unit's model clears it.
  EXPECT_EQ((std::vector<std::string>{"16:02000000", "13:03000000", "14:00000000", "15:00000000"}),
            Requests(peer, from));
}

TEST(KTRStatusView, FollowsTheUnitAndSendsItsCommands) { EXPECT_TRUE(testsupport::RunInNetNamespace(RunStatusWindow)); }

// The status window at its default size with the shipped fonts, at the screen's density and at twice it: its
// buttons and the texts it draws fit, stand apart and lie inside it, with a long task path and every status.
class KTRStatusLayout : public testsupport::MainWindowTest, public ::testing::WithParamInterface<int> {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    const int dpi = GetParam();
    s.SetDcFactory([dpi](win::Hwnd) { return std::make_unique<win::RecordingDeviceContext>(dpi); });
    win::SetFontMetricsModel(&platform::picture::RealFontMetrics());
  }
  void TearDown() override {
    win::SetFontMetricsModel(nullptr);
    FreeDialogFont();
    FreeDialogFontCache();
    MainWindowTest::TearDown();
  }
};

TEST_P(KTRStatusLayout, TheStatusWindowFitsItsTexts) {
  CHVViewFrame* frame = OpenPlainFrame({0, 0, 100, 100});
  ASSERT_NE(nullptr, frame);
  auto* view = new CKTRStatusView(nullptr, frame);
  s.MoveWindow(view->GetViewWindow(), {0, 0, view->GetDefaultWidth(), view->GetDefaultHeight()});
  view->OnSized(0, view->GetDefaultWidth(), view->GetDefaultHeight());
  const int32_t codes[kKTRPortCount] = {0, 13, 16, 18, 19, 7};
  for (int port = 0; port < kKTRPortCount; ++port) {
    view->OnPortText(port, CStr(u"/home/analyst/degas tasks/a very long folder name/standard-microporous-carbon.TSK"));
    view->OnPortStatus(port, codes[port], CStr(u"Waiting to backfill after the ramp to 300 degrees Celsius"));
  }
  const std::string name = "degas status window at " + std::to_string(GetParam()) + " dpi";
  std::vector<std::string> findings;
  for (const win::LayoutFinding& f : win::CheckLayout(view->GetViewWindow()))
    findings.push_back(win::DescribeFinding(name, f));
  std::string all;
  for (const std::string& f : findings) all += f + "\n";
  EXPECT_TRUE(findings.empty()) << findings.size() << " findings:\n" << all;
}

INSTANTIATE_TEST_SUITE_P(Densities, KTRStatusLayout, ::testing::Values(96, 192));

}  // namespace ktrstatusview_test
