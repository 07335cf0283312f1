/*
 * Shows the gas manifold as a grid of pictures, valves and readouts and keeps it in step with the
 * analyzer. The constructor makes the prototypes, lets SetLayout place clones where the character
 * grid names them, applies the present switches and registers. After that the status callbacks
 * look up a placed control by number through its prototype, change its frame or text and queue a
 * redraw, which OnUpdateEnd flushes. The prototypes kept as members must therefore live as long as
 * the view.
 */
#include "instrument/manual/ManualControlViewK614.h"

#include <algorithm>
#include <array>
#include <iterator>

#include "foundation/numbers/TypedNumberDefs.h"
#include "instrument/link/AnalyzerLayouts.h"
#include "instrument/model/InstConfigK614.h"
#include "platform/win/WindowSystem.h"

namespace win = platform::win;

namespace {

win::WindowSystem& Sys() { return win::System(); }

// clang-format off
const char* const kLayoutStandard[] = {
    "                                                                                       ",
    "                                                                                       ",
    "       kr=--=---=---=---=--=-=---=-=--=-=--=---=---=---=---=---=---=---=---=---=---=-kl",
    "       |-                                                                            |-",
    "       |-                                                                            |-",
    "       |-                                                                            |-",
    "       |-                                                                            |-",
    "       |-                                                                            |-",
    "cA     |-HA-     H6--                            T4                                  |-",
    "       tu  --~td~-  -td=--=-kl                                                       |-",
    "         ---  |- ----|-     |-                                                       |-",
    "              |-     |-     |-                                   C1                  |-",
    "              |-     |-     |-                                                       |-",
    "c9       H9-- |-     |-     |-                     |-                                |-",
    "        --  -`tl     |-     tr=--=--=td=-=--=--=--=tu==td=-====-=-=---=--kl          |-",
    "         ---- |-    V5--   V4 -     V2--              V3--              V1--         |-",
    "              |-    -  -   -  -     -  -              -  -              -  -         |-",
    "              |-    ----   ----     ----              ----              ----         |-",
    "c8       H8-- |-     |-     |-       |-                |-                |-          |-",
    "        --  -`tl     |-     |-T5     |-T2              |-T3              |-T1        |-",
    "         ---- |-     |-     |-       |-                |-                |-          |-",
    "              |-     |-     tr       tr                tr                tr          |-",
    "              |-     |-     |-       |-                |-                |-          |-",
    "cE       HE-- |-     |-     |-       |-                |-                |-          |-",
    "        --  -`tl     |-     |-       |-                |-                |-          |-",
    "         ---- |-     |-     |-       |-                |-                |-          |-",
    "              |-     |-     |-       |-  HC--          |-  HD--          |-  HB--    |-",
    "              |-     |-     |-       tr`--  -kl        tr`--  -kl        tr`--  -kl  |-",
    "c7       H7-- |- R1--|-     |-       |-  ----|-        |-  ----|-        |-  ----|-  |-",
    "        --  -`tu~-  -el     |-       |-      |-       b---     |-       b---     |-  |-",
    "         ----    ----       |-       |-      er=---`-~----=---~tu=---`-~----=---~tu=-el",
    "                          E1|-       |-                |-                |-            ",
    "                           P---      S2--              S3--              S1--          ",
    "                           -  -      -  -              -  -              -  -          ",
    "                           -  -      -  -              -  -              -  -          ",
    "         HF--              ----      ----              ----              ----          ",
    "                                                                                       ",
    "                                                                                       ",
    "                                                                                       ",
    "         HG--                                                                          ",
    "                                                                                       ",
    "                                                                                       ",
    "                                                                                       ",
    "         HH--                                                                          ",
    nullptr,
};

// The low-pressure transducer's layout: the standard one with its readout and pipe in rows 8, 13 and 14.
const char* const* LowPressureLayout() {
  // Built once, on the first call, and kept until the program ends, so the returned pointer stays
  // valid. The 45 entries are the 44 rows plus the closing null, which the copy brings along from
  // the standard table.
  static const std::array<const char*, 45> rows = [] {
    std::array<const char*, 45> r{};
    std::copy(std::begin(kLayoutStandard), std::end(kLayoutStandard), r.begin());
    // Replacement rows must keep the width of 87 characters, or the controls after the change
    // shift sideways. X1 is the readout, the '|-' below it its pipe, and the second 'tu' in row 14
    // the branch into the main line.
    r[8] = "cA     |-HA-     H6--                            T4      X1                          |-";
    r[13] = "c9       H9-- |-     |-     |-                     |-       |-                       |-";
    r[14] = "        --  -`tl     |-     tr=--=--=td=-=--=--=--=tu==td=-=tu=-=-=---=--kl          |-";
    return r;
  }();
  return rows.data();
}
// clang-format on

CMCCtrlBitmap::SStrip Picture(uint16_t id, uint16_t frames = 1, bool base = false) {
  return CMCCtrlBitmap::SStrip{id, frames, base, 0, false};
}

// A strip with several frames gets one direction letter per frame, matching the second character
// of layout cells such as 'tl' or 'kr'; single-frame pictures pass none.
std::unique_ptr<CMCCtrlBitmap> PipePrototype(char layoutChar, const CMCCtrlBitmap::SStrip& strip,
                                             std::vector<char> directions = {}) {
  auto p = std::make_unique<CMCCtrlBitmap>(strip, layoutChar);
  p->SetDirections(std::move(directions));
  return p;
}

// The line feed suits the pressure readouts, which are drawn with DT_WORDBREAK; the temperature
// readout is DT_SINGLELINE and joins value and unit with a space instead.
CStr TwoLines(const CStr& value, const CStr& unit) { return value + CStr(u"\n") + unit; }

}  // namespace

const char* const* CManualControlViewK614::Layout(bool lowPressure) {
  return lowPressure ? LowPressureLayout() : kLayoutStandard;
}

// The order matters: prototypes, then SetLayout, then the labels and switches that look up placed
// controls, and registration last, so that callbacks find everything in place. The config is
// copied into the base, not moved, because the body still reads it; a null config gives the
// standard layout with manual control off.
CManualControlViewK614::CManualControlViewK614(CHVViewFrame* frame, const win::Rect& rect, CManualSrc* source,
                                               std::shared_ptr<CInstConfigK614> config)
    : CManualControlViewGraph(frame, rect), CManualSnk(source), CInstConfigNotify(config) {
  // The pictures, of which only the placed clones are kept.
  std::vector<std::unique_ptr<CMCCtrlBitmap>> pictures;
  pictures.push_back(PipePrototype('|', Picture(1030)));
  pictures.push_back(PipePrototype('/', Picture(1031)));
  pictures.push_back(PipePrototype('~', Picture(1032)));
  pictures.push_back(PipePrototype('`', Picture(1033)));
  pictures.push_back(PipePrototype('=', Picture(1034)));
  pictures.push_back(PipePrototype('_', Picture(1035)));
  pictures.push_back(PipePrototype('t', Picture(1036, 4), {'r', 'l', 'u', 'd'}));
  pictures.push_back(PipePrototype('k', Picture(1020, 2), {'r', 'l'}));
  pictures.push_back(PipePrototype('e', Picture(1021, 2), {'r', 'l'}));
  pictures.push_back(PipePrototype('b', Picture(1022)));
  pictures.push_back(PipePrototype('r', Picture(1023)));
  pictures.push_back(PipePrototype('P', Picture(1040, 1, true)));
  pictures.push_back(PipePrototype('S', Picture(1041, 1, true)));
  pictures.push_back(PipePrototype('M', Picture(3059, 1, true)));
  m_text = std::make_unique<CMCCtrlText>(win::Size{52, 24}, win::DT_RIGHT | win::DT_VCENTER, 'c');
  m_elevator = std::make_unique<CMCCtrlElevatorK61>(source, 'E');
  // Valves need two prototypes, one per orientation. In the layouts valves 1 to 5 are 'V' cells
  // and 6 to 17 are 'H' cells, the letters A to H standing for 10 to 17.
  m_verticalValve = std::make_unique<CMCCtrlK614Valve>(source, true, true, 'V');
  m_horizontalValve = std::make_unique<CMCCtrlK614Valve>(source, false, true, 'H');
  m_servo = std::make_unique<CMCCtrlServoValveK61>(source, CMCCtrlStdServoValve::SKind{3, 1, false}, 'R');
  const CMCCtrlBorderText::SFrame readout{{56, 40}, 0, 2, 2, win::DT_RIGHT, win::DT_WORDBREAK};
  m_pressure = std::make_unique<CMCCtrlBorderText>(readout, 'T');
  m_lowPressure = std::make_unique<CMCCtrlBorderText>(readout, 'X');
  m_temperature = std::make_unique<CMCCtrlBorderText>(
      CMCCtrlBorderText::SFrame{{72, 24}, 0, 2, 2, win::DT_RIGHT, win::DT_SINGLELINE}, 'C');

  // These pointers do not own anything: the pictures and the members must stay alive until
  // SetLayout returns. No length is passed, so the null pushed last has to end the list.
  std::vector<CMCControl*> prototypes;
  for (auto& p : pictures) prototypes.push_back(p.get());
  for (CMCControl* p : std::initializer_list<CMCControl*>{m_text.get(), m_elevator.get(), m_verticalValve.get(),
                                                          m_horizontalValve.get(), m_servo.get(), m_pressure.get(),
                                                          m_lowPressure.get(), m_temperature.get()})
    prototypes.push_back(p);
  prototypes.push_back(nullptr);
  SetLayout(Layout(config && config->HasLowPressureTransducer()), prototypes.data());
  // Pipes and vessels are not looked up by number later, so their prototypes can go, unlike those
  // held as members.
  pictures.clear();

  SetLabel(10, CStr().LoadString(kTextValve10));
  SetLabel(7, CStr().LoadString(kTextValve7));
  // Applies the flag's present value through the same path as a later change, so valves 15 to 17
  // start out right.
  OnOptionKeyChanged(COptionKeyNotify::kServiceMode, COptionKeyNotify::GetOptionKey(COptionKeyNotify::kServiceMode));
  const bool manual = config && config->IsManualControl();
  SetActive(manual);
  SetCommandsAllowed(manual);
  FocusControl(manual ? 0 : -1);
  RedrawAll();
  Register();
}

// The body runs before members and bases are destroyed, so the focus is given up while the
// controls still exist.
CManualControlViewK614::~CManualControlViewK614() { ResetFocus(); }

// Asks the prototype's ring for number n. When the prototype itself comes back, it counts as not
// found, since it has no place in the view. The cast is unchecked: T must be the class the
// prototype was built as, a pairing that the Find methods below have to keep.
template <typename T>
T* CManualControlViewK614::Placed(CMCCtrlBitmap* prototype, int n) const {
  if (prototype == nullptr) return nullptr;
  CMCCtrlBitmap* found = prototype->FindById(n);
  return found == prototype ? nullptr : static_cast<T*>(found);
}

// The two rings share no number, so the search order does not affect the result: 3 is found as V3
// in the first, while 12 misses there and is found as HC in the second.
CMCCtrlK614Valve* CManualControlViewK614::FindValve(int n) const {
  if (auto* v = Placed<CMCCtrlK614Valve>(m_verticalValve.get(), n)) return v;
  return Placed<CMCCtrlK614Valve>(m_horizontalValve.get(), n);
}
CMCCtrlText* CManualControlViewK614::FindLabel(int n) const { return Placed<CMCCtrlText>(m_text.get(), n); }
CMCCtrlBorderText* CManualControlViewK614::FindPressureReadout(int n) const {
  return Placed<CMCCtrlBorderText>(m_pressure.get(), n);
}
CMCCtrlBorderText* CManualControlViewK614::FindLowPressureReadout() const {
  return Placed<CMCCtrlBorderText>(m_lowPressure.get(), 1);
}
CMCCtrlBorderText* CManualControlViewK614::FindTemperatureReadout() const {
  return Placed<CMCCtrlBorderText>(m_temperature.get(), 1);
}
CMCCtrlServoValveK61* CManualControlViewK614::FindServo() const {
  return Placed<CMCCtrlServoValveK61>(m_servo.get(), 1);
}
CMCCtrlElevatorK61* CManualControlViewK614::FindElevator() const {
  return Placed<CMCCtrlElevatorK61>(m_elevator.get(), 1);
}

// The redraw is queued, not painted here; during a status update OnUpdateEnd flushes it. A number
// without a placed label is ignored.
void CManualControlViewK614::SetLabel(int n, const CStr& text) {
  if (CMCCtrlText* label = FindLabel(n)) {
    label->SetText(text);
    QueueRedraw(label);
  }
}

// Accepts null, so callers can pass a Find result straight in. Unchanged text queues no redraw.
void CManualControlViewK614::SetReadout(CMCCtrlBorderText* readout, const CStr& text) {
  if (readout != nullptr && readout->SetTextIfChanged(text)) QueueRedraw(readout);
}

void CManualControlViewK614::OnValve(int valve, int open) {
  if (CMCCtrlK614Valve* v = FindValve(valve)) {
    v->SetFrame(open ? 1 : 0);
    QueueRedraw(v);
  }
}

// Shows the first of the two values, which must be in degrees Celsius; the typed number supplies
// the text and the unit label.
void CManualControlViewK614::OnManifoldTemperature(double first, double) {
  const DManifoldTemperatureDegC t(first);
  SetReadout(FindTemperatureReadout(), t.FormatValue() + CStr(u" ") + t.GetUnitLabel());
}

// Indexes 0 to 4 go to the T readouts through the table, 5 goes to X1, and others are dropped.
// Index 0 lands in T4 and index 4 in T5, while 1 to 3 keep their number.
void CManualControlViewK614::OnPressure(int index, double value, double) {
  static constexpr int kReadoutOfReading[] = {4, 1, 2, 3, 5};
  if (index >= 0 && index < 5) {
    const DManifoldPress p(value);
    SetReadout(FindPressureReadout(kReadoutOfReading[index]), TwoLines(p.FormatValue(), p.GetUnitLabel()));
  } else if (index == 5) {
    const DPress10Torr p(value);
    // The reading is shown below 9.0: 8.9 gives value and unit, but 9.0, 12 or a NaN clears the
    // text. The standard layout has no X1, and SetReadout then ignores the null.
    SetReadout(FindLowPressureReadout(), value < 9.0 ? TwoLines(p.FormatValue(), p.GetUnitLabel()) : CStr());
  }
}

// The record holds a 32-bit float target at byte 0, the 16-bit mode at byte 4 and the 16-bit on
// flag at byte 6, so 8 bytes must be readable.
void CManualControlViewK614::OnServo(const uint8_t* record) {
  CMCCtrlServoValveK61* servo = FindServo();
  if (servo == nullptr || record == nullptr) return;
  servo->SetTargetValue(NAnalyzer::GetF32(record));
  const uint16_t mode = NAnalyzer::Get16(record + 4);
  const uint16_t on = NAnalyzer::Get16(record + 6);
  // The on flag outranks the mode: mode 1 with on 0 gives frame 0, and the control keeps the mode
  // it was last given.
  if (on == 0) {
    servo->SetFrame(0);
  } else if (mode != 0) {
    servo->SetMode(1);
    servo->SetFrame(2);
  } else {
    servo->SetMode(0);
    servo->SetFrame(1);
  }
  QueueRedraw(servo);
}

void CManualControlViewK614::OnElevator(const uint8_t* record) {
  CMCCtrlElevatorK61* elevator = FindElevator();
  if (elevator == nullptr || record == nullptr) return;
  const bool raised = record[0] != 0, lowered = record[1] != 0, raising = record[2] != 0, lowering = record[3] != 0;
  // Movement outranks position, and raising outranks lowering: the bytes 1, 0, 0, 1 give
  // kLowering, 1, 0, 0, 0 give kRaised, and four zeros give kBetween.
  elevator->SetFrame(raising    ? CMCCtrlElevator::kRaising
                     : lowering ? CMCCtrlElevator::kLowering
                     : raised   ? CMCCtrlElevator::kRaised
                     : lowered  ? CMCCtrlElevator::kLowered
                                : CMCCtrlElevator::kBetween);
  QueueRedraw(elevator);
}

// Runs outside a status update, so it flushes the redraws itself instead of waiting for
// OnUpdateEnd.
void CManualControlViewK614::ShowServiceValves(bool on) {
  const win::Hwnd h = GetViewWindow();
  for (int n = 15; n <= 17; ++n) {
    CMCCtrlK614Valve* v = FindValve(n);
    if (v == nullptr) continue;
    // A hidden valve must not keep the focus. It is hidden first, so it is already invisible when
    // FocusFirstControl picks another control.
    if (!on && GetControl(GetFocusIndex()) == v) {
      v->SetVisible(false);
      FocusFirstControl();
    }
    v->SetVisible(on);
    if (!on && h != win::kNoWindow) {
      const win::Rect r = v->GetRect();
      // The area grows by the valve's own size on every side, so its surroundings are repainted
      // too. A valve 32 wide and 24 high at left 100, top 200 invalidates 68 to 164 across and 176
      // to 248 down, with the background erased.
      const win::Rect around{r.left - r.Width(), r.top - r.Height(), r.right + r.Width(), r.bottom + r.Height()};
      Sys().InvalidateRect(h, &around, true);
    }
    QueueRedraw(v);
  }
  FlushRedraws();
}

void CManualControlViewK614::OnOptionKeyChanged(int flag, uint16_t value) {
  if (flag == COptionKeyNotify::kServiceMode) ShowServiceValves(value != 0);
}

// Repeats the steps at the end of the constructor, so a change to one belongs in the other as
// well.
void CManualControlViewK614::OnManualControlChanged(bool on) {
  SetActive(on);
  SetCommandsAllowed(on);
  FocusControl(on ? 0 : -1);
  RedrawAll();
}
