/*
 * Runs a modal splash around one CPictureEx control. RunModal builds the template, and
 * OnInitDialog attaches the control to its static window, loads the picture, registers the dialog
 * as listener and starts the drawing. The end of an animation, a click and a failed load all reach
 * OnPictureEnd, which only posts WM_CLOSE, so the dialog ends later from its own message loop.
 */
#include "ui/dialogs/PictureExDlg.h"

#include "platform/win/controls/StaticControl.h"

using namespace platform::win;

bool CPictureExDlg::SplashFilesExist(const CFileSpec& folder) {
  CPictureEx picture(folder);
  return picture.GetGifSpec().FileExists() && picture.GetWavSpec().FileExists();
}

CPictureExDlg::CPictureExDlg(Hwnd parent, const CFileSpec& folder) : m_parent(parent), m_picture(folder) {}

CPictureExDlg::~CPictureExDlg() = default;

DialogTemplate CPictureExDlg::Template() {
  DialogTemplate t;
  t.style = WS_POPUP;
  t.rect = DluRect{0, 0, 40, 40};
  DialogItemTemplate picture;
  picture.id = kPictureId;
  picture.className = kStaticClass;
  picture.style = WS_VISIBLE;
  picture.rect = DluRect{0, 0, 40, 40};
  t.items.push_back(picture);
  return t;
}

int CPictureExDlg::RunModal() { return DialogBoxIndirect(Template(), m_parent, this); }

void CPictureExDlg::DoDataExchange() { m_picture.SubclassWindow(System().GetDlgItem(m_hwnd, kPictureId)); }

LResult CPictureExDlg::OnInitDialog(const MessageCall& call) {
  m_hwnd = call.Window();
  // The files are checked again here because RunModal can be called without SplashFilesExist. The
  // close is posted, since the dialog is still being created.
  if (!m_picture.GetGifSpec().FileExists() || !m_picture.GetWavSpec().FileExists()) {
    OnPictureEnd();
    return 0;
  }
  const LResult result = call.Default();
  DoDataExchange();
  bool ended = true;
  if (m_picture.Load(m_picture.GetGifSpec().GetFullPath())) {
    // Listening starts before Draw, so that no end of the animation can be missed.
    m_picture.AddNotify(this);
    // A still picture stays until it is clicked; a playing animation ends by itself.
    ended = !m_picture.Draw() && !m_picture.IsPlaying();
  }
  // A picture that cannot be loaded or drawn would never close the dialog: close it at once.
  if (ended) OnPictureEnd();
  // The picture's size is the wanted client area, which is widened by whatever frame the window
  // styles add. This also runs after a failed load, as the close is still waiting in the queue.
  const Size size = m_picture.GetSize();
  const Rect window = WindowSystem::AdjustWindowRectEx(Rect{0, 0, size.cx, size.cy}, System().GetStyle(m_hwnd),
                                                       System().GetExStyle(m_hwnd));
  System().SetWindowPos(m_hwnd, kNoWindow, 0, 0, window.Width(), window.Height(),
                        SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  return result;
}

void CPictureExDlg::OnPictureEnd() {
  if (m_hwnd != kNoWindow) System().PostMessage(m_hwnd, WM_CLOSE);
}

LResult CPictureExDlg::OnMessage(const MessageCall& call) {
  switch (call.Msg()) {
    case WM_INITDIALOG: return OnInitDialog(call);
    case WM_COMMAND:
      if (LoWord(call.msg.wParam) == IDCANCEL || LoWord(call.msg.wParam) == IDOK) {
        EndDialog(m_hwnd, static_cast<int>(LoWord(call.msg.wParam)));
        return 0;
      }
      return call.Default();
    // NotifyEnd forgets its listeners after telling them, so a second click posts no second close.
    case WM_LBUTTONDOWN: m_picture.NotifyEnd(); return call.Default();
    case WM_NCDESTROY: m_hwnd = kNoWindow; return call.Default();
    default: return call.Default();
  }
}

// The picture covers the dialog: a press on it counts as a press on the dialog.
bool CPictureExDlg::PreTranslateMessage(Message& m) {
  // A press on the dialog itself is left out because OnMessage handles it. Returning false lets
  // the message go on to its window.
  if (m.msg == WM_LBUTTONDOWN && m.hwnd != m_hwnd && System().IsChild(m_hwnd, m.hwnd)) m_picture.NotifyEnd();
  return false;
}
