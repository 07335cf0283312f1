// Interpreters of compiled scripts in the demonstration units: CScrStepSim is their base, CScrSimK614 the
// analyzer's, which hands the step types 0 to 15 to its hooks with the step's data.
#pragma once

#include <cstdint>

class CScrStepSim {
 public:
  virtual ~CScrStepSim() = default;
  virtual void RunStep(uint32_t type, uint32_t length, const uint8_t* data) = 0;
  virtual bool IsReady() { return true; }
  // True when the interpreter filled the block itself; otherwise the script channel fills random values.
  virtual bool FillBlock(uint16_t /*block*/, uint16_t /*count*/, const uint8_t* /*data*/) { return false; }
};

class CScrK614Types {
 public:
  virtual ~CScrK614Types() = default;
};

class CScrSimK614 : public CScrK614Types, public CScrStepSim {
 public:
  void RunStep(uint32_t type, uint32_t length, const uint8_t* data) override;

 protected:
  // One hook per step type 0 to 15 (data and its length); each does nothing here.
  virtual void Step0(uint32_t, const uint8_t*) {}
  virtual void Step1(uint32_t, const uint8_t*) {}
  virtual void Step2(uint32_t, const uint8_t*) {}
  virtual void Step3(uint32_t, const uint8_t*) {}
  virtual void SetServo(uint32_t, const uint8_t*) {}
  virtual void SetElevator(uint32_t, const uint8_t*) {}
  virtual void SetValves(uint32_t, const uint8_t*) {}
  virtual void Step7(uint32_t, const uint8_t*) {}
  virtual void Step8(uint32_t, const uint8_t*) {}
  virtual void Step9(uint32_t, const uint8_t*) {}
  virtual void Step10(uint32_t, const uint8_t*) {}
  virtual void Step11(uint32_t, const uint8_t*) {}
  virtual void RecordSeries(uint32_t, const uint8_t*) {}
  virtual void RecordQuadruples(uint32_t, const uint8_t*) {}
  virtual void StartPortRuns(uint32_t, const uint8_t*) {}
  virtual void CheckPortsIdle(uint32_t, const uint8_t*) {}
};
