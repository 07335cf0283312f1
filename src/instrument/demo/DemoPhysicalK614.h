// The demonstration analyzer: CDemoAnalyzerK614 is its side of a link (the simulated start-up on channel 0,
// the simulated device on channel 1, the simulated script channel on channel 2, whose steps act on the
// device through the hooks of CScrSimK614), on any data link; CDemoPhysicalK614 is the program's end of an
// in-process link with the analyzer on its far side.
#pragma once

#include <memory>

#include "instrument/demo/ScrCommTransportSim.h"
#include "instrument/demo/SimulateOper.h"
#include "instrument/demo/SimulateStartupArm.h"
#include "instrument/link/CommPhysicalLocal.h"
#include "scripts/ScrSimK614.h"

class CDemoAnalyzerK614 : public CScrSimK614 {
 public:
  explicit CDemoAnalyzerK614(CCommDataLink* link);
  ~CDemoAnalyzerK614() override;

  CSimulateStartupArm& GetStartup() { return *m_startup; }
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
  std::unique_ptr<CSimulateStartupArm> m_startup;
  std::unique_ptr<CSimulateOper> m_device;
  std::unique_ptr<CScrCommTransportSim> m_script;
};

class CDemoPhysicalK614 : public CCommPhysicalLocal {
 public:
  CDemoPhysicalK614() : m_analyzer(&GetInstrumentLink()) {}
  CDemoAnalyzerK614& GetAnalyzer() { return m_analyzer; }

 private:
  CDemoAnalyzerK614 m_analyzer;
};
