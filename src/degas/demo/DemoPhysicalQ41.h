// The demonstration degas unit: CDemoUnitQ41 is the unit's side of a link (the simulated start-up on the
// start-up channel, the script channel 28 whose records it interprets, the manual channel 27 and the
// operation channel 26), on any data link; CDemoPhysicalQ41 is the program's end of an in-process link with
// the unit on its far side.
#pragma once

#include <memory>

#include "degas/demo/ScrSimKTR.h"
#include "degas/demo/SimulateKTRManual.h"
#include "degas/demo/SimulateKTROperation.h"
#include "instrument/demo/ScrCommTransportSim.h"
#include "instrument/demo/SimulateStartupArm.h"
#include "instrument/link/CommPhysicalLocal.h"

class CDemoUnitQ41 : public CScrSimKTR {
 public:
  static constexpr int32_t kScriptChannel = 28;

  explicit CDemoUnitQ41(CCommDataLink* link);
  ~CDemoUnitQ41() override;

  CSimulateStartupArm& GetStartup() { return *m_startup; }
  CScrCommTransportSim& GetScriptChannel() { return *m_script; }
  CSimulateKTRManual& GetManual() { return *m_manual; }
  CSimulateKTROperation& GetOperation() { return *m_operation; }

 protected:
  void OnValveLists(uint32_t length, const uint8_t* data) override;
  void OnServo(uint32_t length, const uint8_t* data) override;
  void OnHeater(uint32_t length, const uint8_t* data) override;
  void OnZeroCalibration(uint32_t length, const uint8_t* data) override;
  void OnServoCalibration(uint32_t length, const uint8_t* data) override;

 private:
  std::unique_ptr<CSimulateStartupArm> m_startup;
  std::unique_ptr<CScrCommTransportSim> m_script;
  std::unique_ptr<CSimulateKTRManual> m_manual;
  std::unique_ptr<CSimulateKTROperation> m_operation;
};

class CDemoPhysicalQ41 : public CCommPhysicalLocal {
 public:
  CDemoPhysicalQ41() : m_unit(&GetInstrumentLink()) {}
  CDemoUnitQ41& GetUnit() { return m_unit; }

 private:
  CDemoUnitQ41 m_unit;
};
