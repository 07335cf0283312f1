#include "app/BaseApp.h"

#include "foundation/runtime/InterruptQueue.h"
#include "foundation/runtime/TickTimer.h"
#include "platform/win/WindowSystem.h"

CBaseApp::~CBaseApp() { DetachFromLoop(); }

void CBaseApp::AttachToLoop() {
  DetachFromLoop();
  auto& system = platform::win::System();
  m_tickHook = system.AddTickHook([] { TickTimerProc(); });
  m_idleHook = system.AddIdleHook([this](long count) { return OnIdle(count); });
}

void CBaseApp::DetachFromLoop() {
  auto& system = platform::win::System();
  if (m_tickHook) system.RemoveTickHook(m_tickHook);
  if (m_idleHook) system.RemoveIdleHook(m_idleHook);
  m_tickHook = m_idleHook = 0;
}

bool CBaseApp::OnIdle(long idleCount) {
  bool more = OnFrameworkIdle(idleCount);
  if (idleCount < 2) return true;
  if (ServeInterruptQueues()) more = true;
  return more;
}

bool CBaseApp::OnFrameworkIdle(long /*idleCount*/) { return false; }
