// Handlers of the window layer's windows: an object attached to a window receives its messages the way
// Win32 subclassing works (the newest handler first; MessageCall::Default reaches the older ones and
// then the class's default procedure).
#pragma once

#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

#include "platform/win/WindowTypes.h"

namespace platform::win {

class WindowSystem;
class WindowHandler;

// The message being delivered to one handler, with the way on to the next procedure.
class MessageCall {
 public:
  const Message& msg;
  unsigned Msg() const { return msg.msg; }
  Hwnd Window() const { return msg.hwnd; }
  // Runs the older handlers and the class's default procedure.
  LResult Default() const;
  // The same with changed parameters.
  LResult Default(WParam w, LParam l) const;

 private:
  friend class WindowSystem;
  MessageCall(const Message& m, WindowSystem& s, std::shared_ptr<std::vector<WindowHandler*>> chain, std::size_t index,
              bool* reachedDefault)
      : msg(m), system_(s), chain_(std::move(chain)), index_(index), reachedDefault_(reachedDefault) {}
  WindowSystem& system_;
  std::shared_ptr<std::vector<WindowHandler*>> chain_;
  std::size_t index_;
  bool* reachedDefault_;
};

// An object that receives a window's messages. Detaches itself from every window when destroyed.
class WindowHandler {
 public:
  WindowHandler() = default;
  WindowHandler(const WindowHandler&) = delete;
  WindowHandler& operator=(const WindowHandler&) = delete;
  virtual ~WindowHandler();

  virtual LResult OnMessage(const MessageCall& call) { return call.Default(); }
  // A queued message for this window or one of its children, before it is dispatched; true consumes it.
  virtual bool PreTranslateMessage(Message&) { return false; }
  // Once the window is gone (after WM_NCDESTROY, the handler already detached). May delete this.
  virtual void OnWindowGone(Hwnd) {}

  // The windows this handler is attached to, oldest first.
  const std::vector<Hwnd>& AttachedWindows() const { return attached_; }

 private:
  friend class WindowSystem;
  std::vector<Hwnd> attached_;
};

}  // namespace platform::win
