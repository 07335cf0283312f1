// CDeviceK614: the analyzer's device front end on channel 1: numbered requests 0 to 27 out, messages 100
// to 113 back, each expected answer taken by the listener that its request put into the answer's slot.
// CDeviceK614Notify: the listener interface (every operation empty).
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "instrument/link/CommTransport.h"

class CDeviceK614Notify {
 public:
  virtual ~CDeviceK614Notify() = default;
  virtual void OnStatusBlock(const uint8_t* /*block*/) {}
  virtual void OnReferencePressure(float /*pressure*/) {}
  virtual void OnAnalysisReceived(uint8_t /*port*/) {}
  virtual void OnCalibrationAccepted() {}
  virtual void OnReply103(const uint8_t* /*payload*/) {}
  virtual void OnReply104(const uint8_t* /*payload*/) {}
  virtual void OnReply105(const uint8_t* /*payload*/) {}
  virtual void OnReply106(const uint8_t* /*payload*/) {}
  virtual void OnReply107(const uint8_t* /*payload*/) {}
  virtual void OnReply108(const uint8_t* /*payload*/) {}
  virtual void OnScaleResult(int /*flag*/) {}
  virtual void OnValveQuestion(int16_t /*code*/, uint16_t /*value1*/, uint32_t /*value2*/) {}
  virtual void OnValveQuestion2(int16_t /*code*/, uint16_t /*value1*/, uint32_t /*value2*/) {}
  virtual void OnReply113() {}
  // Slot 15: the request will get no answer (the link was reset or dropped, or it could not be queued);
  // its slot is empty again. Port -1 for requests without a port.
  virtual void OnRequestDropped(uint8_t /*request*/, int /*port*/) {}
};

class CDeviceK614 : public CCommOperationBase {
 public:
  static constexpr int32_t kChannel = 1;

  explicit CDeviceK614(CCommDataLink* link);
  ~CDeviceK614() override;

  void RequestStatus(CDeviceK614Notify* listener);
  void RequestValves(uint32_t closeMask, uint32_t openMask, CDeviceK614Notify* listener);
  void RequestValves2(uint32_t valveMask, CDeviceK614Notify* listener);
  void RequestServo(bool on, double target, uint16_t mode);
  void RequestServoSwitch(bool on);
  void RequestElevator(uint8_t command);
  void RequestPressureScaleCalibration(uint16_t selection, double referencePressure, uint32_t timeStamp);
  void RequestScaleReset();
  void RequestCalibrationReset();
  // The temperature in kelvin; the analyzer takes it less 273.1499938964844.
  void RequestTemperatureCalibration(double kelvin, uint32_t timeStamp);
  void RequestPortVolumes(double volume1, double volume2, double volume3, uint32_t timeStamp);
  void RequestVolumes(double system, double lowPressure, double reference, uint32_t timeStamp);
  // The record stays the caller's until the request is reported sent (it must live that long).
  void RequestLoadCalibration(const uint8_t* record, CDeviceK614Notify* listener);
  void RequestStoreCalibration(const uint8_t* record, CDeviceK614Notify* listener);
  // The block (170,392 bytes) is copied; its first u16 is the port index.
  void RequestAnalysis(const uint8_t* block, CDeviceK614Notify* listener);
  void RequestFreeSpaceRecord(uint8_t port, CDeviceK614Notify* listener);
  void RequestPoValueRecord(uint8_t port, CDeviceK614Notify* listener);
  void RequestPoReadingList(uint8_t port, CDeviceK614Notify* listener);
  void RequestPoReadingRecord(uint8_t port, int16_t index, CDeviceK614Notify* listener);
  void RequestPointList(uint8_t port, CDeviceK614Notify* listener);
  void RequestPointRecord(uint8_t port, int16_t index, CDeviceK614Notify* listener);
  void RequestSealContinue(uint16_t mask) { SendMask(23, mask); }
  void RequestSetPortsFailed(uint16_t mask) { SendMask(24, mask); }
  void RequestClearPortsFailed(uint16_t mask) { SendMask(25, mask); }
  void RequestStopPorts(uint16_t mask) { SendMask(26, mask); }
  void RequestReferencePressure();

  void SetReferencePressureListener(CDeviceK614Notify* listener) { m_referenceListener = listener; }
  void SetScaleResultListener(CDeviceK614Notify* listener) { m_scaleListener = listener; }
  // Forgets a listener that goes away in every slot it holds.
  void RemoveListener(CDeviceK614Notify* listener);

  // The largest payload accepted for a message type (0 for none; outside 100 to 113 nothing).
  static uint32_t MaxPayload(uint8_t type);
  static uint32_t ExactPayload(uint8_t type);

 protected:
  void OnReset() override;
  void OnMessageSent(uint8_t type, const uint8_t* data, uint32_t size) override;
  void OnMessageDropped(uint8_t type, const uint8_t* data, uint32_t size) override;
  uint32_t MaxMessageSize(uint8_t type) const override { return MaxPayload(type); }
  uint8_t* GetReceiveBuffer(uint8_t type, uint32_t size) override;
  void OnMessage(uint8_t type, uint8_t* buffer, uint32_t size) override;

 private:
  struct SSlot {
    CDeviceK614Notify* listener = nullptr;
    uint8_t request = 0;
  };
  // The one-shot slots: status, calibration, 3 analysis, 3 x A, 3 x B, 3 x C, message 113.
  enum : int {
    kStatusSlot = 0,
    kCalibrationSlot = 1,
    kAnalysisSlot = 2,
    kSlotA = 5,
    kSlotB = 8,
    kSlotC = 11,
    kSlot113 = 14,
    kSlotCount = 15
  };

  uint8_t* NewPayload(uint32_t size);
  void ReleasePayload(const uint8_t* data);
  void Send(uint8_t type, const uint8_t* payload, uint32_t size, int slot = -1, CDeviceK614Notify* listener = nullptr);
  void SendPortRequest(uint8_t type, uint8_t port, int firstSlot, CDeviceK614Notify* listener);
  void SendIndexedRequest(uint8_t type, uint8_t port, int16_t index, int firstSlot, CDeviceK614Notify* listener);
  void SendMask(uint8_t type, uint16_t mask);
  void DropSlot(int slot);
  CDeviceK614Notify* TakeSlot(int slot);

  std::array<SSlot, kSlotCount> m_slots{};
  CDeviceK614Notify* m_referenceListener = nullptr;
  CDeviceK614Notify* m_scaleListener = nullptr;
  std::array<CDeviceK614Notify*, 4> m_valveListeners{};
  std::array<CDeviceK614Notify*, 4> m_valveListeners2{};
  std::map<const uint8_t*, std::unique_ptr<uint8_t[]>> m_payloads;  // sent payloads the device owns
  // Analysis-block copies kept for the next request (a block is 170,392 bytes: fresh memory each time
  // would cost more than sending it).
  std::vector<std::unique_ptr<uint8_t[]>> m_blockPool;
  std::set<const uint8_t*> m_analysisPayloads;
};
