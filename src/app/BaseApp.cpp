#include "app/BaseApp.h"

#include "foundation/InterruptQueue.h"

bool CBaseApp::OnIdle(long idleCount) {
  bool more = OnFrameworkIdle(idleCount);
  if (idleCount < 2) return true;
  if (ServeInterruptQueues()) more = true;
  return more;
}

bool CBaseApp::OnFrameworkIdle(long /*idleCount*/) { return false; }
