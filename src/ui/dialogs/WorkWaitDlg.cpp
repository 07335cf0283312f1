/*
 * Waits for work by asking the ended callback repeatedly, with or without a window. Wait blocks in
 * slices on a foreign thread, but on the window system's thread it opens a modal dialog whose
 * timer calls Look until the work has ended. Cancelling only passes on the request; the dialog
 * stays open until ended answers true.
 */
#include "ui/dialogs/WorkWaitDlg.h"

#include "platform/win/controls/ButtonControl.h"
#include "platform/win/controls/StaticControl.h"

using namespace platform::win;

namespace {

constexpr int kLookMs = 100;

}  // namespace

void CWorkWaitDlg::Wait(const CStr& text, const Ended& ended, const Cancel& cancel) {
  if (!System().IsOwnThread()) {
    while (!ended(1000)) {
    }
    return;
  }
  if (ended(kShowAfterMs)) return;
  CWorkWaitDlg dialog(text, ended, cancel);
  if (DialogBoxIndirect(Template(text), System().GetActiveWindow(), &dialog) < 0) {
    // Without a window (or with the loop out of input) the wait goes on without one.
    while (!ended(1000)) {
    }
  }
}

CWorkWaitDlg::CWorkWaitDlg(const CStr& text, Ended ended, Cancel cancel)
    : m_text(text), m_ended(std::move(ended)), m_cancel(std::move(cancel)) {
  m_timer.SetCallback([this] { Look(); });
}

DialogTemplate CWorkWaitDlg::Template(const CStr& text) {
  DialogTemplate t;
  t.caption = u"Please wait";
  t.style = WS_POPUP | WS_CAPTION | DS_MODALFRAME | DS_SETFONT;
  t.rect = DluRect{40, 40, 220, 56};
  t.items = {
      {kTextId, kStaticClass, WS_VISIBLE | SS_LEFT, 0, {7, 7, 206, 20}, text.Text()},
      {IDCANCEL, kButtonClass, WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 0, {163, 35, 50, 14}, u"Cancel"},
  };
  return t;
}

void CWorkWaitDlg::Look() {
  if (m_hwnd == kNoWindow) return;
  // Asking with 0 ms does not wait, so the dialog keeps handling messages between looks.
  if (m_ended(0)) {
    EndDialog(m_hwnd, IDOK);
    return;
  }
  // Each look that finds the work unfinished starts the timer for the next one.
  m_timer.Start(kLookMs);
}

LResult CWorkWaitDlg::OnMessage(const MessageCall& call) {
  switch (call.Msg()) {
    case WM_INITDIALOG:
      m_hwnd = call.Window();
      m_timer.Start(kLookMs);
      return call.Default();
    case WM_COMMAND:
      if (LoWord(call.msg.wParam) == IDCANCEL) {
        // The request is sent at most once, even if the command arrives again, and the button is
        // then disabled to show it was taken.
        if (!m_cancelled && m_cancel) m_cancel();
        m_cancelled = true;
        System().EnableWindow(System().GetDlgItem(m_hwnd, IDCANCEL), false);
        return 0;
      }
      return call.Default();
    // Swallowed so that closing the window cannot end the wait while the work still runs.
    case WM_CLOSE: return 0;
    case WM_NCDESTROY:
      m_timer.Stop();
      m_hwnd = kNoWindow;
      return call.Default();
    default: return call.Default();
  }
}
