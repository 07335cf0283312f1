/*
 * Sets up the status a manual channel reports before any script has run, near 760 and with 280 on
 * the ports, and forwards scripts when there is a channel to run them.
 */
#include "degas/demo/SimulateKTRManual.h"

#include "instrument/demo/ScrCommTransportSim.h"

CSimulateKTRManual::CSimulateKTRManual(CCommDataLink* link, CScrCommTransportSim* scripts)
    : CComKTRManDemoBase(link), m_scripts(scripts) {
  m_status.valve8 = 1;
  m_status.servoMode = 1;
  m_status.manifoldPressure = 759.12f;
  m_status.vacuumPressure = 759.1234f;
  m_status.servoSetpoint = 760.0f;
  for (SKTRManualPort& p : m_status.ports) {
    p.heaterOn = 1;
    p.temperature = p.targetTemperature = 280.0f;
    p.rampRate = 10.0f;
  }
}

CSimulateKTRManual::~CSimulateKTRManual() = default;

void CSimulateKTRManual::OnScript(uint32_t length, const uint8_t* bytes) {
  // A null pointer reaches this point only with length 0.
  if (m_scripts != nullptr && bytes != nullptr) m_scripts->ForwardRecords(length, bytes);
}
