/*
 * Creates windows for the tests through the window layer and records the messages they receive.
 * The Spy writes focus changes, commands and notifications to its log as short texts, so that a
 * test can compare their order.
 */
#include "common/WindowTestSupport.h"

#include <utility>

namespace testsupport {

namespace win = platform::win;

win::Hwnd CreateTopLevel(std::u16string text, win::WindowHandler* handler) {
  win::CreateParams p;
  p.className = win::kDialogClass;
  p.text = std::move(text);
  p.style = win::WS_POPUP | win::WS_CAPTION | win::WS_VISIBLE;
  p.rect = win::Rect{100, 100, 500, 400};
  p.handler = handler;
  return win::System().CreateWindowEx(p);
}

win::Hwnd CreateChild(win::Hwnd parent, const char16_t* cls, int id, std::uint32_t style, win::Rect r,
                      std::u16string text, win::WindowHandler* handler) {
  win::CreateParams p;
  p.className = cls;
  p.text = std::move(text);
  p.style = win::WS_CHILD | win::WS_VISIBLE | style;
  p.rect = r;
  p.parent = parent;
  p.id = id;
  p.handler = handler;
  return win::System().CreateWindowEx(p);
}

}  // namespace testsupport

namespace wintest {

// Logs before the hook runs, so a message is recorded even when the hook handles it. Without a
// hook, or when it answers false, the message gets its default handling and any result the hook
// set is ignored.
LResult Spy::OnMessage(const MessageCall& call) {
  const Message& m = call.msg;
  switch (m.msg) {
    case WM_SETFOCUS: Log("setfocus " + name_ + " from " + Name(HwndFrom(m.wParam))); break;
    case WM_KILLFOCUS: Log("killfocus " + name_ + " to " + Name(HwndFrom(m.wParam))); break;
    // The low word is the control id and the high word the notification code: code 0 from control
    // 100 logs "command 100/0".
    case WM_COMMAND: Log("command " + std::to_string(LoWord(m.wParam)) + "/" + std::to_string(HiWord(m.wParam))); break;
    case kReflectBase + WM_COMMAND: Log("reflected " + name_ + " " + std::to_string(HiWord(m.wParam))); break;
    case WM_NOTIFY: Log("notify " + std::to_string(reinterpret_cast<const NmHdr*>(m.lParam)->code)); break;
    default: break;
  }
  LResult r = 0;
  if (onMessage && onMessage(call, r)) return r;
  return call.Default();
}

}  // namespace wintest
