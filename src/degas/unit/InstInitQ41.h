// CInstInitQ41: one degas unit's start-up: its configuration and instrument system, the link (TCP, or the
// in-process demonstration unit), the link's start-up protocol, then CInstInitInitQ41, which walks the unit's
// first requests (unit, calibration, confirmation, script state, status, manual status) and hands the unit's
// instrument to its system. A connection that does not come within 30 s, or a walk that is not answered
// within 30 s, gives the start-up up.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "degas/KTRLayouts.h"
#include "degas/link/ComKTRMan.h"
#include "degas/link/ComKTROp.h"
#include "foundation/runtime/TickTimer.h"
#include "instrument/link/CommPhysicalTCP.h"
#include "instrument/units/CommInstInitBase.h"

class CCommDataLink;
class CCommPhysical;
class CInstConfigQ41;
class CInstInitQ41;
class CInstInitStartup;
class CInstrumentSystemQ41;
class CScrCommTransport;

class CInstInitInitQ41 : public CComKTROpFENotify {
 public:
  CInstInitInitQ41(CCommDataLink* link, CInstInitQ41* owner, CInstrumentSystemQ41* system,
                   std::shared_ptr<CInstConfigQ41> config);
  ~CInstInitInitQ41() override;

  void Begin();
  void OnUnitReply(const SKTRUnitReply& reply) override;
  void OnCalibration(const SKTRCalRecord& record) override;
  void OnStartupConfirmed() override;
  void OnStatus(const SKTRStatus& status) override;
  void OnRequestDropped(uint8_t request) override;
  void OnManualStatus(const SKTRManualStatus& status);

 private:
  static constexpr uint8_t kManualRequest = 0xFF;  // the manual channel's status request
  static constexpr uint8_t kNothing = 0xFE;
  // Asks the walk's next request (a request number of the operation channel, or kManualRequest).
  void Await(uint8_t request);

  // The manual channel's requester.
  struct SManualPart : CComKTRManFENotify {
    CInstInitInitQ41* self = nullptr;
    void OnManualStatus(const SKTRManualStatus& status) override { self->OnManualStatus(status); }
    void OnRequestDropped(uint8_t) override { self->OnRequestDropped(kManualRequest); }
  };

  CCommDataLink* m_link;
  CInstInitQ41* m_owner;
  CInstrumentSystemQ41* m_system;
  std::shared_ptr<CInstConfigQ41> m_config;
  std::unique_ptr<CScrCommTransport> m_script;
  std::unique_ptr<CComKTROpFE> m_operation;
  std::unique_ptr<CComKTRManFE> m_manual;
  SManualPart m_manualPart;
  SKTRStatus m_status{};
  bool m_done = false;
  uint8_t m_awaited = kNothing;
  bool m_sending = false;  // a drop reported while a request is asked is its refusal
};

class CInstInitQ41 : public CCommInstInitBase, public CCommPhysicalTCPNotify {
 public:
  static constexpr uint32_t kTextStatusTitle = 1997;
  static constexpr uint32_t kTextConnectFailed = 2367;
  static constexpr uint32_t kTextConnected = 2370;
  static constexpr uint32_t kTextConnectingLong = 2371;
  static constexpr uint32_t kTextStarted = 2532;
  static constexpr int32_t kConnectWaitMs = 30000;
  static constexpr int32_t kFailDelayMs = 10;
  static constexpr int kAddressField = 158;
  static constexpr int kAddressButton = 156;
  static constexpr int kBoardButton = 157;
  enum EConnection : int { kIdle = 0, kConnecting = 1, kFailed = 2 };

  CInstInitQ41(uint16_t unitNumber, bool single);
  ~CInstInitQ41() override;

  CStr GetUnitName() const override;
  void Finish(bool success) override;
  void Abandon() override;
  bool OnLinkTrouble(uint32_t missed) override;
  void OnConnected(CCommPhysicalTCP* link) override;
  void OnConnectFailed(CCommPhysicalTCP* link, int32_t code) override;

  // The walk has built the instrument: the unit enters the degas table.
  void CompleteStartup();
  // The walk went unanswered: the start-up is given up.
  void WalkTimedOut() { Abandon(); }

  uint16_t GetUnitNumber() const { return m_unit; }
  int GetConnectionState() const { return m_connection; }
  bool IsCompleted() const { return m_completed; }
  bool IsSingle() const { return m_single; }
  CInstrumentSystemQ41* GetSystem() const { return m_system; }
  CInstInitStartup* GetStartup() const { return m_startup.get(); }
  CCommDataLink* GetDataLink() const { return m_dataLink.get(); }
  // The demonstration unit's in-process link (none for a TCP unit).
  CCommPhysical* GetPhysical() const { return m_physical.get(); }

 private:
  void BeginProtocol();
  void OnTimer();
  void ReportLost();
  void EndOrNext();

  uint16_t m_unit;
  bool m_single;
  int m_connection = kIdle;
  bool m_completed = false;
  bool m_finished = false;
  bool m_ended = false;
  CTickTimer m_timer;
  std::shared_ptr<CInstConfigQ41> m_config;
  CInstrumentSystemQ41* m_system = nullptr;
  std::unique_ptr<CCommPhysical> m_physical;
  std::unique_ptr<CCommDataLink> m_dataLink;
  std::unique_ptr<CInstInitStartup> m_startup;
  std::unique_ptr<CInstInitInitQ41> m_init;
};
