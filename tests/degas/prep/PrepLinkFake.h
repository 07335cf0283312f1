// An in-process transport for the simple device link: frames written are recorded, input is handed in
// by the test, the output queue drains when told. Time moves on the fake clock, 100 ms at a time.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "degas/prep/SimpleCom.h"
#include "foundation/runtime/TickTimer.h"
#include "platform/os/Clock.h"

class CPrepFakeLink : public CSimpleCom {
 public:
  CStr GetDescription() const override { return u"fake"; }
  bool IsTcp() const override { return true; }

  std::vector<std::string> written;
  std::vector<uint32_t> writtenAt;
  std::string input;
  bool outputPending = false;
  // Bytes put in the input as soon as the next frame is written (the peer's answer).
  std::deque<std::string> answers;
  // The answer to every status query when no other is queued (none when empty).
  std::string statusReply;

 protected:
  void WriteAll(const std::string& bytes) override {
    written.push_back(bytes);
    writtenAt.push_back(platform::clock::TickCount());
    if (!answers.empty()) {
      input += answers.front();
      answers.pop_front();
    } else if (bytes == ";0STT;" && !statusReply.empty()) {
      input += statusReply;
    }
  }
  size_t ReadSome(char* buffer, size_t size) override {
    const size_t n = input.size() < size ? input.size() : size;
    input.copy(buffer, n);
    input.erase(0, n);
    return n;
  }
  bool OutputPending() override { return outputPending; }
};

inline void RunPrepClock(platform::clock::FakeClock& clock, uint32_t ms) {
  for (uint32_t t = 0; t < ms; t += 100) {
    clock.Advance(100);
    TickTimerService();
  }
}
