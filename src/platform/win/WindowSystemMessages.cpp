// WindowSystem: sent and posted messages, notifications and the default procedure.
#include <algorithm>

#include "platform/win/mdi/MdiClient.h"
#include "platform/win/menus/Menus.h"
#include "platform/win/menus/MenuTracking.h"
#include "platform/win/WindowData.h"
#include "platform/win/WindowIcon.h"
#include "platform/win/WindowSystem.h"

namespace platform::win {

// The child is read from the message itself: the handle in lParam, or the hwndFrom or hwndItem
// field of the record lParam points to. Just a direct child of the receiving window counts, so a
// menu command, whose lParam is 0, and a notification from a grandchild both give false. *child is
// written only when the result is true.
bool WindowSystem::IsReflected(const Message& m, Hwnd* child) const {
  Hwnd c = kNoWindow;
  switch (m.msg) {
    case WM_COMMAND: c = HwndFrom(m.lParam); break;
    case WM_NOTIFY: c = m.lParam ? reinterpret_cast<const NmHdr*>(m.lParam)->hwndFrom : kNoWindow; break;
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORSTATIC:
    case WM_VKEYTOITEM:
    case WM_CHARTOITEM:
    case WM_HSCROLL:
    case WM_VSCROLL: c = HwndFrom(m.lParam); break;
    case WM_DRAWITEM: c = m.lParam ? reinterpret_cast<const DrawItemStruct*>(m.lParam)->hwndItem : kNoWindow; break;
    default: return false;
  }
  if (c == kNoWindow || c == m.hwnd) return false;
  WindowData* w = Find(c);
  if (!w || w->parent != m.hwnd) return false;
  *child = c;
  return true;
}

// A notification goes first to the child that sent it, renumbered as kReflectBase + msg, so
// WM_COMMAND 0x0111 arrives there as 0xBD11. The parent sees the original only if that copy ran
// through to the end of the child's chain; otherwise the child's result is the answer.
LResult WindowSystem::SendMessage(Hwnd h, unsigned msg, WParam wp, LParam lp) {
  if (!IsWindow(h)) return 0;
  Message m{h, msg, wp, lp};
  Hwnd child;
  if (IsReflected(m, &child)) {
    bool reachedDefault = false;
    LResult r = Dispatch(Message{child, kReflectBase + msg, wp, lp}, &reachedDefault);
    if (!reachedDefault) return r;
    // The child's handlers may have destroyed the parent while they ran.
    if (!IsWindow(h)) return 0;
  }
  bool unused = false;
  return Dispatch(m, &unused);
}

LResult WindowSystem::Dispatch(const Message& m, bool* reachedDefault) {
  WindowData* w = Find(m.hwnd);
  if (!w) return 0;
  // The handler list is copied, so handlers added or removed while the message is under way do not
  // shift the indexes of the walk.
  auto chain = std::make_shared<std::vector<WindowHandler*>>(w->handlers);
  MessageCall start(m, *this, chain, static_cast<std::size_t>(-1), reachedDefault);
  return CallFrom(start, 0, m);
}

// Runs the first handler at or after index that is still attached, or the window procedure when
// none is left. The window is looked up anew on each call, because an earlier handler may have
// destroyed it.
LResult WindowSystem::CallFrom(const MessageCall& from, std::size_t index, const Message& m) {
  WindowData* w = Find(m.hwnd);
  if (!w) return 0;
  const auto& chain = *from.chain_;
  // Handlers in the copied chain that have since left the window are skipped. Just the pointers
  // are compared, so a handler that has been deleted is not called or read.
  while (index < chain.size() && std::find(w->handlers.begin(), w->handlers.end(), chain[index]) == w->handlers.end())
    ++index;
  if (index < chain.size()) {
    MessageCall call(m, *this, from.chain_, index, from.reachedDefault_);
    return chain[index]->OnMessage(call);
  }
  // This is how SendMessage learns that the child's handlers let a reflected message through.
  if (from.reachedDefault_) *from.reachedDefault_ = true;
  // Reflected messages, 0xBC00 to 0xBFFF, stop here with 0 and are not shown to the window
  // procedure. The block is 0x400 wide, so it has room for each message number below WM_USER.
  if (m.msg >= kReflectBase && m.msg < kReflectBase + 0x400) return 0;
  return w->info->proc ? w->info->proc(*this, m) : DefWindowProc(m);
}

// On the window thread a dead handle is refused, while kNoWindow is accepted for a message to no
// window. From another thread, true means just that the message was put in the inbox.
bool WindowSystem::PostMessage(Hwnd h, unsigned msg, WParam w, LParam l) {
  if (std::this_thread::get_id() != thread_) {
    // The model is not read from another thread: the window is checked when the inbox is taken in.
    std::function<void()> wake;
    {
      std::lock_guard<std::mutex> lock(inboxMutex_);
      inbox_.push_back(Message{h, msg, w, l});
      // The callback is copied under the lock but called after the lock is released, so a callback
      // that posts again does not wait on a mutex its own thread holds.
      wake = wake_;
    }
    if (wake) wake();
    return true;
  }
  if (h != kNoWindow && !IsWindow(h)) return false;
  queue_.push_back(Queued{Message{h, msg, w, l}, 0});
  return true;
}

// The quit message takes its place behind those already queued. The queue is used here without a
// lock, so the call belongs on the window thread.
void WindowSystem::PostQuitMessage(int code) {
  queue_.push_back(Queued{Message{kNoWindow, WM_QUIT, static_cast<WParam>(code), 0}, 0});
}

// The id goes in the low word and the code in the high word: id 5 with EN_CHANGE (0x300) gives
// 0x03000005. As SendMessage reflects it, the control's own handlers see it before the parent
// does.
LResult WindowSystem::NotifyParent(Hwnd control, int code) {
  WindowData* w = Find(control);
  if (!w || w->parent == kNoWindow) return 0;
  return SendMessage(w->parent, WM_COMMAND, MakeWParam(static_cast<unsigned>(w->id), static_cast<unsigned>(code)),
                     ToLParam(control));
}

// The sender fields are filled here; the caller sets the code beforehand. The record goes by
// address and the send is synchronous, so changes a receiver makes to it are there for the caller
// on return.
LResult WindowSystem::SendNotify(Hwnd control, NmHdr& hdr) {
  WindowData* w = Find(control);
  if (!w || w->parent == kNoWindow) return 0;
  hdr.hwndFrom = control;
  hdr.idFrom = static_cast<std::uintptr_t>(w->id);
  return SendMessage(w->parent, WM_NOTIFY, static_cast<WParam>(w->id), reinterpret_cast<LParam>(&hdr));
}

// Messages from other threads that still lie in the inbox are not included.
std::vector<Message> WindowSystem::PendingMessages() const {
  std::vector<Message> out;
  for (const auto& q : queue_) out.push_back(q.m);
  return out;
}

LResult WindowSystem::DefWindowProc(const Message& m) {
  WindowData* w = Find(m.hwnd);
  if (!w) return 0;
  switch (m.msg) {
    case WM_SETTEXT: {
      const auto* next = m.lParam ? reinterpret_cast<const std::u16string*>(m.lParam) : nullptr;
      // When the caller passes the window's own string, wiping it would destroy the source before
      // the copy. The change is still reported and repainted below.
      if (next != &w->text) {
        // The old characters are overwritten where they lie, so no typed password outlives its window text.
        volatile char16_t* units = w->text.data();
        // The volatile pointer keeps the compiler from dropping these writes as dead, since the
        // string is replaced right after.
        for (std::size_t i = 0; i < w->text.size(); ++i) units[i] = 0;
        w->text = next ? *next : std::u16string();
      }
    }
      Report(WindowChangeKind::Text, m.hwnd);
      InvalidateRect(m.hwnd, nullptr, true);
      return 1;
    case WM_GETTEXT:
      // lParam points to a std::u16string, not to a character buffer, so wParam is not consulted
      // as a size limit.
      if (m.lParam) *reinterpret_cast<std::u16string*>(m.lParam) = w->text;
      return static_cast<LResult>(w->text.size());
    case WM_GETTEXTLENGTH: return static_cast<LResult>(w->text.size());
    case WM_SETICON: {
      const std::size_t which = m.wParam == ICON_SMALL ? 0 : 1;
      const std::uint32_t old = w->icons[which];
      w->icons[which] = static_cast<std::uint32_t>(m.lParam);
      if (old != w->icons[which]) Report(WindowChangeKind::Style, m.hwnd);
      return old;
    }
    case WM_GETICON:
      // A missing small icon falls back to the big one; a missing big icon gives 0.
      return m.wParam == ICON_SMALL && w->icons[0] == 0 ? w->icons[1] : w->icons[m.wParam == ICON_SMALL ? 0 : 1];
    case WM_MOVE:
    case WM_SIZE:
      // The client scrolls over its MDI children: it reckons its bars again once the child has settled.
      if (w->exStyle & WS_EX_MDICHILD) mdi::ChildGeometryChanged(m.hwnd);
      // An MDI frame's client fills the frame's client area.
      if (m.msg == WM_SIZE && w->parent == kNoWindow)
        if (const Hwnd client = mdi::ClientOf(m.hwnd); client != kNoWindow) mdi::FitToFrame(client);
      return 0;
    case WM_SETFONT:
      w->font = m.wParam ? *reinterpret_cast<const FontHandle*>(m.wParam) : FontHandle();
      if (m.lParam) InvalidateRect(m.hwnd, nullptr, true);
      return 0;
    case WM_SETREDRAW:
      w->redraw = m.wParam != 0;
      // Switching redraw off drops a pending paint, and switching it on does not bring it back, so
      // the caller must invalidate again.
      if (!w->redraw) w->invalid = false;
      return 0;
    case WM_CLOSE: DestroyWindow(m.hwnd); return 0;
    case WM_ACTIVATE:
      // Focus already inside the window stays where it is, and activation by a click does not move
      // it.
      if (LoWord(m.wParam) != WA_INACTIVE && w->parent == kNoWindow && focus_ != m.hwnd && !IsChild(m.hwnd, focus_) &&
          LoWord(m.wParam) != WA_CLICKACTIVE)
        SetFocus(m.hwnd);
      return 0;
    case WM_SYSCHAR: {
      Hwnd top = GetTopLevel(m.hwnd);
      if (top != kNoWindow) SendMessage(top, WM_SYSCOMMAND, SC_KEYMENU, static_cast<LParam>(m.wParam));
      return 0;
    }
    case WM_SYSCOMMAND:
      // Win32 keeps the low four bits of the command for itself, so they are masked off: 0xF063 is
      // still SC_CLOSE, 0xF060.
      switch (m.wParam & 0xFFF0) {
        case SC_CLOSE: SendMessage(m.hwnd, WM_CLOSE); break;
        case SC_MINIMIZE: ShowWindow(m.hwnd, SW_MINIMIZE); break;
        // An MDI child is maximised and restored through its client, which keeps the others in step.
        case SC_MAXIMIZE:
        case SC_RESTORE: {
          const bool maximize = (m.wParam & 0xFFF0) == SC_MAXIMIZE;
          if (!(GetExStyle(m.hwnd) & WS_EX_MDICHILD))
            ShowWindow(m.hwnd, maximize ? SW_SHOWMAXIMIZED : SW_RESTORE);
          else if (maximize)
            mdi::Maximize(GetParent(m.hwnd), m.hwnd);
          else
            mdi::Restore(GetParent(m.hwnd), m.hwnd);
          break;
        }
        case SC_KEYMENU: {
          // Alt+key opens the menu bar's item of that mnemonic; Alt alone (no key) the first item.
          const Hmenu bar = GetMenu(m.hwnd);
          const char16_t key = static_cast<char16_t>(m.lParam);
          const char16_t up = (key >= u'a' && key <= u'z') ? static_cast<char16_t>(key - 32) : key;
          // Without a menu bar the loop does not run, and a key that matches no item does nothing.
          // The first match wins.
          for (int i = 0; bar != kNoMenu && i < GetMenuItemCount(bar); ++i) {
            if (key == 0 || menu::Mnemonic(GetMenuString(bar, static_cast<unsigned>(i), MF_BYPOSITION)) == up) {
              TrackMenuBar(m.hwnd, i);
              break;
            }
          }
          break;
        }
        default: break;
      }
      return 0;
    case WM_ERASEBKGND:
      if (m.wParam) {
        auto* dc = reinterpret_cast<DeviceContext*>(m.wParam);
        dc->FillSysColor(GetClientRect(m.hwnd), COLOR_BTNFACE);
      }
      return 1;
    // Nobody painted, so the window is validated here; otherwise it would stay due for painting.
    case WM_PAINT: EndPaint(m.hwnd); return 0;
    case WM_COMMAND:
      // A menu command the frame leaves goes on to its active MDI child.
      if (m.lParam == 0 && HiWord(m.wParam) <= 1) {
        if (mdi::ActivateFromCommand(mdi::ClientOf(m.hwnd), LoWord(m.wParam))) return 0;
        const Hwnd child = mdi::GetActive(mdi::ClientOf(m.hwnd));
        if (child != kNoWindow) return SendMessage(child, WM_COMMAND, m.wParam, m.lParam);
      }
      return 0;
    case WM_NOTIFY: return 0;
    case WM_INITMENUPOPUP: {
      const Hwnd client = mdi::ClientOf(m.hwnd);
      // The window list is refreshed just before its own menu opens; other popups are left alone.
      if (client != kNoWindow && static_cast<Hmenu>(m.wParam) == mdi::GetWindowMenu(client))
        mdi::RefreshWindowMenu(client);
      return 0;
    }
    case WM_VKEYTOITEM:
    // In Win32, -1 tells the list box to carry out its own default action for the key.
    case WM_CHARTOITEM: return -1;
    case WM_MOUSEWHEEL:
      // A child that does not scroll passes the wheel on to its parent.
      if (w->parent != kNoWindow) return SendMessage(w->parent, m.msg, m.wParam, m.lParam);
      return 0;
    case WM_GETDLGCODE: return 0;
    default: return 0;
  }
}

}  // namespace platform::win
