// A computation run as a sequence of steps, so that a caller may drive it step by step.
#pragma once

#include <cstdint>

class CNumLongFunction {
 public:
  enum ERunState : int32_t { kNotStarted = 0, kRunning = 1, kFinished = 2 };

  CNumLongFunction() = default;
  virtual ~CNumLongFunction() = default;
  CNumLongFunction(const CNumLongFunction&) = default;
  CNumLongFunction& operator=(const CNumLongFunction&) = default;

  virtual void Setup() {}
  virtual void Finish() {}
  // True while more steps are needed.
  virtual bool Step() = 0;

  // Runs to the end from wherever the computation stands; a finished one returns at once.
  void Run() {
    if (m_runState == kNotStarted) {
      Setup();
      m_runState = kRunning;
    }
    if (m_runState == kRunning) {
      while (Step()) {
      }
      m_runState = kFinished;
      Finish();
    }
  }
  // Back to the start; a running computation is finished first.
  void Invalidate() {
    if (m_runState == kRunning) Finish();
    m_runState = kNotStarted;
  }
  int32_t GetRunState() const { return m_runState; }

 private:
  int32_t m_runState = kNotStarted;
};
