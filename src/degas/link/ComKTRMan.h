// The manual channel of a degas unit (channel 27): the program polls the manual status (request 0, answer
// 100 of 192 bytes, to the oldest waiting requester as on the operation channel) and sends manual commands as
// one-record compiled scripts (request 1). CComKTRManDemoBase is the unit's end.
#pragma once

#include <cstdint>

#include "degas/KTRLayouts.h"
#include "degas/link/KTRTransport.h"

class CComKTRManTypes {
 public:
  static constexpr int32_t kChannel = 27;
  enum EMessage : uint8_t { kQueryManualStatus = 0, kRunManualScript = 1, kManualStatus = 100 };
  // The largest manual script the unit takes.
  static constexpr uint32_t kMaxScript = 65536;
};

class CComKTRManBase : public CKTRTransport, public CComKTRManTypes {
 public:
  explicit CComKTRManBase(CCommDataLink* link) : CKTRTransport(link, kChannel) {}
};

class CComKTRManFE;

class CComKTRManFENotify : public CComKTRManTypes, public CKTRRequester {
 public:
  CComKTRManFENotify() = default;
  // Attached to the front end at once; it detaches when destroyed.
  explicit CComKTRManFENotify(CComKTRManFE* frontEnd);
  virtual void OnManualStatus(const SKTRManualStatus& /*status*/) {}
};

class CComKTRManFE : public CComKTRManBase {
 public:
  explicit CComKTRManFE(CCommDataLink* link) : CComKTRManBase(link) {}
  ~CComKTRManFE() override;

  // As the requests of the operation channel: refused (logged, requester told) while 32 wait.
  bool QueryManualStatus(CComKTRManFENotify* requester);
  bool RunManualScript(uint32_t length, const uint8_t* bytes) { return SendCopy(kRunManualScript, bytes, length); }

  void Attach(CComKTRManFENotify* listener) { m_ring.Attach(listener); }
  void Detach(CComKTRManFENotify* listener) { m_ring.Detach(listener); }
  int WaitingRequests() const { return m_ring.Waiting(); }

 protected:
  bool KeepsPayload(uint8_t type, uint32_t size) const override {
    return type == kManualStatus && size == sizeof(SKTRManualStatus);
  }
  void OnMessage(uint8_t type, uint8_t* buffer, uint32_t size) override;
  void OnReset() override;

 private:
  CKTRRequestRing m_ring;
};

class CComKTRManDemoBase : public CComKTRManBase {
 public:
  explicit CComKTRManDemoBase(CCommDataLink* link) : CComKTRManBase(link) {}

 protected:
  virtual void OnStatusRequest() = 0;
  virtual void OnScript(uint32_t length, const uint8_t* bytes) = 0;
  void SendManualStatus(const SKTRManualStatus& status) { SendCopy(kManualStatus, &status, sizeof status); }

  bool KeepsPayload(uint8_t type, uint32_t size) const override {
    return type == kRunManualScript && size <= kMaxScript;
  }
  uint32_t MaxMessageSize(uint8_t type) const override { return type == kRunManualScript ? kMaxScript : kChunk; }
  void OnMessage(uint8_t type, uint8_t* buffer, uint32_t size) override;
};
