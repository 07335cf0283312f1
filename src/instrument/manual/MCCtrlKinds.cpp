/*
 * Gives the texts, valves, elevators and servo valves of a schematic their menus, keys, colours
 * and drawing. Activation and menu commands end in overridable operations such as Open, Raise or
 * SetTarget, after which the control is redrawn at once through the view. The current frame is the
 * state: it decides the colour, which menu items are grey and what an activation does. Valve
 * labels and servo targets are drawn after the picture, because their places depend on the size
 * that the picture's drawing may first have to set.
 */
#include "instrument/manual/MCCtrlKinds.h"

#include <algorithm>
#include <string>

#include "foundation/numbers/TypedNumberDefs.h"
#include "instrument/manual/ManualControlView.h"
#include "platform/win/WindowSystem.h"
#include "ui/dialogs/DialogFont.h"
#include "ui/dialogs/MessageFormDlg.h"
#include "ui/fields/NumericEditField.h"
#include "ui/fields/RadioField.h"

namespace win = platform::win;
using win::ColorRef;

namespace {

void Gray(win::Hmenu menu, unsigned id, bool gray) {
  win::EnableMenuItem(menu, id, gray ? win::MF_GRAYED : win::MF_ENABLED);
}

// A base command changed the picture: draw it now.
void Redraw(CManualControlViewBase* view, CMCControl* control) {
  // Without a view the command has still been carried out; there is just nothing to draw on.
  if (view == nullptr) return;
  view->QueueRedraw(control);
  view->FlushRedraws();
}

constexpr ColorRef kBackground = NMCColors::kWhite;

}  // namespace

// ---- CMCCtrlTextBase ----

CMCCtrlTextBase::CMCCtrlTextBase(uint16_t stateFrames, win::Size size, char layoutChar)
    : CMCCtrlBitmap(SStrip{0, stateFrames, false, 0, false}, layoutChar) {
  // Bitmap id 0 means that no bitmap is held and that the strip never sets the size. The id flag
  // lets placed clones take a number and join the ring.
  SetIdFlag(true);
  SetSize(size.cx, size.cy);
}

bool CMCCtrlTextBase::SetTextIfChanged(const CStr& text) {
  // The result tells the caller whether a repaint is needed; nothing is drawn from here.
  if (text == m_text) return false;
  m_text = text;
  return true;
}

// ---- CMCCtrlText ----

CMCCtrlText::CMCCtrlText(win::Size size, unsigned format, char layoutChar)
    : CMCCtrlTextBase(0, size, layoutChar), m_format(static_cast<uint16_t>(format)) {}

std::unique_ptr<CMCCtrlBitmap> CMCCtrlText::MakeClone() const {
  return std::make_unique<CMCCtrlText>(GetSize(), m_format, GetLayoutChar());
}

void CMCCtrlText::Draw(win::DeviceContext& dc) {
  const int saved = dc.SaveDC();
  dc.SelectFont(GetDialogFont());
  // A text made without a size takes the extent of whatever it shows at its first drawing and
  // keeps it, so a longer text later does not widen the box.
  if (m_width == 0 && m_height == 0) {
    const win::Size extent = dc.GetTextExtent(GetText().Text());
    SetSize(extent.cx, extent.cy);
  }
  win::Rect r{m_x, m_y, m_x + m_width + 1, m_y + m_height};
  // The text is drawn transparently, so the old one has to be filled over first.
  dc.FillRect(r, kBackground);
  dc.SetBkMode(win::TRANSPARENT);
  dc.SetTextColor(0x000000);
  dc.DrawText(GetText().Text(), r, m_format | win::DT_SINGLELINE);
  dc.RestoreDC(saved);
}

void CMCCtrlText::DrawHidden(win::DeviceContext& dc) { dc.FillRect(GetRect(), kBackground); }

// ---- CMCCtrlBorderText ----

CMCCtrlBorderText::CMCCtrlBorderText(const SFrame& frame, char layoutChar)
    : CMCCtrlTextBase(1, frame.size, layoutChar), m_frame(frame) {}

std::unique_ptr<CMCCtrlBitmap> CMCCtrlBorderText::MakeClone() const {
  return std::make_unique<CMCCtrlBorderText>(m_frame, GetLayoutChar());
}

void CMCCtrlBorderText::Draw(win::DeviceContext& dc) {
  const int saved = dc.SaveDC();
  dc.SelectFont(GetDialogFont());
  dc.SelectPen(win::MakePen(win::PS_SOLID, 1, 0x000000));
  dc.SetBkMode(win::TRANSPARENT);
  dc.SetTextColor(0x000000);
  win::Rect outline{m_x + m_frame.insetX, m_y + m_frame.insetY, m_x + m_width - m_frame.insetX - 1, m_y + m_height - 1};
  // Each pass draws a one pixel frame and shrinks the rectangle by one on every side. At x = 0
  // with a width of 60, insetX 2 and a border of 2, the outline runs from 2 to 57 and the text
  // area from 4 to 55.
  for (int line = 0; line < m_frame.borderWidth; ++line) {
    dc.FrameRect(outline, 0x000000);
    outline = win::Rect{outline.left + 1, outline.top + 1, outline.right - 1, outline.bottom - 1};
  }
  win::Rect inside = outline;
  dc.FillRect(inside, kBackground);
  dc.DrawText(GetText().Text(), inside, m_frame.format1 | m_frame.format2 | win::DT_VCENTER);
  dc.RestoreDC(saved);
}

void CMCCtrlBorderText::DrawHidden(win::DeviceContext& dc) {
  dc.FillRect(win::Rect{m_x + m_frame.insetX, m_y + m_frame.insetY, m_x + m_width - m_frame.insetX,
                        m_y + m_height - m_frame.insetY},
              kBackground);
}

// ---- CMCCtrlValve ----

CMCCtrlValve::CMCCtrlValve(bool vertical, bool menuVariant, char layoutChar)
    : CMCCtrlBitmap(SStrip{vertical ? kVerticalBitmap : kHorizontalBitmap, 2, true, 0, true}, layoutChar),
      m_vertical(vertical ? 1 : 0),
      m_menuVariant(menuVariant ? 1 : 0) {
  // The strip has two state frames, 0 closed and 1 open, then the base frame, and a second row for
  // the selected look.
  SetEnabled(true);
  SetMenuId(menuVariant ? 3531 : 3530);
  SetCursorId(kCursor);
  SetIdFlag(true);
}

std::unique_ptr<CMCCtrlBitmap> CMCCtrlValve::MakeClone() const {
  return std::make_unique<CMCCtrlValve>(IsVertical(), HasMenuVariant(), GetLayoutChar());
}

ColorRef CMCCtrlValve::GetColor() const {
  // Open takes precedence over the highlight, so an open valve looks the same whether or not it is
  // highlighted.
  if (GetFrame() == 1) return NMCColors::kActive;
  return IsHighlighted() ? NMCColors::kHighlighted : NMCColors::kWhite;
}

void CMCCtrlValve::UpdateMenu(win::Hmenu menu) {
  // The command that would lead to the present state is greyed; any frame other than 1 counts as
  // closed.
  Gray(menu, NMCCommands::kValveClose, GetFrame() != 1);
  Gray(menu, NMCCommands::kValveOpen, GetFrame() == 1);
}

void CMCCtrlValve::OnKey(unsigned key, unsigned mods) {
  // Shift is not tested, so both letter cases work, while Alt or Ctrl leaves the key unused.
  if ((key == 'P' || key == 'p') && (mods & (win::kAlt | win::kCtrl)) == 0) AltCommand();
}

void CMCCtrlValve::Activate(CManualControlViewBase* view) {
  if (GetFrame() == 1)
    Close();
  else
    Open();
  // Where a derived class only sends a request in Open or Close, this draws the unchanged frame.
  Redraw(view, this);
}

void CMCCtrlValve::OnCommand(unsigned id, CManualControlViewBase* view) {
  switch (id) {
    case NMCCommands::kValveOpen: Open(); break;
    case NMCCommands::kValveClose: Close(); break;
    case NMCCommands::kValveAlt: AltCommand(); break;
    // An unknown command returns before the redraw.
    default: return;
  }
  Redraw(view, this);
}

void CMCCtrlValve::Open() { SetFrame(1); }
void CMCCtrlValve::Close() { SetFrame(0); }

win::Point CMCCtrlValve::GetLabelOffset() const {
  // A vertical valve has its label at the top, near the right edge. A horizontal one 30 pixels
  // wide has it 20 to the right and 12 above, outside the rectangle that HitTest covers.
  if (IsVertical()) return {m_width - 3, 0};
  return {m_width * 2 / 3, -12};
}

void CMCCtrlValve::Draw(win::DeviceContext& dc) {
  CMCCtrlBitmap::Draw(dc);
  const int saved = dc.SaveDC();
  dc.SelectFont(GetDialogFont());
  dc.SetBkMode(win::TRANSPARENT);
  dc.SetTextColor(0x000000);
  // Without a label of its own the valve shows its number, which is -1 for one that was never
  // numbered.
  const CStr label = m_label.IsEmpty() ? CStr::FromUtf8(std::to_string(GetNumericId())) : m_label;
  const win::Point offset = GetLabelOffset();
  dc.TextOut({m_x + offset.x, m_y + offset.y}, label.Text());
  dc.RestoreDC(saved);
}

// ---- CMCCtrlElevator ----

CMCCtrlElevator::CMCCtrlElevator(char layoutChar, uint16_t bitmap, uint16_t menu, uint16_t cursor)
    : CMCCtrlBitmap(SStrip{bitmap, 5, true, 0, true}, layoutChar) {
  SetEnabled(true);
  SetMenuId(menu);
  SetCursorId(cursor);
  SetIdFlag(true);
}

std::unique_ptr<CMCCtrlBitmap> CMCCtrlElevator::MakeClone() const {
  // Bitmap, menu and cursor are passed on, so clones of an elevator built with other resources
  // keep them.
  return std::make_unique<CMCCtrlElevator>(GetLayoutChar(), GetBitmapId(), GetMenuId(), GetCursorId());
}

ColorRef CMCCtrlElevator::GetColor() const {
  if (GetFrame() == kRaising || GetFrame() == kLowering) return NMCColors::kActive;
  return IsHighlighted() ? NMCColors::kHighlighted : NMCColors::kWhite;
}

void CMCCtrlElevator::UpdateMenu(win::Hmenu menu) {
  const int f = GetFrame();
  // Only the direction already reached or under way is greyed. A raising elevator can still be
  // told to lower, and one resting in between can go either way.
  Gray(menu, NMCCommands::kElevatorRaise, f == kRaised || f == kRaising);
  Gray(menu, NMCCommands::kElevatorLower, f == kLowered || f == kLowering);
}

void CMCCtrlElevator::OnKey(unsigned key, unsigned mods) {
  // Ctrl is required and Alt excluded, so a plain arrow key does not move the elevator.
  if ((mods & win::kCtrl) == 0 || (mods & win::kAlt) != 0) return;
  if (key == win::VK_UP)
    Raise();
  else if (key == win::VK_DOWN)
    Lower();
}

void CMCCtrlElevator::Activate(CManualControlViewBase* view) {
  switch (GetFrame()) {
    case kLowered: Raise(); break;
    case kRaised: Lower(); break;
    case kRaising:
    case kLowering: Stop(); break;
    // In any other frame there is no obvious direction, so nothing is sent or redrawn; the menu
    // and keys still work there.
    default: return;
  }
  Redraw(view, this);
}

void CMCCtrlElevator::OnCommand(unsigned id, CManualControlViewBase* view) {
  switch (id) {
    case NMCCommands::kElevatorRaise: Raise(); break;
    case NMCCommands::kElevatorLower: Lower(); break;
    case NMCCommands::kElevatorStop: Stop(); break;
    case NMCCommands::kElevatorNone: NoEffect(); break;
    default: return;
  }
  Redraw(view, this);
}

// ---- CMCCtrlStdServoValve ----

uint16_t CMCCtrlStdServoValve::BitmapOfPicture(int32_t pictureType) {
  // Types 0 to 3 map to 1068 to 1071; type 1 and unknown types share the default, so a type of 7
  // also gives 1069.
  switch (pictureType) {
    case 0: return 1068;
    case 2: return 1070;
    case 3: return 1071;
    default: return 1069;
  }
}

CMCCtrlStdServoValve::CMCCtrlStdServoValve(const SKind& kind, char layoutChar)
    : CMCCtrlBitmap(SStrip{BitmapOfPicture(kind.pictureType), 3, true, 0, true}, layoutChar), m_kind(kind) {
  SetEnabled(true);
  SetMenuId(kMenu);
  SetCursorId(kCursor);
  SetIdFlag(true);
}

std::unique_ptr<CMCCtrlBitmap> CMCCtrlStdServoValve::MakeClone() const {
  return std::make_unique<CMCCtrlStdServoValve>(m_kind, GetLayoutChar());
}

ColorRef CMCCtrlStdServoValve::GetColor() const {
  // Frame 0 is off; both other state frames count as on.
  if (GetFrame() != 0) return NMCColors::kActive;
  return IsHighlighted() ? NMCColors::kHighlighted : NMCColors::kWhite;
}

void CMCCtrlStdServoValve::UpdateMenu(win::Hmenu menu) { Gray(menu, NMCCommands::kServoSwitchOff, GetFrame() == 0); }

void CMCCtrlStdServoValve::Activate(CManualControlViewBase* view) {
  // Going through OnCommand gives activation the same redraw as the menu: a valve that is off
  // opens the target dialog, one that is on is switched off.
  OnCommand(GetFrame() == 0 ? NMCCommands::kServoEditTarget : NMCCommands::kServoSwitchOff, view);
}

void CMCCtrlStdServoValve::OnCommand(unsigned id, CManualControlViewBase* view) {
  switch (id) {
    // The dialog's result is not used, so a cancelled edit is followed by a redraw too.
    case NMCCommands::kServoEditTarget: EditTarget(view != nullptr ? view->GetViewWindow() : win::kNoWindow); break;
    case NMCCommands::kServoSwitchOff: SwitchOff(); break;
    case NMCCommands::kServoZeroTarget: SetZeroTarget(); break;
    default: return;
  }
  Redraw(view, this);
}

bool CMCCtrlStdServoValve::EditTarget(win::Hwnd parent) {
  const bool withMode = !m_kind.targetWithoutMode;
  // Both numbers and the mode are declared outside the branches and before the dialog, because its
  // fields work on them until RunModal returns. Only one of the numbers is used, depending on the
  // kind.
  DMCServoTarget target;
  DMCServoTarget0 target0;
  short mode = m_mode;
  CMessageFormDlg dialog(parent, withMode ? kTargetWithModeDialog : kTargetDialog);
  if (withMode) {
    target = DMCServoTarget(target.GetDefinition().ClampAsDisplayed(m_target));
    dialog.AddRadioField(&mode, kModeFirstId, kModeLastId);
    dialog.AddNumericEditField(target, kTargetId, kTargetFurtherId);
  } else {
    target0 = DMCServoTarget0(target0.GetDefinition().ClampAsDisplayed(m_target));
    dialog.AddNumericEditField(target0, kTargetId, kTargetFurtherId);
  }
  // Cancelling leaves the target and the mode as they were.
  if (!dialog.RunModal()) return false;
  const double value = withMode ? target.GetValue() : target0.GetValue();
  // SetTarget runs before the new mode is stored, so an override has to use its argument and not
  // m_mode. A kind without a mode choice passes the stored mode on.
  SetTarget(withMode ? mode : m_mode, value);
  if (withMode) m_mode = static_cast<uint8_t>(mode);
  return true;
}

win::Rect CMCCtrlStdServoValve::PlaceTargetText(win::Size extent, unsigned& format) const {
  constexpr int kGap = 2;
  format = win::DT_RIGHT | win::DT_VCENTER;
  // Centres the text for the two side positions: a control at y = 50 with a height of 20 and a
  // text 12 high give 54.
  const int midY = m_y + (m_height - extent.cy) / 2;
  switch (m_kind.labelPosition) {
    case 0: {
      // A text wider than the control sticks out evenly: x = 100, width 30 and a text of 40 give
      // 95 to 135.
      const int left = m_x + (m_width - extent.cx) / 2;
      return {left, m_y - kGap - extent.cy, left + extent.cx, m_y - kGap};
    }
    case 1: {
      const int left = m_x + (m_width - extent.cx) / 2;
      return {left, m_y + m_height + kGap, left + extent.cx, m_y + m_height + kGap + extent.cy};
    }
    case 2: return {m_x - kGap - extent.cx, midY, m_x - kGap, midY + extent.cy};
    default:
      // To the right of the control the text starts at the gap, so right alignment is dropped.
      format = win::DT_VCENTER;
      return {m_x + m_width + kGap, midY, m_x + m_width + kGap + extent.cx, midY + extent.cy};
  }
}

void CMCCtrlStdServoValve::Draw(win::DeviceContext& dc) {
  CMCCtrlBitmap::Draw(dc);
  const int saved = dc.SaveDC();
  // The target text lies outside the control's rectangle, where the picture does not cover it, so
  // the rectangle of the last text is remembered and cleared here. This also removes the text once
  // the valve is off or its value has become shorter.
  if (!m_lastText.IsEmpty()) dc.FillRect(m_lastText, kBackground);
  m_lastText = win::Rect{};
  if (GetFrame() != 0) {
    dc.SelectFont(GetDialogFont());
    dc.SetBkMode(win::TRANSPARENT);
    dc.SetTextColor(0x000000);
    const NMCCtrlStdServoValve::DDispServoTarget shown(m_target);
    const CStr text = shown.FormatValue() + CStr(u" ") + shown.GetUnitLabel();
    unsigned format = 0;
    win::Rect r = PlaceTargetText(dc.GetTextExtent(text.Text()), format);
    dc.DrawText(text.Text(), r, format | win::DT_SINGLELINE);
    m_lastText = r;
  }
  dc.RestoreDC(saved);
}
