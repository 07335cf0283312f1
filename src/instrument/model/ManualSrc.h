// CManualSrc: the manual-control command source of an analyzer. Its commands become device requests (and
// a log text for every CManualNotify); the manual part of each status block (its first 328 bytes) is
// compared with the kept copy and every CManualSnk hears the changed items 0 to 32.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "foundation/text/Str.h"
#include "instrument/link/AnalyzerLayouts.h"

class CDeviceK614;
class CDeviceK614Notify;
class CManualSrc;

class CManualSnk {
 public:
  explicit CManualSnk(CManualSrc* source) : m_source(source) {}
  CManualSnk(const CManualSnk&) = delete;
  CManualSnk& operator=(const CManualSnk&) = delete;
  virtual ~CManualSnk();

  // Enters the source's table and hears items 0 to 32; false when the table is full or it is there already.
  bool Register();
  // Items 0 to 32 again.
  void Replay();
  bool IsRegistered() const { return m_registered != 0; }
  CManualSrc* GetManualSource() const { return m_source; }

  virtual void OnValve(int /*valve*/, int /*open*/) {}
  virtual void OnManifoldTemperature(double /*first*/, double /*second*/) {}
  virtual void OnPressure(int /*index*/, double /*value*/, double /*second*/) {}
  virtual void OnServo(const uint8_t* /*record*/) {}
  virtual void OnElevator(const uint8_t* /*record*/) {}
  virtual void OnCalibrationBlock(const uint8_t* /*block*/) {}
  virtual void OnGasName1(const CStr& /*text*/) {}
  virtual void OnGasName2(const CStr& /*text*/) {}
  virtual void OnGasName3(const CStr& /*text*/) {}
  virtual void OnReportedValue(uint32_t /*value*/) {}
  virtual void OnReportedFlag(uint32_t /*value*/) {}
  virtual void OnUpdateEnd() {}

 private:
  friend class CManualSrc;
  uint16_t m_registered = 0;
  CManualSrc* m_source;
};

// A listener of the log texts of the manual commands.
class CManualNotify {
 public:
  explicit CManualNotify(CManualSrc* source) : m_source(source) {}
  CManualNotify(const CManualNotify&) = delete;
  CManualNotify& operator=(const CManualNotify&) = delete;
  virtual ~CManualNotify();

  void Register();
  virtual void OnManualNote(const CStr& /*text*/) {}

 private:
  friend class CManualSrc;
  uint16_t m_registered = 0;
  CManualSrc* m_source;
};

class CManualSrc {
 public:
  static constexpr int kMaxSinks = 20;
  static constexpr int kItemCount = 33;
  static constexpr int kValveCount = 17;
  static constexpr uint32_t kStatusSize = NAnalyzer::NStatus::kPortPart;
  static constexpr uint32_t kQuestionedValves = 0x1E00;

  // The first 328 bytes of the status block known at construction.
  CManualSrc(CDeviceK614* device, const uint8_t* status);
  CManualSrc(const CManualSrc&) = delete;
  CManualSrc& operator=(const CManualSrc&) = delete;
  ~CManualSrc();

  static uint32_t ValveMask(int valve);

  void CloseValve(int valve);
  void OpenValve(int valve, CDeviceK614Notify* answer = nullptr);
  void SendValveRequest2(int valve, CDeviceK614Notify* answer = nullptr);
  void SetServo(bool on, double target, uint16_t mode);
  void SwitchServo(bool on);
  void MoveElevator(uint8_t command);
  void SendRequest8(uint16_t selection, double referencePressure, uint32_t timeStamp);
  void SendRequest9();
  void SendRequest10();
  void SendRequest11(double temperature, uint32_t timeStamp);
  void SendRequest12(double volume1, double volume2, double volume3, uint32_t timeStamp);
  void SendRequest13(double a, double b, double c, uint32_t timeStamp);
  void SendRequest27();

  void OnStatus(const uint8_t* block);
  void SetReportedValue(uint32_t value);
  void SetReportedFlag(uint32_t flag);
  void SetGasName1(const CStr& text) { SetGasName(0, text); }
  void SetGasName2(const CStr& text) { SetGasName(1, text); }
  void SetGasName3(const CStr& text) { SetGasName(2, text); }
  const CStr& GetGasName(int index) const {
    return m_gasNames[static_cast<size_t>(index < 0 || index > 2 ? 0 : index)];
  }

  bool AddSink(CManualSnk* sink);
  void RemoveSink(CManualSnk* sink);
  void ReplayTo(CManualSnk* sink);
  void AddNotify(CManualNotify* listener);
  void RemoveNotify(CManualNotify* listener);
  int GetSinkCount() const { return m_count; }
  const uint8_t* GetStatus() const { return m_status.data(); }
  CDeviceK614* GetDevice() const { return m_device; }

 private:
  void SetGasName(int index, const CStr& text);
  void NotifyAll(int item);
  void NotifySink(CManualSnk* sink, int item) const;
  void Note(const CStr& text);

  CDeviceK614* m_device;
  std::array<uint8_t, kStatusSize> m_status{};
  uint32_t m_reportedValue = 0;
  uint32_t m_reportedFlag = 0;
  std::array<CStr, 3> m_gasNames;
  std::array<CManualSnk*, kMaxSinks> m_sinks{};
  int m_count = 0;
  CManualSnk* m_replayTarget = nullptr;
  int m_fanOutIndex = 0;
  std::vector<CManualNotify*> m_notifies;
};
