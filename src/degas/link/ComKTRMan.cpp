/*
 * Matches manual status answers to waiting requesters on the program's side and sorts incoming
 * requests on the unit's side.
 */
#include "degas/link/ComKTRMan.h"

#include <cstring>

CComKTRManFENotify::CComKTRManFENotify(CComKTRManFE* frontEnd) {
  if (frontEnd != nullptr) frontEnd->Attach(this);
}

CComKTRManFE::~CComKTRManFE() = default;

bool CComKTRManFE::QueryManualStatus(CComKTRManFENotify* requester) {
  return SendRequest(m_ring, kQueryManualStatus, nullptr, 0, requester);
}

void CComKTRManFE::OnMessage(uint8_t type, uint8_t* buffer, uint32_t size) {
  // Checked before Take, so a malformed answer does not use up a waiting requester.
  if (type != kManualStatus || buffer == nullptr || size != sizeof(SKTRManualStatus)) return;
  auto* r = static_cast<CComKTRManFENotify*>(m_ring.Take());
  if (r == nullptr) return;
  SKTRManualStatus status;
  std::memcpy(&status, buffer, sizeof status);
  r->OnManualStatus(status);
}

void CComKTRManFE::OnReset() {
  CComKTRManBase::OnReset();
  m_ring.DropAll();
}

void CComKTRManDemoBase::OnMessage(uint8_t type, uint8_t* buffer, uint32_t size) {
  // A script with a length but no buffer is dropped; one of size 0 passes.
  if (type == kQueryManualStatus)
    OnStatusRequest();
  else if (type == kRunManualScript && (buffer != nullptr || size == 0))
    OnScript(size, buffer);
}
