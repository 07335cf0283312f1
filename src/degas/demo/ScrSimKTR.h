// CScrSimKTR: the demonstration degas unit's interpreter of compiled-script records: opcodes 0 to 15 reach
// one handler each (record length and payload); each does nothing here.
#pragma once

#include <cstdint>

#include "degas/link/ScrScriptKTR.h"
#include "scripts/ScrSimK614.h"

// The empty virtual bodies let a derived unit override just the steps it simulates, as
// CDemoUnitQ41 does for five of them; the rest of a script passes without effect.
class CScrSimKTR : public CScrKTRTypes, public CScrStepSim {
 public:
  // Length and data are passed on as they come, so an override that reads the payload tests its
  // length first.
  void RunStep(uint32_t opcode, uint32_t length, const uint8_t* data) override;

 protected:
  // Opcode 0; the declarations below follow opcode order, but the table in RunStep decides the
  // mapping.
  virtual void OnWaitTime(uint32_t, const uint8_t*) {}
  virtual void OnWaitPrompt(uint32_t, const uint8_t*) {}
  virtual void OnWaitPressure(uint32_t, const uint8_t*) {}
  virtual void OnWaitPressureSlope(uint32_t, const uint8_t*) {}
  virtual void OnWaitTemperature(uint32_t, const uint8_t*) {}
  virtual void OnWaitTemperatureSlope(uint32_t, const uint8_t*) {}
  virtual void OnValveLists(uint32_t, const uint8_t*) {}
  virtual void OnServo(uint32_t, const uint8_t*) {}
  virtual void OnServoControlled(uint32_t, const uint8_t*) {}
  virtual void OnHeater(uint32_t, const uint8_t*) {}
  virtual void OnTemperature(uint32_t, const uint8_t*) {}
  virtual void OnValveSet(uint32_t, const uint8_t*) {}
  virtual void OnUnused12(uint32_t, const uint8_t*) {}
  virtual void OnMeasureOutgas(uint32_t, const uint8_t*) {}
  virtual void OnZeroCalibration(uint32_t, const uint8_t*) {}
  virtual void OnServoCalibration(uint32_t, const uint8_t*) {}
};
