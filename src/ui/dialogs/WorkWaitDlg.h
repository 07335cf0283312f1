// A wait of the window system's thread for work on another thread: the first second without a window,
// then a modal window with the work's text and a Cancel button, so that the program paints and the
// user can end the work; it closes once the work has ended.
#pragma once

#include <functional>

#include "foundation/runtime/TickTimer.h"
#include "foundation/text/Str.h"
#include "platform/win/dialogs/Dialog.h"
#include "platform/win/WindowSystem.h"

class CWorkWaitDlg : public platform::win::WindowHandler {
 public:
  static constexpr int kTextId = 100;
  static constexpr int kShowAfterMs = 1000;

  // ended(ms): waits at most ms for the end of the work, true once it has ended; cancel: asks the work
  // to end (the wait goes on until it has).
  using Ended = std::function<bool(int ms)>;
  using Cancel = std::function<void()>;

  // Waits until the work has ended; on another thread than the window system's, without a window.
  static void Wait(const CStr& text, const Ended& ended, const Cancel& cancel);

  CWorkWaitDlg(const CStr& text, Ended ended, Cancel cancel);
  static platform::win::DialogTemplate Template(const CStr& text);

 protected:
  platform::win::LResult OnMessage(const platform::win::MessageCall& call) override;

 private:
  void Look();

  CStr m_text;
  Ended m_ended;
  Cancel m_cancel;
  platform::win::Hwnd m_hwnd = platform::win::kNoWindow;
  CTickTimer m_timer;
  bool m_cancelled = false;
};
