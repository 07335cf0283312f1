// The fixture of the standard controls' tests: a top-level window whose spy logs the notifications.
#pragma once

#include <string>
#include <vector>

#include "common/WindowTestSupport.h"

namespace wintest {

class ControlTest : public WindowTest {
 protected:
  using Log = std::vector<std::string>;
  void SetUp() override {
    WindowTest::SetUp();
    dlg = TopLevel(u"Main", &spy);
  }
  Log log;
  Spy spy{&log, "dlg"};
  Hwnd dlg = kNoWindow;
  // The commands and notifications the window received.
  Log Commands() const {
    Log out;
    for (const auto& l : log)
      if (l.rfind("command", 0) == 0 || l.rfind("notify", 0) == 0) out.push_back(l);
    return out;
  }
};

}  // namespace wintest
