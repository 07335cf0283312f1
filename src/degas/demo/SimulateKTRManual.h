// CSimulateKTRManual: the demonstration degas unit's manual channel: it answers the manual status and hands
// the manual scripts to the unit's script channel, which runs their records at once.
#pragma once

#include "degas/link/ComKTRMan.h"

class CScrCommTransportSim;

class CSimulateKTRManual : public CComKTRManDemoBase {
 public:
  CSimulateKTRManual(CCommDataLink* link, CScrCommTransportSim* scripts);
  ~CSimulateKTRManual() override;

  SKTRManualStatus& Status() { return m_status; }

 protected:
  void OnStatusRequest() override { SendManualStatus(m_status); }
  void OnScript(uint32_t length, const uint8_t* bytes) override;

 private:
  CScrCommTransportSim* m_scripts;
  SKTRManualStatus m_status{};
};
