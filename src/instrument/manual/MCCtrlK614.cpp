/*
 * Turns the operator's actions on valves, the elevator and servo valves into calls on a shared
 * CManualSrc. The commands here leave the frame alone, so the redraw that follows in the base
 * classes still shows the old state. Some valve commands pass the valve along as a listener; a
 * question that comes back is put to the user, and a yes sends the command again. The source is
 * not owned and may be null, in which case commands do nothing.
 */
#include "instrument/manual/MCCtrlK614.h"

#include "foundation/messages/UserMessage.h"
#include "foundation/text/Format.h"
#include "instrument/manual/ManualControlView.h"
#include "instrument/model/ManualSrc.h"

namespace win = platform::win;

// ---- CMCCtrlK614Valve ----

CMCCtrlK614Valve::CMCCtrlK614Valve(CManualSrc* source, bool vertical, bool menuVariant, char layoutChar)
    : CMCCtrlValve(vertical, menuVariant, layoutChar), m_source(source) {}

CMCCtrlK614Valve::~CMCCtrlK614Valve() {
  // The device may still hold this valve as a listener, so it has to be removed before the object
  // goes. The source is dereferenced here and must therefore outlive the valve.
  if (m_source != nullptr && m_source->GetDevice() != nullptr) m_source->GetDevice()->RemoveListener(this);
}

std::unique_ptr<CMCCtrlBitmap> CMCCtrlK614Valve::MakeClone() const {
  return std::make_unique<CMCCtrlK614Valve>(m_source, IsVertical(), HasMenuVariant(), GetLayoutChar());
}

CDeviceK614Notify* CMCCtrlK614Valve::AnswerListener() {
  // The valve's bit is tested against the set of questioned valves; for a valve outside the set
  // the command goes out with no listener.
  return (CManualSrc::ValveMask(GetNumericId()) & CManualSrc::kQuestionedValves) != 0 ? this : nullptr;
}

void CMCCtrlK614Valve::Open() {
  if (m_source) m_source->OpenValve(GetNumericId(), AnswerListener());
}

void CMCCtrlK614Valve::Close() {
  if (m_source) m_source->CloseValve(GetNumericId());
}

void CMCCtrlK614Valve::AltCommand() {
  if (m_source) m_source->SendValveRequest2(GetNumericId(), AnswerListener());
}

CStr CMCCtrlK614Valve::QuestionText(int code, int value1, int value2) {
  switch (code) {
    case 1: return FormatId(kTextQuestion1, value1, value2);
    case 2: return FormatId(kTextQuestion2, value1, value2);
    // This text takes no values, so it is loaded without formatting.
    case 3: return CStr().LoadString(kTextQuestion3);
    default: return CStr();
  }
}

void CMCCtrlK614Valve::OnQuestionedCommand(bool third, int code, int value1, int value2) {
  const CStr text = QuestionText(code, value1, value2);
  // An unknown code has an empty text, and the command is then dropped without asking.
  if (text.IsEmpty() || m_source == nullptr) return;
  if (AskYesNo(text, nullptr, 0) != SMessageReply::kYesOrOk) return;
  // The repeated command names no listener, unlike the first one from Open or AltCommand, so the
  // valve does not ask to be questioned again.
  if (third)
    m_source->SendValveRequest2(GetNumericId());
  else
    m_source->OpenValve(GetNumericId());
}

void CMCCtrlK614Valve::OnValveQuestion(int16_t code, uint16_t value1, uint32_t value2) {
  OnQuestionedCommand(false, code, value1, static_cast<int>(value2));
}

void CMCCtrlK614Valve::OnValveQuestion2(int16_t code, uint16_t value1, uint32_t value2) {
  OnQuestionedCommand(true, code, value1, static_cast<int>(value2));
}

// ---- CMCCtrlElevatorK61 ----

CMCCtrlElevatorK61::CMCCtrlElevatorK61(CManualSrc* source, char layoutChar)
    : CMCCtrlElevator(layoutChar), m_source(source) {
  // The picture is drawn by hand, so the size is fixed here instead of being taken from a strip.
  SetSize(kWidth, kHeight);
}

std::unique_ptr<CMCCtrlBitmap> CMCCtrlElevatorK61::MakeClone() const {
  return std::make_unique<CMCCtrlElevatorK61>(m_source, GetLayoutChar());
}

void CMCCtrlElevatorK61::Activate(CManualControlViewBase*) {
  // Activation only stops a moving elevator; at rest it does nothing, whereas the base class would
  // start a move.
  if (GetFrame() == kRaising || GetFrame() == kLowering) Stop();
}

void CMCCtrlElevatorK61::Raise() {
  if (m_source) m_source->MoveElevator(1);
}
void CMCCtrlElevatorK61::Lower() {
  if (m_source) m_source->MoveElevator(2);
}
void CMCCtrlElevatorK61::Stop() {
  if (m_source) m_source->MoveElevator(0);
}

void CMCCtrlElevatorK61::Draw(win::DeviceContext& dc) {
  constexpr win::ColorRef kBlack = 0x000000, kBack = NMCColors::kWhite, kGrey = 0x808080;
  const int x = m_x, y = m_y;
  const int saved = dc.SaveDC();
  // Which bar and rail span stand for the position: raised the top, lowered the bottom, else the middle.
  const int f = GetFrame();
  const int level = f == kRaised ? 0 : f == kLowered ? 2 : 1;
  for (int bar = 0; bar < 3; ++bar) {
    // The bars end at y + 52, y + 76 and y + 100, the same heights at which the black rail span
    // ends for levels 0, 1 and 2.
    const int bottom = y + 52 + 24 * bar;
    dc.FillRect(win::Rect{x + 4, bottom - 6, x + 408, bottom}, bar == level ? kBlack : kBack);
  }
  for (const int railX : {x - 2, x + 408}) {
    dc.FillRect(win::Rect{railX, y + 4, railX + 6, y + 100}, kBack);
    dc.FillRect(win::Rect{railX, y + 4 + 24 * level, railX + 6, y + 52 + 24 * level}, kBlack);
  }
  dc.SelectPen(win::NullPen());
  const win::Point up[] = {{x + 202, y + 64}, {x + 210, y + 64}, {x + 206, y + 60}};
  const win::Point down[] = {{x + 202, y + 60}, {x + 210, y + 60}, {x + 206, y + 64}};
  // The triangle of the direction of travel black, over the other one in the background colour.
  const bool raising = f == kRaising, lowering = f == kLowering;
  dc.SelectBrush(win::SolidBrush(kBack));
  // The two triangles overlap, so the one for the direction of travel has to come last. At rest
  // both are painted in the background colour, which wipes the arrow of an earlier move.
  dc.Polygon(raising ? down : up);
  dc.SelectBrush(win::SolidBrush(raising || lowering ? kBlack : kBack));
  dc.Polygon(raising ? up : down);
  const win::ColorRef outline = IsSelected() ? kGrey : kBack;
  // The frames are drawn in the background colour when not selected, to remove the grey left by an
  // earlier selection.
  dc.FrameRect(win::Rect{x - 4, y, x + 416, y + 102}, outline);
  dc.FrameRect(win::Rect{x + 200, y + 56, x + 212, y + 68}, outline);
  dc.RestoreDC(saved);
}

// ---- CMCCtrlServoValveK61 ----

CMCCtrlServoValveK61::CMCCtrlServoValveK61(CManualSrc* source, const SKind& kind, char layoutChar)
    : CMCCtrlStdServoValve(kind, layoutChar), m_source(source) {}

std::unique_ptr<CMCCtrlBitmap> CMCCtrlServoValveK61::MakeClone() const {
  return std::make_unique<CMCCtrlServoValveK61>(m_source, GetKind(), GetLayoutChar());
}

void CMCCtrlServoValveK61::SetTarget(int mode, double target) {
  // The source takes the target before the mode, and every non-zero mode is sent as 1.
  if (m_source) m_source->SetServo(true, target, mode != 0 ? 1 : 0);
}
void CMCCtrlServoValveK61::SwitchOff() {
  if (m_source) m_source->SwitchServo(false);
}
void CMCCtrlServoValveK61::SetZeroTarget() {
  if (m_source) m_source->SetServo(true, 0, 1);
}
