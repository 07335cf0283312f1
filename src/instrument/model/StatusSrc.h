// CStatusSrc: the status fan-out of one analyzer unit. It keeps the port part of the last status block,
// compares each new one with it and tells every registered CStatusSnk what changed, as one of 41
// numbered status items; a new listener first hears all 41. It also carries the per-port data requests
// (one pending requester per port) and the port-mask commands to the device.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "foundation/text/Str.h"
#include "instrument/link/AnalyzerLayouts.h"
#include "instrument/link/DeviceK614.h"

class CInstConfigBase;
class CStatusSrc;

// A status listener. Every operation is empty; ports are 0 to 2.
class CStatusSnk {
 public:
  explicit CStatusSnk(CStatusSrc* source) : m_source(source) {}
  CStatusSnk(const CStatusSnk&) = delete;
  CStatusSnk& operator=(const CStatusSnk&) = delete;
  virtual ~CStatusSnk();

  // Enters the source's table and hears items 0 to 40 at once; refused (false) when the table is full or
  // the listener is there already.
  bool Register();
  bool IsRegistered() const { return m_registered != 0; }
  CStatusSrc* GetStatusSource() const { return m_source; }

  virtual void OnPortSample(int /*port*/, uint16_t /*value*/, const CStr& /*sample*/, const CStr& /*second*/,
                            uint8_t /*flag*/) {}
  virtual void OnPortState(int /*port*/, uint8_t /*runState*/, bool /*failed*/, uint32_t /*progress*/) {}
  virtual void OnPortStep(int /*port*/, uint8_t /*shown*/, uint16_t /*a*/, uint16_t /*b*/) {}
  virtual void OnPortPressures(int /*port*/, uint8_t /*valid*/, float /*pressure*/, float /*relative*/) {}
  virtual void OnPortVolume(int /*port*/, uint8_t /*valid*/, float /*quantity*/) {}
  virtual void OnPortPo(int /*port*/, uint8_t /*valid*/, float /*po*/) {}
  virtual void OnPortMessage(int /*port*/, uint8_t /*shown*/, const CStr& /*text*/) {}
  virtual void OnPortMessageFormat(int /*port*/, const CStr& /*first*/, const CStr& /*second*/) {}
  virtual void OnPortsFailed(uint8_t /*port0*/, uint8_t /*port1*/, uint8_t /*port2*/) {}
  virtual void OnPortsActive(uint8_t /*port0*/, uint8_t /*port1*/, uint8_t /*port2*/) {}
  virtual void OnPortsStepShown(uint8_t /*port0*/, uint8_t /*port1*/, uint8_t /*port2*/) {}
  virtual void OnPortElapsedTime(int /*port*/, uint8_t /*shown*/, int /*minutes*/, int /*seconds*/) {}
  virtual void OnFreeSpaceReady(int /*port*/, uint16_t /*first*/, uint16_t /*second*/) {}
  virtual void OnPoReady(int /*port*/, uint8_t /*readings*/, uint8_t /*value*/, uint16_t /*count*/) {}
  virtual void OnPointsReady(int /*port*/, uint16_t /*held*/, uint16_t /*completed*/) {}
  virtual void OnFreeSpaceReply(const uint8_t* /*record*/) {}
  virtual void OnPoValueReply(const uint8_t* /*record*/) {}
  virtual void OnPoReadingReply(const uint8_t* /*record*/) {}
  virtual void OnPoReadingsReply(const uint8_t* /*record*/) {}
  virtual void OnPointReply(const uint8_t* /*record*/) {}
  virtual void OnPointsReply(const uint8_t* /*record*/) {}
  // The data request of the port will get no answer (the link dropped it): ask again.
  virtual void OnDataRequestDropped(int /*port*/) {}
  virtual void OnSealPrompt(uint8_t /*port0*/, uint8_t /*port1*/, uint8_t /*port2*/) {}
  virtual void OnOutgasRate(float /*rate*/) {}
  virtual void OnStatusBlock(const uint8_t* /*block*/) {}

 private:
  friend class CStatusSrc;
  CStatusSrc* m_source;
  uint16_t m_registered = 0;
  uint8_t m_pendingPorts = 0;  // bit p: the source holds this listener as the requester of port p
};

class CStatusSrc : public CDeviceK614Notify {
 public:
  static constexpr int kMaxSinks = 10;
  static constexpr int kItemCount = 41;
  static constexpr uint32_t kPortPartSize = NAnalyzer::kStatusSize - NAnalyzer::NStatus::kPortPart;
  static constexpr uint8_t kResetMessageCode = 33;
  static constexpr uint32_t kTextFirstMessage = 30199;
  static constexpr uint32_t kTextFormat1 = 30423;
  static constexpr uint32_t kTextFormat2 = 30424;

  // The port part (196 bytes) of the status block the unit started with.
  CStatusSrc(const uint8_t* portPart, CDeviceK614* device, std::shared_ptr<CInstConfigBase> config);
  CStatusSrc(const CStatusSrc&) = delete;
  CStatusSrc& operator=(const CStatusSrc&) = delete;
  ~CStatusSrc() override;

  void BroadcastStatusBlock(const uint8_t* block);
  // Compares the new port part with the stored one and sends the changed items.
  void UpdateStatus(const uint8_t* portPart);
  // Every item of the stored status again to every listener (a fresh status of all ports).
  void RefreshAll();
  // The port's sample as the status views name it; its mass (grams, 0 when unknown) turns the analyzer's
  // quantity adsorbed into the quantity per gram that the views show.
  void SetPortSample(int port, uint16_t value, const CStr& sampleText, const CStr& secondText, uint8_t flag,
                     double mass = 0.0);
  double GetPortSampleMass(int port) const;
  void ResetPortMessage(int port);
  bool AddSink(CStatusSnk* sink);
  void RemoveSink(CStatusSnk* sink);
  int GetSinkCount() const { return m_count; }
  const uint8_t* GetPortStatus() const { return m_status.data(); }
  CDeviceK614* GetDevice() const { return m_device; }

  void RequestFreeSpace(int port, CStatusSnk* sink);
  void RequestPoValue(int port, CStatusSnk* sink);
  void RequestPoReadings(int port, CStatusSnk* sink);
  void RequestPoReading(int port, int16_t index, CStatusSnk* sink);
  void RequestPoints(int port, CStatusSnk* sink);
  void RequestPoint(int port, int16_t index, CStatusSnk* sink);
  void ForwardPortMask23(uint16_t mask);
  void ForwardPortMask24(uint16_t mask);
  void ForwardPortMask25(uint16_t mask);
  void ForwardPortMask26(uint16_t mask);
  void StopServoAndCloseValves();

  // CDeviceK614Notify
  void OnReply103(const uint8_t* record) override;
  void OnReply104(const uint8_t* record) override;
  void OnReply105(const uint8_t* record) override;
  void OnReply106(const uint8_t* record) override;
  void OnReply107(const uint8_t* record) override;
  void OnReply108(const uint8_t* record) override;
  void OnRequestDropped(uint8_t request, int port) override;

 private:
  using PortPart = std::array<uint8_t, kPortPartSize>;
  // The texts of items 22 to 27, made once per notification.
  struct SItemTexts {
    CStr message;
    CStr first;
    CStr second;
  };

  void Notify(int item, CStatusSnk* sink, const SItemTexts& texts) const;
  SItemTexts MakeTexts(int item) const;
  bool SetRequester(int port, CStatusSnk* sink);
  CStatusSnk* TakeRequester(int port);

  CDeviceK614* m_device;
  std::shared_ptr<CInstConfigBase> m_config;
  std::array<CStatusSnk*, kMaxSinks> m_sinks{};
  int m_count = 0;
  CStatusSnk* m_newcomer = nullptr;
  int m_notifyIndex = 0;
  std::array<CStatusSnk*, NAnalyzer::kPortCount> m_requesters{};
  PortPart m_status{};
  std::array<uint16_t, NAnalyzer::kPortCount> m_sampleValue{};
  std::array<CStr, NAnalyzer::kPortCount> m_sampleText;
  std::array<CStr, NAnalyzer::kPortCount> m_secondText;
  std::array<uint8_t, NAnalyzer::kPortCount> m_sampleFlag{};
  std::array<double, NAnalyzer::kPortCount> m_sampleMass{};
};
