/*
 * Shows one row per port and keeps it current from the operation source's callbacks. Each callback
 * stores its value in the port's row and invalidates the window, and DrawContent later paints from
 * the rows alone. A status code also decides which of the row's three buttons are enabled and what
 * the third one says. Clicks go the other way, through OnButton to the unit's front end, and leave
 * the row as it is until the source reports a new status. Layout must have run before drawing,
 * since it sets the size and the row tops.
 */
#include "degas/views/KTRStatusView.h"

#include <algorithm>

#include "degas/link/ComKTROp.h"
#include "degas/unit/InstConfigQ41.h"
#include "degas/unit/InstrumentKTR.h"
#include "foundation/text/Format.h"
#include "ui/dialogs/DialogFont.h"
#include "ui/fields/ButtonField.h"

namespace win = platform::win;

namespace {

int LineHeight() {
  const win::TextMetrics& m = GetDialogTextMetrics();
  return m.height + m.externalLeading;
}

int CharWidth() { return GetDialogTextMetrics().aveCharWidth; }

constexpr int kButtonOffsets[3] = {15, 30, 45};  // stop, continue, third: from the right edge, in char widths

}  // namespace

// The values are stop, continue, third and the third button's text. Code 16, for example, enables
// stop and third, and the third button offers to resume. The codes with a resume text, 16 and 19,
// must stay the same pair that OnButton tests, or the button would do something other than it
// says.
SKTRPortButtons SKTRPortButtons::ForCode(int32_t code) {
  switch (code) {
    case 0:
    case 1:
    case 2: return {false, false, false, CKTRStatusView::kTextHold};
    case 12:
    case 13:
    case 14: return {true, true, true, CKTRStatusView::kTextHold};
    case 16: return {true, false, true, CKTRStatusView::kTextResumeWaiting};
    case 18: return {true, false, false, CKTRStatusView::kTextHold};
    case 19: return {false, false, true, CKTRStatusView::kTextResumeHeld};
    default: return {true, true, false, CKTRStatusView::kTextHold};
  }
}

// The order matters: Attach calls OnPortStatus and OnPortText before it returns, so the buttons
// must exist and be laid out by then. Without an instrument or its configuration the colours fall
// back to black on white.
CKTRStatusView::CKTRStatusView(std::shared_ptr<CInstrumentKTR> instrument, CHVViewFrame* frame)
    : CHVDrawView(frame, win::Rect{}, 0xFFFFFF),
      m_instrument(instrument),
      m_text(instrument && instrument->GetConfig() ? instrument->GetConfig()->GetForeColor() : 0),
      m_back(instrument && instrument->GetConfig() ? instrument->GetConfig()->GetBackColor() : 0xFFFFFF) {
  m_ask = [](const CStr& text) { return AskYesNo(text, nullptr, kSeverityNormal); };
  if (const win::Hwnd h = GetEditorWindow(); h != win::kNoWindow)
    win::System().ModifyStyleEx(h, win::WS_EX_CLIENTEDGE, 0);
  const int width = 12 * CharWidth();
  const int height = 2 * LineHeight();
  const uint32_t style = win::WS_CHILD | win::WS_VISIBLE | win::WS_CLIPSIBLINGS | win::WS_TABSTOP;
  for (int port = 0; port < kKTRPortCount; ++port) {
    // The id carries both kind and port: 203 is continue for port index 3, which the user sees as
    // 4. OnButton and GetButton split it again with / 100 and % 100, so a port index must stay
    // below 100.
    const int ids[3] = {kStopBase + port, kContinueBase + port, kThirdBase + port};
    const uint32_t texts[3] = {kTextStop, kTextContinue, kTextHold};
    for (int b = 0; b < 3; ++b) {
      auto field = CHVButtonField::CreateWithTooltip(this, win::Rect{0, 0, width, height}, style, ids[b],
                                                     CStr::CStrFromId(texts[b]), 0);
      const int id = ids[b];
      field->ClickedEvents().AddBinding(this, kEventClicked, 0, 0, [this, id](zEvent*) {
        OnButton(id);
        return 1;
      });
      // AddField takes over the field; the row keeps a plain pointer for enabling, moving and
      // captions.
      m_rows[static_cast<size_t>(port)].buttons[static_cast<size_t>(b)] =
          static_cast<CHVButtonField*>(AddField(std::move(field)));
    }
  }
  Layout();
  if (instrument && instrument->GetOperationSource()) Attach(instrument->GetOperationSource());
  if (const win::Hwnd h = GetEditorWindow(); h != win::kNoWindow) win::System().ShowWindow(h, win::SW_SHOW);
}

// Detaches here although the sink's base destructor would do so too: by then the rows that the
// handlers write to would already be destroyed.
CKTRStatusView::~CKTRStatusView() { Detach(); }

// At 114 characters the values run from 16 to 68, which leaves 52 characters before the gap and
// the buttons. The height is three lines for each of six ports, plus 2 pixels.
int CKTRStatusView::GetMinimumWidth() const { return 114 * CharWidth(); }
int CKTRStatusView::GetPreferredHeight() const { return 18 * LineHeight() + 2; }

CHVButtonField* CKTRStatusView::GetButton(int controlId) const {
  // Ids below 100 give kind -1 and are refused, so only the hundreds 1 to 3 reach the array.
  const int kind = controlId / 100 - 1;
  const int port = controlId % 100;
  if (kind < 0 || kind > 2 || port < 0 || port >= kKTRPortCount) return nullptr;
  return m_rows[static_cast<size_t>(port)].buttons[static_cast<size_t>(kind)];
}

void CKTRStatusView::OnSized(int, int, int) {
  Layout();
  if (const win::Hwnd h = GetEditorWindow(); h != win::kNoWindow) win::System().InvalidateRect(h, nullptr, false);
}

void CKTRStatusView::Layout() {
  win::WindowSystem& s = win::System();
  const win::Hwnd h = GetEditorWindow();
  const win::Rect client = h != win::kNoWindow ? s.GetClientRect(h) : win::Rect{};
  // The size never falls below the minimum, so in a smaller window the right-hand buttons lie
  // outside the visible part instead of covering the text. Without a window the minimum is used as
  // it stands.
  m_width = std::max({client.Width(), 0, GetMinimumWidth()});
  m_height = std::max({client.Height(), 0, GetPreferredHeight()});
  const int line = LineHeight();
  const int ch = CharWidth();
  for (int port = 0; port < kKTRPortCount; ++port) {
    SRow& row = m_rows[static_cast<size_t>(port)];
    // Set even when the buttons have no windows, because DrawContent places the texts by it. With
    // a line of 16 pixels, port 2 starts at 96 and its buttons span 104 to 136.
    row.top = port * 3 * line;
    for (int b = 0; b < 3; ++b) {
      CHVButtonField* button = row.buttons[static_cast<size_t>(b)];
      const win::Hwnd bh = button ? button->GetSafeHwnd() : win::kNoWindow;
      if (bh == win::kNoWindow) continue;
      // Each button is 12 characters wide and the offsets are 15 apart, which leaves a gap of 3.
      // Stop is the rightmost and the third button the leftmost.
      const int left = m_width - kButtonOffsets[b] * ch;
      const int top = row.top + line / 2;
      s.MoveWindow(bh, win::Rect{left, top, left + 12 * ch, top + 2 * line}, true);
    }
  }
}

void CKTRStatusView::ApplyButtons(int port) {
  SRow& row = m_rows[static_cast<size_t>(port)];
  const SKTRPortButtons states = SKTRPortButtons::ForCode(row.code);
  const bool enabled[3] = {states.stop, states.proceed, states.third};
  win::WindowSystem& s = win::System();
  for (int b = 0; b < 3; ++b) {
    CHVButtonField* button = row.buttons[static_cast<size_t>(b)];
    if (!button) continue;
    button->Enable(enabled[b]);
    if (const win::Hwnd bh = button->GetSafeHwnd(); bh != win::kNoWindow) s.EnableWindow(bh, enabled[b]);
  }
  if (CHVButtonField* third = row.buttons[2]; third && third->GetSafeHwnd() != win::kNoWindow)
    s.SetWindowText(third->GetSafeHwnd(), CStr::CStrFromId(states.thirdText).Text());
}

void CKTRStatusView::OnPortStatus(int port, int32_t code, const CStr& text) {
  if (port < 0 || port >= kKTRPortCount) return;
  m_rows[static_cast<size_t>(port)].code = code;
  m_rows[static_cast<size_t>(port)].status = text;
  ApplyButtons(port);
  // No background erase is asked for, since DrawContent fills the whole area itself; this avoids
  // flicker.
  if (const win::Hwnd h = GetEditorWindow(); h != win::kNoWindow) win::System().InvalidateRect(h, nullptr, false);
}

void CKTRStatusView::OnPortText(int port, const CStr& text) {
  if (port < 0 || port >= kKTRPortCount) return;
  m_rows[static_cast<size_t>(port)].title = text;
  if (const win::Hwnd h = GetEditorWindow(); h != win::kNoWindow) win::System().InvalidateRect(h, nullptr, false);
}

void CKTRStatusView::OnButton(int controlId) {
  const int kind = controlId / 100;
  const int port = controlId % 100;
  if (port < 0 || port >= kKTRPortCount) return;
  // The unit may go while a question is open: its front end is looked up after the answer.
  auto frontEnd = [this]() -> CComKTROpFE* {
    const auto instrument = m_instrument.lock();
    return instrument ? instrument->GetOperationFE() : nullptr;
  };
  // The view itself may go with its window while the question is open.
  auto asked = [this](uint32_t question, int number) {
    // Held as a local so that it can still be tested when the view is gone. The callers look up
    // the front end only after a true result, so nothing of the view is touched once it has
    // expired.
    const std::weak_ptr<int> life = m_life;
    const bool yes = m_ask(FormatId(question, number)).IsYesOrOk();
    return yes && !life.expired();
  };
  if (kind == 1) {
    if (asked(kAskStop, port + 1))
      if (CComKTROpFE* fe = frontEnd()) fe->StopPort(port);
  } else if (kind == 2) {
    if (asked(kAskContinue, port + 1))
      if (CComKTROpFE* fe = frontEnd()) fe->ContinuePort(port);
  } else if (kind == 3) {
    CComKTROpFE* fe = frontEnd();
    if (!fe) return;
    // This button asks no question. It acts on the last code reported for the port, the same one
    // its text was chosen from.
    const int32_t code = m_rows[static_cast<size_t>(port)].code;
    if (code == 16 || code == 19) {
      fe->ContinuePort(port);
    } else {
      fe->HoldPort(port);
    }
  }
}

void CKTRStatusView::DrawContent(win::DeviceContext& dc) {
  const int saved = dc.SaveDC();
  const int line = LineHeight();
  const int ch = CharWidth();
  dc.FillRect(win::Rect{0, 0, m_width, m_height}, m_back);
  dc.SetTextColor(m_text);
  dc.SetBkMode(win::TRANSPARENT);
  dc.SelectFont(GetDialogFont());
  const CStr operation = CStr::CStrFromId(kLabelOperation);
  const CStr status = CStr::CStrFromId(kLabelStatus);
  // The values end a character before the row's leftmost button; a longer one ends in an ellipsis.
  const int valueRight = m_width - kButtonOffsets[2] * ch - ch;
  constexpr unsigned kValueFormat = win::DT_VCENTER | win::DT_SINGLELINE | win::DT_END_ELLIPSIS;
  for (int port = 0; port < kKTRPortCount; ++port) {
    const SRow& row = m_rows[static_cast<size_t>(port)];
    // A row is three lines high: the number takes the middle line, the title runs from half a line
    // to one and a half, and the status takes the rest. With a line of 16 and a row top of 48,
    // these are 64 to 80, 56 to 72 and 72 to 96.
    const int y = row.top;
    dc.MoveTo(win::Point{0, y});
    dc.LineTo(win::Point{m_width, y});
    win::Rect number{ch, y + line, 4 * ch, y + 2 * line};
    dc.DrawText(FormatStr(CStr(u"%1%"), port + 1).View(), number, win::DT_RIGHT | win::DT_VCENTER | win::DT_SINGLELINE);
    win::Rect label1{6 * ch, y + line / 2, 16 * ch, y + line + line / 2};
    win::Rect value1{16 * ch, label1.top, valueRight, label1.bottom};
    dc.DrawText(operation.View(), label1, win::DT_VCENTER | win::DT_SINGLELINE);
    dc.DrawText(row.title.View(), value1, kValueFormat);
    win::Rect label2{6 * ch, y + line + line / 2, 16 * ch, y + 3 * line};
    win::Rect value2{16 * ch, label2.top, valueRight, label2.bottom};
    dc.DrawText(status.View(), label2, win::DT_VCENTER | win::DT_SINGLELINE);
    dc.DrawText(row.status.View(), value2, kValueFormat);
  }
  dc.RestoreDC(saved);
}
