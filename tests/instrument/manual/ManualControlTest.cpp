// The analyzer's manual-control schematic on the in-process link: its layout against the placing table,
// focus and keys, what a double click sends, how the pictures follow the status, and how its controls draw.
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/settings/OptionKeyNotify.h"
#include "common/MainWindowTest.h"
#include "foundation/numbers/TypedNumberDefs.h"
#include "foundation/text/Format.h"
#include "instrument/manual/ManualControlViewK614.h"
#include "instrument/model/InstConfigK614.h"
#include "instrument/model/ModelRig.h"
#include "platform/win/paint/RecordingDeviceContext.h"

namespace win = platform::win;
using Op = win::RecordingDeviceContext::Op;

namespace {

using Bytes = std::vector<uint8_t>;

// The placed elements with numbers: kind, number, column and row of the layout.
struct SPlaced {
  char kind;  // H, V valves; c label; T, X, C readouts; R servo; E elevator
  int id;
  // In grid cells of 8 pixels: valve 6 at column 17, row 8 stands at pixel (136, 64).
  int column, row;
};
// Holds what both layouts share, so the low-pressure readout is absent and checked separately. The
// servo, the elevator and the temperature readout are looked up without a number; their 1 only
// shows in failure messages.
const SPlaced kPlaced[] = {
    {'c', 10, 0, 8},   {'c', 9, 0, 13},  {'c', 8, 0, 18},  {'c', 14, 0, 23}, {'c', 7, 0, 28},   {'H', 10, 9, 8},
    {'H', 6, 17, 8},   {'H', 9, 9, 13},  {'H', 8, 9, 18},  {'H', 14, 9, 23}, {'H', 12, 41, 26}, {'H', 13, 59, 26},
    {'H', 11, 77, 26}, {'H', 7, 9, 28},  {'H', 15, 9, 35}, {'H', 16, 9, 39}, {'H', 17, 9, 43},  {'V', 5, 20, 15},
    {'V', 4, 27, 15},  {'V', 2, 36, 15}, {'V', 3, 54, 15}, {'V', 1, 72, 15}, {'R', 1, 17, 28},  {'E', 1, 26, 31},
    {'T', 4, 49, 8},   {'T', 1, 75, 19}, {'T', 2, 39, 19}, {'T', 3, 57, 19}, {'T', 5, 30, 19},  {'C', 1, 65, 11},
};

// A test opens a view, acts on it by mouse, key or a changed status block, and compares what Sent
// returns with the expected requests. Commands go out through the rig, while status comes in only
// when a test hands the block to the source, so the two directions are checked apart.
class ManualControlTest : public testsupport::MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    // A fatal failure in SetUp makes gtest skip the test body, so the tests can use the frame
    // without checking it.
    ASSERT_NE(frame = OpenPlainFrame({0, 0, 760, 420}), nullptr);
  }
  // A schematic of the unit with its manual-control switch and transducer option.
  CManualControlViewK614* Open(bool manual, bool lowPressure = false) {
    config = std::make_shared<CInstConfigK614>(1);
    // Both options are set before the view is built, so it finds them in place when it lays out
    // its controls.
    config->SetLowPressureTransducer(lowPressure);
    config->SetManualControl(manual);
    view = new CManualControlViewK614(frame, {0, 0, 700, 360}, &source, config);
    Pump();
    // Drops whatever was requested while the view opened, so the first Sent of a test returns only
    // what the test caused.
    rig.requests.got.clear();
    return view;
  }
  void Pump() { rig.Pump(); }
  // The status block with the valve word changed, as the next poll brings it.
  void StatusWithValves(uint32_t openMask) {
    // The valve word is the first 32 bits of the block, with bit n - 1 for valve n: 0x20 is valve
    // 6 and 0x200 is valve 10. The rest of the block keeps what earlier steps wrote.
    NAnalyzer::Put32(block.data(), openMask);
    source.OnStatus(block.data());
  }
  win::Point CentreOf(const CMCControl* c) const {
    const win::Rect r = c->GetRect();
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  }
  // Pumps first so that queued requests arrive, then empties the list: a request is returned once,
  // and a second call shows only newer ones. Each pair is the request's number and its data.
  std::vector<std::pair<int, Bytes>> Sent() {
    Pump();
    auto got = rig.requests.got;
    rig.requests.got.clear();
    return got;
  }
  // Sixteen bytes, of which only the words at offsets 4 and 8 are set. Opening valve 6 without a
  // question is ValveRequest(0x20, 1).
  static Bytes ValveRequest(uint32_t openMask, uint32_t unconditional) {
    Bytes b(16, 0);
    NAnalyzer::Put32(b.data() + 4, openMask);
    NAnalyzer::Put32(b.data() + 8, unconditional);
    return b;
  }

  modeltest::SDeviceRig rig;
  Bytes block = Bytes(NAnalyzer::kStatusSize, 0);
  // Must stay declared after rig and block: members are initialized in declaration order, and this
  // one takes the device's address and the block's buffer. Tests change the block's bytes in place
  // and never its size.
  CManualSrc source{&rig.device, block.data()};
  std::shared_ptr<CInstConfigK614> config;
  CHVViewFrame* frame = nullptr;
  CManualControlViewK614* view = nullptr;
};

TEST_F(ManualControlTest, BothLayoutsPlaceTheNumberedElementsOfTheTable) {
  for (const bool lowPressure : {false, true}) {
    CManualControlViewK614* v = Open(true, lowPressure);
    for (const SPlaced& p : kPlaced) {
      const CMCControl* c = nullptr;
      switch (p.kind) {
        case 'H':
        case 'V': {
          const CMCCtrlK614Valve* valve = v->FindValve(p.id);
          // A missing valve must not be dereferenced here; it falls through as null to the
          // ASSERT_NE after the switch, which names the element.
          if (valve) {
            EXPECT_EQ(valve->IsVertical(), p.kind == 'V') << p.id;
          }
          c = valve;
          break;
        }
        case 'c': c = v->FindLabel(p.id); break;
        case 'T': c = v->FindPressureReadout(p.id); break;
        case 'C': c = v->FindTemperatureReadout(); break;
        case 'R': c = v->FindServo(); break;
        default: c = v->FindElevator(); break;
      }
      ASSERT_NE(c, nullptr) << p.kind << p.id;
      EXPECT_EQ(c->GetPosition(), (win::Point{8 * p.column, 8 * p.row})) << p.kind << p.id;
    }
    // The table covers valves 1 to 17, so 18 is the first number past the end, and an unknown
    // number gives null.
    EXPECT_EQ(v->FindValve(18), nullptr);
    EXPECT_EQ(v->FindElevator()->GetSize(), (win::Size{420, 100}));
    EXPECT_EQ(v->FindLabel(10)->GetText(), CStr::CStrFromId(30013));
    EXPECT_EQ(v->FindLabel(7)->GetText(), CStr::CStrFromId(30014));
    if (lowPressure) {
      ASSERT_NE(v->FindLowPressureReadout(), nullptr);
      EXPECT_EQ(v->FindLowPressureReadout()->GetPosition(), (win::Point{8 * 57, 8 * 8}));
    } else {
      EXPECT_EQ(v->FindLowPressureReadout(), nullptr);
    }
    // Focus starts on valve 10 (HA), the first enabled control.
    EXPECT_EQ(v->GetControl(v->GetFocusIndex()), v->FindValve(10));
    // The second pass opens its view in the same frame, so the first one has to go before it.
    s.DestroyWindow(v->GetViewWindow());
  }
}

TEST_F(ManualControlTest, WithManualControlOffNothingIsFocusedOrSent) {
  CManualControlViewK614* v = Open(false);
  EXPECT_EQ(v->GetFocusIndex(), -1);
  EXPECT_FALSE(v->AreCommandsAllowed());
  s.DoubleClick(v->GetViewWindow(), CentreOf(v->FindValve(6)));
  s.PressKey(win::VK_SPACE);
  EXPECT_TRUE(Sent().empty());
  // White marks a valve that can't be operated. With the switch on, the same closed valve is
  // kHighlighted.
  EXPECT_EQ(v->FindValve(6)->GetColor(), NMCColors::kWhite);
}

TEST_F(ManualControlTest, ADoubleClickSendsTheCommandAndThePictureFollowsTheNextStatus) {
  CManualControlViewK614* v = Open(true);
  CMCCtrlK614Valve* six = v->FindValve(6);
  s.DoubleClick(v->GetViewWindow(), CentreOf(six));
  EXPECT_EQ(Sent(), (std::vector<std::pair<int, Bytes>>{{1, ValveRequest(0x20, 1)}}));
  EXPECT_EQ(six->GetFrame(), 0);  // no picture before the status says so
  EXPECT_EQ(six->GetColor(), NMCColors::kHighlighted);
  StatusWithValves(0x20);
  EXPECT_EQ(six->GetFrame(), 1);
  EXPECT_EQ(six->GetColor(), NMCColors::kActive);
  // Valve 10 may be questioned: its command waits for the answer (unconditional 0).
  s.DoubleClick(v->GetViewWindow(), CentreOf(v->FindValve(10)));
  // The mask holds valve 10 alone, although the last status has valve 6 open (0x20): a request
  // names the valve to change, not the whole state, which would be 0x220.
  EXPECT_EQ(Sent(), (std::vector<std::pair<int, Bytes>>{{1, ValveRequest(0x200, 0)}}));
  // A single click only moves the focus.
  s.Click(v->GetViewWindow(), CentreOf(v->FindValve(9)));
  EXPECT_EQ(v->GetControl(v->GetFocusIndex()), v->FindValve(9));
  EXPECT_TRUE(v->FindValve(9)->IsSelected());
  EXPECT_TRUE(Sent().empty());
}

TEST_F(ManualControlTest, KeysMoveTheFocusAndOperateTheFocusedControl) {
  CManualControlViewK614* v = Open(true);
  const auto focused = [&] { return v->GetControl(v->GetFocusIndex()); };
  struct Case {
    const char* what;
    unsigned key, mods;
    const CMCControl* focus;                  // afterwards
    std::vector<std::pair<int, Bytes>> sent;  // by the key
  };
  // The cases run in order on one view, so each starts from the focus the one before left; a case
  // inserted or moved changes those after it. Valves 15 to 17 stand below the elevator in the
  // layout but are hidden outside service mode, which makes the elevator the last stop. The P
  // request carries valve 10's mask 0x200 low byte first, hence the bytes 0, 2.
  const Case cases[] = {
      {"Tab goes to the next valve", win::VK_TAB, win::kNoMods, v->FindValve(6), {}},
      {"Shift+Tab goes back", win::VK_TAB, win::kShift, v->FindValve(10), {}},
      {"Shift+Tab on the first wraps to the elevator", win::VK_TAB, win::kShift, v->FindElevator(), {}},
      {"Tab on the last wraps to the first", win::VK_TAB, win::kNoMods, v->FindValve(10), {}},
      {"Down steps forward", win::VK_DOWN, win::kNoMods, v->FindValve(6), {}},
      {"Up steps back", win::VK_UP, win::kNoMods, v->FindValve(10), {}},
      {"Space operates valve 10", win::VK_SPACE, win::kNoMods, v->FindValve(10), {{1, ValveRequest(0x200, 0)}}},
      {"P sends the third valve request", 'P', win::kNoMods, v->FindValve(10), {{2, Bytes{0, 2, 0, 0, 0, 0, 0, 0}}}},
      {"Left to the elevator", win::VK_LEFT, win::kNoMods, v->FindElevator(), {}},
      {"Ctrl+Up raises the elevator", win::VK_UP, win::kCtrl, v->FindElevator(), {{7, Bytes{1}}}},
      {"Ctrl+Down lowers it", win::VK_DOWN, win::kCtrl, v->FindElevator(), {{7, Bytes{2}}}},
  };
  for (const Case& c : cases) {
    s.PressKey(c.key, c.mods);
    EXPECT_EQ(focused(), c.focus) << c.what;
    // No status arrives during the loop, so valve 10 stays closed throughout. Taking the requests
    // after each key keeps them from being counted for the next case.
    EXPECT_EQ(Sent(), c.sent) << c.what;
  }
}

TEST_F(ManualControlTest, TheServiceModeFlagShowsValvesFifteenToSeventeen) {
  CManualControlViewK614* v = Open(true);
  COptionKeyListener::NotifyAll(COptionKeyNotify::kServiceMode, 1);
  for (int n = 15; n <= 17; ++n) EXPECT_TRUE(v->FindValve(n)->IsVisible()) << n;
  v->FocusControl(v->IndexOf(v->FindValve(16)));
  // Confirms that a valve shown by the flag can hold the focus; otherwise the return to valve 10
  // below would prove nothing.
  ASSERT_EQ(v->GetControl(v->GetFocusIndex()), v->FindValve(16));
  // Hiding the focused valve must not leave the focus on it: it goes back to the first control.
  // The call also ends the test with the flag off, as other tests expect valves 15 to 17 out of
  // the focus order.
  COptionKeyListener::NotifyAll(COptionKeyNotify::kServiceMode, 0);
  for (int n = 15; n <= 17; ++n) EXPECT_FALSE(v->FindValve(n)->IsVisible()) << n;
  EXPECT_EQ(v->GetControl(v->GetFocusIndex()), v->FindValve(10));
}

TEST_F(ManualControlTest, ReadoutsShowTheStatusInTheUsersUnits) {
  CManualControlViewK614* v = Open(true, true);
  // The pressures are consecutive 4-byte floats, so entry 5 starts 20 bytes in. It feeds the
  // low-pressure readout, and entry 1 feeds readout 1.
  NAnalyzer::PutF32(block.data() + NAnalyzer::NStatus::kPressures + 4 * 5, 8.99f);
  NAnalyzer::PutF32(block.data() + NAnalyzer::NStatus::kPressures + 4 * 1, 123.5f);
  source.OnStatus(block.data());
  const DManifoldPress port1(static_cast<double>(123.5f));
  EXPECT_EQ(v->FindPressureReadout(1)->GetText(), port1.FormatValue() + CStr(u"\n") + port1.GetUnitLabel());
  // Widened from the float because 8.99 has no exact float value: the block holds about 8.9899998,
  // and the expected text is formatted from that same number.
  const DPress10Torr low(static_cast<double>(8.99f));
  EXPECT_EQ(v->FindLowPressureReadout()->GetText(), low.FormatValue() + CStr(u"\n") + low.GetUnitLabel());
  // 9.0 is the first value tested that the readout no longer shows: 8.99 gives text and 9.0 an
  // empty one.
  NAnalyzer::PutF32(block.data() + NAnalyzer::NStatus::kPressures + 4 * 5, 9.0f);
  source.OnStatus(block.data());
  EXPECT_TRUE(v->FindLowPressureReadout()->GetText().IsEmpty());
  // The servo's and elevator's pictures.
  NAnalyzer::Put16(block.data() + NAnalyzer::NStatus::kServoOn, 1);
  NAnalyzer::Put16(block.data() + NAnalyzer::NStatus::kServoMode, 1);
  block[NAnalyzer::NStatus::kElevator + 3] = 1;  // lowering
  source.OnStatus(block.data());
  EXPECT_EQ(v->FindServo()->GetFrame(), 2);
  EXPECT_EQ(v->FindElevator()->GetFrame(), CMCCtrlElevator::kLowering);
  EXPECT_EQ(v->FindElevator()->GetColor(), NMCColors::kActive);
  // A double click on a moving elevator stops it; on a raised one it sends nothing.
  s.DoubleClick(v->GetViewWindow(), CentreOf(v->FindElevator()));
  // Request 7 carries one byte for the elevator: 0 stops it, while the keys send 1 to raise and 2
  // to lower.
  EXPECT_EQ(Sent(), (std::vector<std::pair<int, Bytes>>{{7, Bytes{0}}}));
  block[NAnalyzer::NStatus::kElevator + 3] = 0;
  // The elevator's state is spread over single bytes: the one at offset 3 means lowering and the
  // one at offset 0 raised. The lowering byte is cleared first so that the block describes one
  // state.
  block[NAnalyzer::NStatus::kElevator + 0] = 1;
  source.OnStatus(block.data());
  s.DoubleClick(v->GetViewWindow(), CentreOf(v->FindElevator()));
  EXPECT_TRUE(Sent().empty());
}

TEST_F(ManualControlTest, AValveDrawsItsBodyInTheStateColourThenInvertsItsStateFrame) {
  CManualControlViewK614* v = Open(true);
  CMCCtrlK614Valve* valve = v->FindValve(6);
  const win::Size size = valve->GetSize();
  ASSERT_GT(size.cx, 0);
  struct Case {
    bool open, selected;
    win::ColorRef color;
  };
  for (const Case& c : {Case{false, false, NMCColors::kHighlighted}, Case{true, true, NMCColors::kActive}}) {
    valve->SetFrame(c.open ? 1 : 0);
    c.selected ? valve->Select() : valve->Deselect();
    win::RecordingDeviceContext dc;
    valve->Draw(dc);
    std::vector<win::RecordingDeviceContext::Call> blits;
    for (const auto& call : dc.Calls())
      if (call.op == Op::BitBlt) blits.push_back(call);
    ASSERT_EQ(blits.size(), 2u);
    // The picture strip has the columns closed, open and base, and a second row for the selected
    // look. An open, selected valve thus copies from (2 * cx, cy) and inverts from (cx, cy).
    const int row = c.selected ? size.cy : 0;
    EXPECT_EQ(blits[0].rop, win::SRCCOPY);
    EXPECT_EQ(blits[0].color, c.color);
    EXPECT_EQ(blits[0].origin, (win::Point{2 * size.cx, row}));  // the base frame
    EXPECT_EQ(blits[1].rop, win::SRCINVERT);
    // SRCINVERT combines by exclusive or, and a zero source pixel leaves the target as it is. With
    // a black background only the marks of the state frame change the coloured body.
    EXPECT_EQ(blits[1].bkColor, 0u);
    EXPECT_EQ(blits[1].origin, (win::Point{(c.open ? 1 : 0) * size.cx, row}));
    EXPECT_EQ(blits[0].rect, valve->GetRect());
  }
  // Queued twice, drawn once.
  v->QueueRedraw(valve);
  v->QueueRedraw(valve);
  EXPECT_EQ(v->GetPendingRedraws().size(), 1u);
  v->FlushRedraws();
  EXPECT_TRUE(v->GetPendingRedraws().empty());
}

TEST_F(ManualControlTest, QuestionedValveCommandsAskTheirText) {
  EXPECT_EQ(CMCCtrlK614Valve::QuestionText(1, 10, 25), FormatId(30418, 10, 25));
  EXPECT_EQ(CMCCtrlK614Valve::QuestionText(2, 11, 3), FormatId(30419, 11, 3));
  EXPECT_EQ(CMCCtrlK614Valve::QuestionText(3, 0, 0), CStr::CStrFromId(30420));
  // A question number without a text gives an empty string rather than an error.
  EXPECT_TRUE(CMCCtrlK614Valve::QuestionText(4, 0, 0).IsEmpty());
  CManualControlViewK614* v = Open(true);
  v->FindValve(10)->OnValveQuestion(3, 0, 0);  // answered No: nothing is sent
  EXPECT_TRUE(Sent().empty());
}

// The layout rules on a small description: ids, padding, a trailing id character, focus steps.
TEST_F(ManualControlTest, ALayoutPlacesClonesOnTheGridAndStepsTheFocusInLayoutOrder) {
  CMCCtrlValve prototype(false, false, 'H');
  CMCCtrlBitmap pipe(CMCCtrlBitmap::SStrip{1034, 1, false, 0, false}, '=');
  CMCControl* prototypes[] = {&prototype, &pipe, nullptr};
  // One character is one 8-pixel cell, and the character after an H is its id. Spaces and '-'
  // place nothing. Reading row by row gives the controls 0 to 4: H6, the pipe, the H without a
  // number, H7 and H8. Both arrays end with a null pointer.
  const char* rows[] = {"  H6--", "=- H", "H7 H8", nullptr};
  auto* graph = new CManualControlViewGraph(frame, {0, 0, 200, 100});
  graph->SetActive(true);
  graph->SetLayout(rows, prototypes);
  ASSERT_EQ(graph->GetControlCount(), 5);
  EXPECT_EQ(graph->GetControl(0)->GetPosition(), (win::Point{16, 0}));
  // The prototype finds its own clones: asked for id 6 it returns the control placed in the
  // layout, not itself.
  EXPECT_EQ(prototype.FindById(6), graph->GetControl(0));
  EXPECT_EQ(graph->GetControl(1)->GetPosition(), (win::Point{0, 8}));
  // H at the end of row 1 takes id character 0 (no number).
  EXPECT_EQ(static_cast<CMCCtrlValve*>(graph->GetControl(2))->GetNumericId(), -1);
  // An unknown id returns the prototype itself, not null, so a caller has to compare against the
  // prototype to detect a miss. The view's FindValve differs: it gives null for 18.
  EXPECT_EQ(prototype.FindById(18), &prototype);
  // The pipe is not enabled: the focus order is the four valves.
  EXPECT_EQ(graph->GetFocusOrder().size(), 4u);
  EXPECT_EQ(graph->StepFocus(4, true), 0);   // the last wraps to the first
  EXPECT_EQ(graph->StepFocus(0, false), 4);  // and back
  EXPECT_EQ(graph->StepFocus(1, true), -1);  // not in the focus order
  // Taken after the first layout, so an equal count later means that the rebuild released as many
  // uses of this bitmap as it took; clones left behind would show as a higher count.
  const int before = BitmapCache::UseCount(1045);
  graph->SetLayout(rows, prototypes);  // rebuilding replaces the clones, not the prototypes
  EXPECT_EQ(graph->GetControlCount(), 5);
  EXPECT_EQ(BitmapCache::UseCount(1045), before);
  // Done while the prototypes, which are locals of this test, still exist.
  s.DestroyWindow(graph->GetViewWindow());
}

}  // namespace
