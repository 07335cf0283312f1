// CInstrumentSystemK614: the instrument system of a first-generation analyzer: its unit number, its
// analyzer configuration and, once the unit has started, its instrument.
#pragma once

#include <cstdint>
#include <memory>

#include "instrument/units/InstrumentSystemBase.h"

class CInstConfigK614;
class CInstrument;

class CInstrumentSystemK614 : public CInstrumentSystemBase {
 public:
  static constexpr const char16_t* kDefaultModel = u"K618";

  CInstrumentSystemK614(CInstrumentComBase* linkOwner, uint16_t unitNumber);
  ~CInstrumentSystemK614() override;

  void SetModelConfiguration(std::shared_ptr<CInstConfigK614> config);
  const std::shared_ptr<CInstConfigK614>& GetModelConfiguration() const { return m_modelConfig; }
  void SetInstrument(std::unique_ptr<CInstrument> instrument);
  CInstrument* GetInstrument() const { return m_instrument.get(); }
  uint16_t GetUnitNumber() const { return m_unitNumber; }
  // The analyzer's log items from then on: notified (flag 0x08) and written to the instrument log (0x10).
  void StartScriptLogMonitor();
  void OnLogItem(const uint8_t* data, uint32_t size);
  bool IsScriptLogMonitorStarted() const { return m_logMonitorStarted; }

 private:
  uint16_t m_unitNumber;
  std::shared_ptr<CInstConfigK614> m_modelConfig;
  std::unique_ptr<CInstrument> m_instrument;
  bool m_logMonitorStarted = false;
  int64_t m_monitorStart = 0;
};
