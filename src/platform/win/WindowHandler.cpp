/*
 * Hands a message on to the next older handler, and unhooks a handler that dies.
 */
#include "platform/win/WindowHandler.h"

#include "platform/win/WindowSystem.h"

namespace platform::win {

WindowHandler::~WindowHandler() {
  // Detach erases from attached_, so the loop needs a copy.
  std::vector<Hwnd> copy = attached_;
  for (Hwnd h : copy) System().Detach(h, this);
}

LResult MessageCall::Default() const { return system_.CallFrom(*this, index_ + 1, msg); }

LResult MessageCall::Default(WParam w, LParam l) const {
  Message m = msg;
  m.wParam = w;
  m.lParam = l;
  return system_.CallFrom(*this, index_ + 1, m);
}

}  // namespace platform::win
