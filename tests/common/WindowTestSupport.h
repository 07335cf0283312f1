// Fixture and recorders shared by the window-layer tests.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/win/controls/Controls.h"
#include "platform/win/WindowSystem.h"
#include "platform/win/Dialog.h"

namespace wintest {

using namespace platform::win;

// A handler that logs chosen messages as text and can run an action on them.
class Spy : public WindowHandler {
 public:
  explicit Spy(std::vector<std::string>* log, std::string name = {}) : log_(log), name_(std::move(name)) {}
  std::function<bool(const MessageCall&, LResult&)> onMessage;  // true: handled, answer in the result
  LResult OnMessage(const MessageCall& call) override {
    const Message& m = call.msg;
    WindowSystem& s = System();
    switch (m.msg) {
      case WM_SETFOCUS: Log("setfocus " + name_ + " from " + Name(HwndFrom(m.wParam))); break;
      case WM_KILLFOCUS: Log("killfocus " + name_ + " to " + Name(HwndFrom(m.wParam))); break;
      case WM_COMMAND: Log("command " + std::to_string(LoWord(m.wParam)) + "/" + std::to_string(HiWord(m.wParam))); break;
      case kReflectBase + WM_COMMAND: Log("reflected " + name_ + " " + std::to_string(HiWord(m.wParam))); break;
      case WM_NOTIFY: Log("notify " + std::to_string(reinterpret_cast<const NmHdr*>(m.lParam)->code)); break;
      default: break;
    }
    (void)s;
    LResult r = 0;
    if (onMessage && onMessage(call, r)) return r;
    return call.Default();
  }
  void Log(const std::string& s) {
    if (log_) log_->push_back(s);
  }
  static inline std::function<std::string(Hwnd)> namer;
  static std::string Name(Hwnd h) { return namer ? namer(h) : std::to_string(static_cast<unsigned>(h)); }

 private:
  std::vector<std::string>* log_;
  std::string name_;
};

class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override { System().Reset(); }
  void TearDown() override {
    System().Reset();
    Spy::namer = nullptr;
  }
  WindowSystem& s = System();

  Hwnd TopLevel(std::u16string text = u"Main", WindowHandler* handler = nullptr) {
    CreateParams p;
    p.className = kDialogClass;
    p.text = std::move(text);
    p.style = WS_POPUP | WS_CAPTION | WS_VISIBLE;
    p.rect = Rect{100, 100, 500, 400};
    p.handler = handler;
    return s.CreateWindowEx(p);
  }
  Hwnd Child(Hwnd parent, const char16_t* cls, int id, std::uint32_t style, Rect r = Rect{0, 0, 80, 20},
             std::u16string text = {}, WindowHandler* handler = nullptr) {
    CreateParams p;
    p.className = cls;
    p.text = std::move(text);
    p.style = WS_CHILD | WS_VISIBLE | style;
    p.rect = r;
    p.parent = parent;
    p.id = id;
    p.handler = handler;
    return s.CreateWindowEx(p);
  }
};

}  // namespace wintest
