// Plays the user on a modal loop: the window layer's input driver runs one step each time the loop has
// nothing left to do; when the steps run out the loop ends as cancelled.
#pragma once

#include <deque>
#include <functional>

#include "platform/win/WindowSystem.h"

namespace testsupport {

class InputScript {
 public:
  using Step = std::function<void()>;
  using DialogStep = std::function<void(platform::win::Hwnd dialog)>;  // given the current modal window

  InputScript& Then(Step step);
  InputScript& Then(DialogStep step);
  // Becomes the layer's input driver; the script must outlive the loops it drives.
  void Install();
  bool Empty() const { return m_steps.empty(); }

 private:
  std::deque<Step> m_steps;
};

}  // namespace testsupport
