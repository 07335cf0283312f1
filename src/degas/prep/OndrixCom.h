// The preparation-unit protocol on one channel of the simple device link: identification ("GSN", "QRY",
// "EXE"), the continuous status poll ("STT") and the port commands. A status reply raises the port events
// of COndrixSnk on the owner.
#pragma once

#include <cstdint>
#include <string>

#include "degas/prep/OndrixReply.h"
#include "degas/prep/SimpleCom.h"

class COndrixSnk {
 public:
  virtual ~COndrixSnk() = default;
  virtual int32_t OnIdentified(const CStr& /*model*/, const CStr& /*first*/, const CStr& /*serial*/) { return 0; }
  virtual void OnCommunicationLost() {}
  virtual void OnPortState(uint16_t /*port*/, uint16_t /*temperature*/, uint16_t /*setPoint*/, uint16_t /*valve*/) {}
  virtual void OnPortIdle(uint16_t /*port*/) {}
  virtual void OnPortRamping(uint16_t /*port*/, uint16_t /*step*/) {}
  virtual void OnPortSoaking(uint16_t /*port*/, uint16_t /*step*/, uint16_t /*remaining*/) {}
  virtual void OnPortComplete(uint16_t /*port*/) {}
  virtual void OnPortNoMessage(uint16_t /*port*/) {}
  virtual void OnPortMessageS(uint16_t /*port*/, uint16_t /*step*/, uint16_t /*minute*/) {}
  virtual void OnPortMessageF(uint16_t /*port*/, uint16_t /*minute*/) {}
  virtual void OnPortMessageT(uint16_t /*port*/, uint16_t /*minute*/, uint16_t /*t1*/, uint16_t /*t2*/) {}
  virtual void OnPortMessageE(uint16_t /*port*/, uint16_t /*minute*/) {}
  virtual void OnPortMessageK(uint16_t /*port*/, uint16_t /*minute*/) {}
  virtual void OnPortMessageC(uint16_t /*port*/, uint16_t /*minute*/) {}
  virtual void OnPortUpdateEnd(uint16_t /*port*/) {}
  // After the events of a whole status reply (the unit shows the boxes it held back).
  virtual void OnStatusEnd() {}
};

class COndrixCom : public CSimpleComChannel {
 public:
  enum EIdentState : int32_t {
    kStopped = 0,
    kSerialPending = 1,
    kIdentityPending = 2,
    kStartPending = 3,
    kIdentityAfterStart = 4,
    kIdentified = 5,
  };
  static constexpr int32_t kQueryTimeoutMs = 10000;
  static constexpr int32_t kStartDelayMs = 3000;
  static constexpr int32_t kCommandDelayMs = 10;

  COndrixCom(CSimpleCom* link, int32_t address) : CSimpleComChannel(link, address) {}

  void SetOwner(COndrixSnk* owner) { m_owner = owner; }
  void ClearOwner() { m_owner = nullptr; }

  void RequestSerialNumber();
  bool CancelPort(int port) { return Command("CAN", port, ""); }
  bool ClearPortMessage(int port) { return Command("CLR", port, ""); }
  bool SetValve(int port, bool open) { return Command("VAL", port, open ? "O" : "C"); }
  bool SendSkip(int port) { return Command("SKP", port, ""); }
  bool SetPortTemperature(int port, uint32_t celsius);
  bool SendDegasTable(int port, const NOndrix::SDegasStep* steps, int count);

  void OnIdle() override;

 protected:
  void AfterCommandSent(const std::string& frame) override;
  void OnRequestFailed(const SRequest& request) override;
  void InterpretReply(const std::string& reply) override;

 private:
  bool Command(const char* request, int port, const char* tail);
  void RaiseStatus(const NOndrix::StatusTable& table);

  COndrixSnk* m_owner = nullptr;
};
