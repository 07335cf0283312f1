// One-shot millisecond timers on the shared 100 ms tick, and a stopwatch on the same tick clock.
// The loop of the user-interface thread calls TickTimerProc every 100 ms; the tick count comes from
// the injectable clock of the platform layer. Timers are used on that thread only.
#pragma once

#include <cstdint>
#include <functional>

// The current tick (milliseconds, unsigned 32-bit, wrapping).
uint32_t GetTickNow();

// True when tick t is reached at tick now, wrap-safe.
inline bool IsTickReached(uint32_t t, uint32_t now) { return static_cast<uint32_t>(now - t) <= 0x7FFFFFFFu; }

class CTickStopwatch {
 public:
  CTickStopwatch() { Restart(); }

  void Restart();
  void Pause();
  void Resume();
  uint32_t GetElapsed() const;
  bool IsPaused() const { return m_paused; }

 private:
  uint32_t m_startTick = 0;
  uint32_t m_pauseTick = 0;
  bool m_paused = false;
};

class CTickTimer {
 public:
  using Callback = std::function<void()>;

  CTickTimer();
  ~CTickTimer();
  CTickTimer(const CTickTimer&) = delete;
  CTickTimer& operator=(const CTickTimer&) = delete;

  void SetCallback(const Callback& callback);
  // (Re)starts the timer: due after ms milliseconds, placed before the timers due at the same tick.
  void Start(int32_t ms);
  // Unlinks the timer; the callback is kept.
  void Stop();
  bool IsActive() const { return m_active != 0; }

  uint32_t GetDueTick() const { return m_dueTick; }
  int32_t GetInterval() const { return m_interval; }
  const CTickStopwatch& GetStopwatch() const { return m_stopwatch; }

 private:
  friend void TickTimerService();
  friend struct TickTimerFiring;
  static CTickTimer* NextDue(uint32_t now);
  void Link();
  void Unlink();

  Callback m_callback;
  CTickTimer* m_previous = nullptr;
  CTickTimer* m_next = nullptr;
  uint32_t m_dueTick = 0;
  int m_active = 0;
  int32_t m_interval = 0;
  CTickStopwatch m_stopwatch;
};

// Fires every due timer, earliest first, reading the tick once for the pass.
void TickTimerService();
// The periodic 100 ms entry of the loop.
void TickTimerProc();
// True once a timer has been made, so the loop knows to run the 100 ms tick.
bool IsTickTimerSet();
