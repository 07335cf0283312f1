/*
 * Queues the steps of a simulated user and hands them out one per call of the input driver, which
 * holds a plain pointer to this object.
 */
#include "common/InputScript.h"

#include <utility>

namespace testsupport {

namespace win = platform::win;

InputScript& InputScript::Then(Step step) {
  m_steps.push_back(std::move(step));
  return *this;
}

InputScript& InputScript::Then(DialogStep step) {
  // The modal window is looked up when the step runs, not when it is queued.
  return Then(Step([step = std::move(step)] { step(win::System().CurrentModalWindow()); }));
}

void InputScript::Install() {
  win::System().SetInputDriver([this] {
    if (m_steps.empty()) return false;
    Step step = std::move(m_steps.front());
    // Removed before it runs, so a step that starts a nested modal loop lets that loop go on with
    // the next step.
    m_steps.pop_front();
    step();
    return true;
  });
}

}  // namespace testsupport
