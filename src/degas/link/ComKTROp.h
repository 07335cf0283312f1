// The operation channel of a degas unit (channel 26): numbered requests with fixed payloads, answered in the
// order received. CComKTROpFE is the program's end: a request that expects an answer queues its requester,
// and each answer goes to the oldest one. CComKTROpDemoBase is the unit's end, as the demonstration unit
// runs it: one handler per request.
#pragma once

#include <cstdint>

#include "degas/KTRLayouts.h"
#include "degas/link/KTRTransport.h"

class CComKTROpTypes {
 public:
  static constexpr int32_t kChannel = 26;
  enum ERequest : uint8_t {
    kQueryUnit = 0,
    kGetCalibration = 1,
    kSetCalibration = 2,
    kConfirmStartup = 3,
    kSetPressureScale = 4,
    kSetVacuumLevel = 5,
    kReserved = 6,
    kReadVacuum = 7,
    kReadPressure = 8,
    kGetStatus = 9,
    kStartDegas = 10,
    kStartEvacuate = 11,
    kStartBackfill = 12,
    kHoldPort = 13,
    kStopPort = 14,
    kClearPort = 15,
    kContinuePort = 16,
    kLastRequest = 16
  };
  enum EAnswer : uint8_t {
    kUnitReply = 100,
    kCalibration = 101,
    kCalibrationStored = 102,
    kStartupConfirmed = 103,
    kSettingResult = 104,
    kVacuumReading = 105,
    kPressureReading = 106,
    kStatus = 107
  };
  static constexpr uint32_t kAnyLength = 0xFFFFFFFFu;
  // The payload size of an answer (kAnyLength for 102 and 103, whose payload is not read); 0 for a type
  // that is no answer.
  static uint32_t AnswerSize(uint8_t type);
  // The payload size the unit checks for a request; kAnyLength for those it does not check.
  static uint32_t RequestSize(uint8_t type);
};

class CComKTROpBase : public CKTRTransport, public CComKTROpTypes {
 public:
  explicit CComKTROpBase(CCommDataLink* link) : CKTRTransport(link, kChannel) {}
};

class CComKTROpFE;

// A requester of the operation channel; slot n receives answer 100 + n.
class CComKTROpFENotify : public CComKTROpTypes, public CKTRRequester {
 public:
  CComKTROpFENotify() = default;
  // Attached to the front end at once; it detaches when destroyed.
  explicit CComKTROpFENotify(CComKTROpFE* frontEnd);
  virtual void OnUnitReply(const SKTRUnitReply& /*reply*/) {}
  virtual void OnCalibration(const SKTRCalRecord& /*record*/) {}
  virtual void OnCalibrationStored() {}
  virtual void OnStartupConfirmed() {}
  virtual void OnSettingResult(int32_t /*result*/) {}
  virtual void OnVacuumReading(float /*reading*/) {}
  virtual void OnPressureReading(float /*reading*/) {}
  virtual void OnStatus(const SKTRStatus& /*status*/) {}
};

class CComKTROpFE : public CComKTROpBase {
 public:
  explicit CComKTROpFE(CCommDataLink* link) : CComKTROpBase(link) {}
  ~CComKTROpFE() override;

  // Each answers whether the request went to the transport. A request that expects an answer is refused
  // (logged, its requester told) while 32 requests wait.
  bool QueryUnit(CComKTROpFENotify* requester) { return Request(kQueryUnit, nullptr, 0, requester); }
  bool GetCalibration(int32_t selector, CComKTROpFENotify* requester);
  bool SetCalibration(const SKTRCalRecord& record, CComKTROpFENotify* requester);
  bool ConfirmStartup(CComKTROpFENotify* requester) { return Request(kConfirmStartup, nullptr, 0, requester); }
  bool SetPressureScale(const SKTRCalValue& value, CComKTROpFENotify* requester);
  bool SetVacuumLevel(const SKTRCalValue& value, CComKTROpFENotify* requester);
  bool ReadVacuum(CComKTROpFENotify* requester) { return Request(kReadVacuum, nullptr, 0, requester); }
  bool ReadPressure(CComKTROpFENotify* requester) { return Request(kReadPressure, nullptr, 0, requester); }
  bool GetStatus(CComKTROpFENotify* requester) { return Request(kGetStatus, nullptr, 0, requester); }
  bool StartDegas(const SKTRDegasProgram& program) { return SendCopy(kStartDegas, &program, sizeof program); }
  bool StartEvacuate(const SKTREvacuate& record) { return SendCopy(kStartEvacuate, &record, sizeof record); }
  bool StartBackfill(const SKTRBackfill& record) { return SendCopy(kStartBackfill, &record, sizeof record); }
  bool HoldPort(int32_t port) { return SendCopy(kHoldPort, &port, sizeof port); }
  bool StopPort(int32_t port) { return SendCopy(kStopPort, &port, sizeof port); }
  bool ClearPort(int32_t port) { return SendCopy(kClearPort, &port, sizeof port); }
  bool ContinuePort(int32_t port) { return SendCopy(kContinuePort, &port, sizeof port); }

  void Attach(CComKTROpFENotify* listener) { m_ring.Attach(listener); }
  void Detach(CComKTROpFENotify* listener) { m_ring.Detach(listener); }
  int WaitingRequests() const { return m_ring.Waiting(); }

 protected:
  bool KeepsPayload(uint8_t type, uint32_t size) const override;
  void OnMessage(uint8_t type, uint8_t* buffer, uint32_t size) override;
  void OnReset() override;

 private:
  bool Request(uint8_t type, const void* payload, uint32_t size, CComKTROpFENotify* requester);

  CKTRRequestRing m_ring;
};

// The unit's end: a request of the wrong size only has its payload freed; others reach their handler.
class CComKTROpDemoBase : public CComKTROpBase {
 public:
  explicit CComKTROpDemoBase(CCommDataLink* link) : CComKTROpBase(link) {}

 protected:
  virtual void OnQueryUnit() = 0;
  virtual void OnGetCalibration(int32_t selector) = 0;
  virtual void OnSetCalibration(const SKTRCalRecord& record) = 0;
  virtual void OnConfirmStartup() = 0;
  virtual void OnSetPressureScale(const SKTRCalValue& value) = 0;
  virtual void OnSetVacuumLevel(const SKTRCalValue& value) = 0;
  virtual void OnReservedRequest(const uint8_t* payload) = 0;  // 8 bytes
  virtual void OnReadVacuum() = 0;
  virtual void OnReadPressure() = 0;
  virtual void OnGetStatus() = 0;
  virtual void OnStartDegas(const SKTRDegasProgram& program) = 0;
  virtual void OnStartEvacuate(const SKTREvacuate& record) = 0;
  virtual void OnStartBackfill(const SKTRBackfill& record) = 0;
  virtual void OnHoldPort(int32_t port) = 0;
  virtual void OnStopPort(int32_t port) = 0;
  virtual void OnClearPort(int32_t port) = 0;
  virtual void OnContinuePort(int32_t port) = 0;

  // The answers.
  void SendUnitReply(const SKTRUnitReply& reply) { SendCopy(kUnitReply, &reply, sizeof reply); }
  void SendCalibration(const SKTRCalRecord& record) { SendCopy(kCalibration, &record, sizeof record); }
  void SendCalibrationStored() { SendCopy(kCalibrationStored, nullptr, 0); }
  void SendStartupConfirmed() { SendCopy(kStartupConfirmed, nullptr, 0); }
  void SendSettingResult(int32_t result) { SendCopy(kSettingResult, &result, sizeof result); }
  void SendVacuumReading(float reading) { SendCopy(kVacuumReading, &reading, sizeof reading); }
  void SendPressureReading(float reading) { SendCopy(kPressureReading, &reading, sizeof reading); }
  void SendStatus(const SKTRStatus& status) { SendCopy(kStatus, &status, sizeof status); }

  bool KeepsPayload(uint8_t type, uint32_t size) const override;
  void OnMessage(uint8_t type, uint8_t* buffer, uint32_t size) override;
};
