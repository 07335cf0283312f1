// CDemoPhysicalK614: the demonstration analyzer as the program sees it: the program's end of an in-process
// link whose far side holds the simulated device (channel 1) and script channel (channel 2); script steps
// act on the simulated device through the hooks of CScrSimK614.
#pragma once

#include <memory>

#include "instrument/demo/ScrCommTransportSim.h"
#include "instrument/demo/SimulateOper.h"
#include "instrument/link/CommPhysicalLocal.h"
#include "scripts/ScrSimK614.h"

class CDemoPhysicalK614 : public CCommPhysicalLocal, public CScrSimK614 {
 public:
  CDemoPhysicalK614();
  ~CDemoPhysicalK614() override;

  CSimulateOper& GetDevice() { return *m_device; }
  CScrCommTransportSim& GetScriptChannel() { return *m_script; }

 protected:
  void SetServo(uint32_t length, const uint8_t* data) override;
  void SetElevator(uint32_t length, const uint8_t* data) override;
  void SetValves(uint32_t length, const uint8_t* data) override;
  void RecordSeries(uint32_t length, const uint8_t* data) override;
  void RecordQuadruples(uint32_t length, const uint8_t* data) override;
  void StartPortRuns(uint32_t length, const uint8_t* data) override;
  void CheckPortsIdle(uint32_t length, const uint8_t* data) override;

 private:
  std::unique_ptr<CSimulateOper> m_device;
  std::unique_ptr<CScrCommTransportSim> m_script;
};
