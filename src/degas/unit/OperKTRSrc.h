// COperKTRSrc: a degas unit's operation-status fan-out. It keeps the last status record, and for each new
// one tells its sinks (COperKTRSnk) what changed, item by item: the six ports' status codes with their texts,
// the port titles other parts gave since, the unit word, the unit value given since, and the end of the
// changes. Sinks may attach and detach while it notifies.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "degas/KTRLayouts.h"
#include "foundation/text/Str.h"

class CComKTROpFE;
class CInstConfigQ41;
class CScrLogMonitor;
class CScrPortLog;
class COperKTRSrc;

class COperKTRSnk {
 public:
  COperKTRSnk() = default;
  COperKTRSnk(const COperKTRSnk&) = delete;
  COperKTRSnk& operator=(const COperKTRSnk&) = delete;
  virtual ~COperKTRSnk();

  // Joins the source (the one held when none is given) and hears its whole current state at once.
  void Attach(COperKTRSrc* source = nullptr);
  void Detach();
  COperKTRSrc* GetSource() const { return m_source; }

  virtual void OnUnitWord(int32_t /*word*/) {}
  virtual void OnPortStatus(int /*port*/, int32_t /*code*/, const CStr& /*text*/) {}
  virtual void OnPortText(int /*port*/, const CStr& /*text*/) {}
  virtual void OnUnitValue(float /*value*/) {}
  virtual void OnChangesEnd() {}

 private:
  COperKTRSrc* m_source = nullptr;
};

class COperKTRSrc {
 public:
  static constexpr int kItems = 15;
  static constexpr int kItemUnitWord = 12;
  static constexpr int kItemUnitValue = 13;
  static constexpr int kItemChangesEnd = 14;

  COperKTRSrc(const SKTRStatus& first, CComKTROpFE* frontEnd, std::shared_ptr<CInstConfigQ41> config);
  ~COperKTRSrc();
  COperKTRSrc(const COperKTRSrc&) = delete;
  COperKTRSrc& operator=(const COperKTRSrc&) = delete;

  void OnUnitStatus(const SKTRStatus& status);
  void SetPortText(int port, const CStr& text);
  void SetUnitValue(float value);
  // The port's sample log for the script log monitor (none clears it); nothing without a monitor.
  void SetPortSample(int port, std::weak_ptr<CScrPortLog> sample);
  void ClearPortSample(int port) { SetPortSample(port, {}); }
  void SetLogMonitor(CScrLogMonitor* monitor) { m_monitor = monitor; }

  void AddSink(COperKTRSnk* sink);
  void RemoveSink(COperKTRSnk* sink);

  const SKTRStatus& GetStatus() const { return m_status; }
  int32_t GetPortCode(int port) const { return m_status.ports[port].code; }
  const CStr& GetPortStatusText(int port) const { return m_statusTexts[static_cast<size_t>(port)]; }
  const CStr& GetPortText(int port) const { return m_portTexts[static_cast<size_t>(port)]; }
  CComKTROpFE* GetFrontEnd() const { return m_frontEnd; }
  size_t CountSinks() const { return m_sinks.size(); }

 private:
  void Tell(COperKTRSnk* sink, int item) const;
  static bool PortDiffers(const SKTRPortStatus& a, const SKTRPortStatus& b);
  CStr MakeStatusText(int port) const;

  CComKTROpFE* m_frontEnd;
  SKTRStatus m_status;
  std::array<CStr, kKTRPortCount> m_portTexts;
  std::array<uint8_t, kKTRPortCount> m_textGiven{};
  std::array<CStr, kKTRPortCount> m_statusTexts;
  float m_unitValue = 0;
  uint8_t m_valueGiven = 0;
  std::vector<COperKTRSnk*> m_sinks;
  size_t m_notifying = 0;  // the position of the sink being told in the loop of OnUnitStatus
  bool m_inLoop = false;
  COperKTRSnk* m_refreshing = nullptr;
  std::shared_ptr<CInstConfigQ41> m_config;
  CScrLogMonitor* m_monitor = nullptr;
};
