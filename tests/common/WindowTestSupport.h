// Fixture and recorders shared by the window-layer tests.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/win/controls/Controls.h"
#include "platform/win/dialogs/Dialog.h"
#include "platform/win/WindowSystem.h"

namespace testsupport {

// A visible captioned top-level window of the dialog class.
platform::win::Hwnd CreateTopLevel(std::u16string text, platform::win::WindowHandler* handler = nullptr);
// A visible child window with a control id.
platform::win::Hwnd CreateChild(platform::win::Hwnd parent, const char16_t* cls, int id, std::uint32_t style,
                                platform::win::Rect r, std::u16string text = {},
                                platform::win::WindowHandler* handler = nullptr);

}  // namespace testsupport

namespace wintest {

using namespace platform::win;

// A handler that logs chosen messages as text and can run an action on them.
class Spy : public WindowHandler {
 public:
  explicit Spy(std::vector<std::string>* log, std::string name = {}) : log_(log), name_(std::move(name)) {}
  std::function<bool(const MessageCall&, LResult&)> onMessage;  // true: handled, answer in the result
  LResult OnMessage(const MessageCall& call) override;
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
    return testsupport::CreateTopLevel(std::move(text), handler);
  }
  Hwnd Child(Hwnd parent, const char16_t* cls, int id, std::uint32_t style, Rect r = Rect{0, 0, 80, 20},
             std::u16string text = {}, WindowHandler* handler = nullptr) {
    return testsupport::CreateChild(parent, cls, id, style, r, std::move(text), handler);
  }
};

}  // namespace wintest
