/*
 * Connects the symbols of the manual control view to a degas unit: valves, a servo valve and
 * heaters pass their commands to a shared CManualKTRSrc. Symbols are numbered from 1 and the
 * source's valves and heaters from 0, hence the subtraction in those calls. Without a source the
 * commands do nothing. A heater command does not change the symbol; its frame and numbers change
 * only through SetState, and Draw shows them in three boxes.
 */
#include "degas/views/MCCtrlQ41.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "degas/link/ManualKTRSrc.h"
#include "foundation/numbers/TypedNumberDefs.h"
#include "foundation/text/Format.h"
#include "instrument/manual/ManualControlView.h"
#include "platform/win/WindowSystem.h"
#include "ui/dialogs/DialogFont.h"
#include "ui/dialogs/MessageFormDlg.h"

namespace win = platform::win;

namespace {

void Gray(win::Hmenu menu, unsigned id, bool gray) {
  win::EnableMenuItem(menu, id, gray ? win::MF_GRAYED : win::MF_ENABLED);
}

// Clamped before the conversion because a value outside int16_t would not survive it: 40000
// becomes 32767. Halves round away from zero, so 20.5 gives 21.
int16_t Nearest(double value) { return static_cast<int16_t>(std::lround(std::clamp(value, -32768.0, 32767.0))); }

}  // namespace

// ---- CMCCtrlValveQ41 ----

CMCCtrlValveQ41::CMCCtrlValveQ41(CManualKTRSrc* source, char layoutChar)
    : CMCCtrlValve(true, true, layoutChar), m_source(source) {}

std::unique_ptr<CMCCtrlBitmap> CMCCtrlValveQ41::MakeClone() const {
  return std::make_unique<CMCCtrlValveQ41>(m_source, GetLayoutChar());
}

void CMCCtrlValveQ41::Open() {
  if (m_source) m_source->OpenValve(GetNumericId() - 1);
}
void CMCCtrlValveQ41::Close() {
  if (m_source) m_source->CloseValve(GetNumericId() - 1);
}
void CMCCtrlValveQ41::AltCommand() {
  if (m_source) m_source->AlternateValve(GetNumericId() - 1);
}

// ---- CMCCtrlServoValveQ41 ----

CMCCtrlServoValveQ41::CMCCtrlServoValveQ41(CManualKTRSrc* source, char layoutChar)
    : CMCCtrlStdServoValve(SKind{3, 1, true}, layoutChar), m_source(source) {
  SetStrip(kUprightBitmap, 1);
}

std::unique_ptr<CMCCtrlBitmap> CMCCtrlServoValveQ41::MakeClone() const {
  return std::make_unique<CMCCtrlServoValveQ41>(m_source, GetLayoutChar());
}

void CMCCtrlServoValveQ41::SetTarget(int, double target) {
  if (m_source) m_source->SetServo(1, target);
}
// Switching off passes 0 as the first argument, where setting a target passes 1, and still hands
// over the current target.
void CMCCtrlServoValveQ41::SwitchOff() {
  if (m_source) m_source->SetServo(0, GetTarget());
}
// The target sent is -10.0, not 0, and the first argument stays 1 as for an ordinary target.
void CMCCtrlServoValveQ41::SetZeroTarget() {
  if (m_source) m_source->SetServo(1, -10.0);
}

// ---- CMCCtrlKTRHeater ----

CMCCtrlKTRHeater::CMCCtrlKTRHeater(CManualKTRSrc* source, char layoutChar)
    : CMCCtrlBitmap(SStrip{kBitmap, 2, true, 0, false}, layoutChar), m_source(source) {
  SetEnabled(true);
  SetMenuId(kMenu);
  SetCursorId(kCursor);
  SetIdFlag(true);
}

// Only the source and the layout character are handed on here; the setpoint, rate and temperature
// are not, so a clone has none of them until its own SetState.
std::unique_ptr<CMCCtrlBitmap> CMCCtrlKTRHeater::MakeClone() const {
  return std::make_unique<CMCCtrlKTRHeater>(m_source, GetLayoutChar());
}

win::ColorRef CMCCtrlKTRHeater::GetColor() const {
  if (IsOn()) return NMCColors::kActive;
  return IsHighlighted() ? NMCColors::kHighlighted : NMCColors::kWhite;
}

// Setpoint and temperature are kept as whole numbers. The second value keeps its fraction: it is
// the rate that EditSetpoint offers and the third box shows.
void CMCCtrlKTRHeater::SetState(bool on, double setpoint, double second, double temperature) {
  SetFrame(on ? 1 : 0);
  m_setpoint = Nearest(setpoint);
  m_second = second;
  m_temperature = Nearest(temperature);
}

void CMCCtrlKTRHeater::UpdateMenu(win::Hmenu menu) { Gray(menu, NMCCommands::kHeaterOff, !IsOn()); }

// Switches a heater that is on off at once; one that is off gets the setpoint dialog first.
void CMCCtrlKTRHeater::Activate(CManualControlViewBase* view) {
  OnCommand(IsOn() ? NMCCommands::kHeaterOff : NMCCommands::kHeaterSet, view);
}

void CMCCtrlKTRHeater::OnCommand(unsigned id, CManualControlViewBase* view) {
  if (id == NMCCommands::kHeaterSet)
    EditSetpoint(view != nullptr ? view->GetViewWindow() : win::kNoWindow);
  else if (id == NMCCommands::kHeaterOff && m_source)
    m_source->SetHeater(GetNumericId() - 1, false, m_setpoint, m_second);
}

bool CMCCtrlKTRHeater::EditSetpoint(win::Hwnd parent) {
  // The dialog has to open with a value in its range: a setpoint of 0 starts as 20, one of 500 as
  // 450.
  DQVTempTarget setpoint(std::clamp(static_cast<double>(m_setpoint), 20.0, 450.0));
  double rate = std::clamp(m_second, 0.1, 10.0);
  // A rate at the bottom of the range counts as not set and is offered as 10. A rate of 0 is
  // clamped to 0.1 and becomes 10, while 0.2 stays.
  if (rate < 0.15) rate = 10.0;
  DHeaterRate rateNumber(rate);
  CMessageFormDlg dialog(parent, kTemplate);
  const CStr title = FormatId(kTextTitle, GetNumericId());
  // The title waits for this callback because the dialog has no window before it runs. Capturing
  // by reference works since RunModal returns before the locals go.
  dialog.SetOnInitialised([&] { win::System().SetWindowText(dialog.GetEditorWindow(), title.Text()); });
  dialog.AddNumericEditField(setpoint, kSetpointId, 0, kSetpointUnitId);
  dialog.AddNumericEditField(rateNumber, kRateId);
  dialog.AddStaticField(kRateUnitId, FormatId(kTextRateUnit, setpoint.GetUnitLabel()));
  if (!dialog.RunModal()) return false;
  if (m_source) m_source->SetHeater(GetNumericId() - 1, true, std::round(setpoint.GetValue()), rateNumber.GetValue());
  return true;
}

// The temperature is shown whether the heater is on or off, with a text in its place from 900
// upwards. Setpoint and rate stay blank while it is off.
CStr CMCCtrlKTRHeater::BoxText(int box) const {
  switch (box) {
    case 0:
      return m_temperature < 900 ? DKTRHeaterTemp(m_temperature).FormatValue() : CStr::CStrFromId(kTextOutOfRange);
    case 1: return IsOn() ? DKTRHeaterTemp(m_setpoint).FormatValue() : CStr();
    default: {
      if (!IsOn()) return CStr();
      char text[32];
      std::snprintf(text, sizeof text, "%.1f", m_second);
      return CStr::FromUtf8(text);
    }
  }
}

void CMCCtrlKTRHeater::Draw(win::DeviceContext& dc) {
  CMCCtrlBitmap::Draw(dc);
  const int saved = dc.SaveDC();
  dc.SelectFont(GetDialogFont());
  dc.SetBkMode(win::TRANSPARENT);
  dc.SetTextColor(0x000000);
  dc.SelectPen(win::MakePen(win::PS_SOLID, 1, 0x000000));
  // Rectangle fills with this brush, so each box clears its old number before the new one is
  // drawn.
  dc.SelectBrush(win::SolidBrush(dc.GetBkColor()));
  const int top = m_y + m_height - kBoxesAbove;
  const CStr unit = DKTRHeaterTemp().GetUnitLabel();
  for (int box = 0; box < 3; ++box) {
    const int y = top + box * kBoxHeight;
    // Only heater 1 draws the labels, to the left of its boxes. Their text ids must be consecutive
    // and in the order of the boxes.
    if (GetNumericId() == 1) {
      // Right-aligned clear of the box, which starts left of the control.
      win::Rect label{m_x - kLabelWidth, y, m_x - kBoxLeft - 2, y + kBoxHeight};
      // Cleared first: the transparent text is drawn again with every change of the heater.
      dc.FillRect(label, CManualControlViewBase::kBackground);
      dc.DrawText(FormatId(kTextLabelFirst + static_cast<uint32_t>(box), unit).Text(), label,
                  win::DT_RIGHT | win::DT_VCENTER | win::DT_SINGLELINE);
    }
    const win::Rect frame{m_x - kBoxLeft, y, m_x + kBoxRight, y + kBoxHeight};
    dc.Rectangle(frame);
    win::Rect inside{frame.left + 2, frame.top + 1, frame.right - 2, frame.bottom - 1};
    dc.DrawText(BoxText(box).Text(), inside, win::DT_RIGHT | win::DT_VCENTER | win::DT_SINGLELINE);
  }
  dc.RestoreDC(saved);
}
