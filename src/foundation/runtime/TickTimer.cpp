#include "foundation/runtime/TickTimer.h"

#include <utility>

#include "platform/os/Clock.h"

namespace {

CTickTimer* g_head = nullptr;
bool g_timerSet = false;

// The timer whose callback is running, per nesting level of the service. Its callback is held by the
// service during the call, so a callback may destroy its own timer or give it a new callback.
struct SFiringFrame {
  CTickTimer* timer;
  bool callbackReplaced;
  SFiringFrame* outer;
};
SFiringFrame* g_firing = nullptr;

}  // namespace

uint32_t GetTickNow() { return platform::clock::TickCount(); }

// ---- CTickStopwatch

void CTickStopwatch::Restart() {
  m_startTick = GetTickNow();
  m_paused = false;
}

void CTickStopwatch::Pause() {
  if (m_paused) return;
  m_pauseTick = GetTickNow();
  m_paused = true;
}

void CTickStopwatch::Resume() {
  if (!m_paused) return;
  m_startTick += GetTickNow() - m_pauseTick;
  m_paused = false;
}

uint32_t CTickStopwatch::GetElapsed() const {
  return m_paused ? m_pauseTick - m_startTick : GetTickNow() - m_startTick;
}

// ---- CTickTimer

CTickTimer::CTickTimer() { g_timerSet = true; }

CTickTimer::~CTickTimer() {
  Unlink();
  for (SFiringFrame* frame = g_firing; frame != nullptr; frame = frame->outer)
    if (frame->timer == this) frame->timer = nullptr;
}

void CTickTimer::SetCallback(const Callback& callback) {
  m_callback = callback;
  for (SFiringFrame* frame = g_firing; frame != nullptr; frame = frame->outer)
    if (frame->timer == this) frame->callbackReplaced = true;
}

void CTickTimer::Start(int32_t ms) {
  Unlink();
  m_active = 1;
  m_interval = ms;
  m_stopwatch.Restart();
  m_dueTick = GetTickNow() + static_cast<uint32_t>(ms);
  Link();
}

void CTickTimer::Stop() {
  Unlink();
  m_active = 0;
}

void CTickTimer::Link() {
  CTickTimer* previous = nullptr;
  CTickTimer* at = g_head;
  while (at != nullptr && !IsTickReached(m_dueTick, at->m_dueTick)) {
    previous = at;
    at = at->m_next;
  }
  m_previous = previous;
  m_next = at;
  if (at != nullptr) at->m_previous = this;
  if (previous != nullptr)
    previous->m_next = this;
  else
    g_head = this;
}

void CTickTimer::Unlink() {
  bool linked = m_previous != nullptr || g_head == this;
  if (!linked) return;
  if (m_previous != nullptr)
    m_previous->m_next = m_next;
  else
    g_head = m_next;
  if (m_next != nullptr) m_next->m_previous = m_previous;
  m_previous = m_next = nullptr;
}

// Puts the callback back unless the timer was destroyed or given another one, also on a throw.
struct TickTimerFiring {
  SFiringFrame frame;
  CTickTimer::Callback callback;
  explicit TickTimerFiring(CTickTimer* t) : frame{t, false, g_firing}, callback(std::move(t->m_callback)) {
    t->m_callback = nullptr;
    g_firing = &frame;
  }
  ~TickTimerFiring() {
    g_firing = frame.outer;
    if (frame.timer != nullptr && !frame.callbackReplaced) frame.timer->m_callback = std::move(callback);
  }
};

namespace {

bool IsFiring(const CTickTimer* timer) {
  for (const SFiringFrame* frame = g_firing; frame != nullptr; frame = frame->outer)
    if (frame->timer == timer) return true;
  return false;
}

}  // namespace

// The earliest due timer whose callback is not running. A timer found due by a nested pass (a modal loop
// inside its own callback) stays linked and is left to a pass after its callback has returned.
CTickTimer* CTickTimer::NextDue(uint32_t now) {
  for (CTickTimer* at = g_head; at != nullptr && IsTickReached(at->m_dueTick, now); at = at->m_next)
    if (!IsFiring(at)) return at;
  return nullptr;
}

void TickTimerService() {
  const uint32_t now = GetTickNow();
  while (CTickTimer* timer = CTickTimer::NextDue(now)) {
    timer->Unlink();
    timer->m_active = 0;
    if (!timer->m_callback) continue;
    TickTimerFiring firing(timer);
    firing.callback();
  }
}

void TickTimerProc() { TickTimerService(); }

bool IsTickTimerSet() { return g_timerSet; }
