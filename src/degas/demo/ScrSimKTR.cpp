/*
 * Routes script records to virtual handlers by using the opcode as a table index; opcodes beyond
 * the table are ignored.
 */
#include "degas/demo/ScrSimKTR.h"

void CScrSimKTR::RunStep(uint32_t opcode, uint32_t length, const uint8_t* data) {
  using Handler = void (CScrSimKTR::*)(uint32_t, const uint8_t*);
  // The position is the opcode, so 6 reaches OnValveLists; entries cannot be reordered, and calls
  // still land in overrides.
  static constexpr Handler kHandlers[kLastOpcode + 1] = {
      &CScrSimKTR::OnWaitTime,        &CScrSimKTR::OnWaitPrompt,
      &CScrSimKTR::OnWaitPressure,    &CScrSimKTR::OnWaitPressureSlope,
      &CScrSimKTR::OnWaitTemperature, &CScrSimKTR::OnWaitTemperatureSlope,
      &CScrSimKTR::OnValveLists,      &CScrSimKTR::OnServo,
      &CScrSimKTR::OnServoControlled, &CScrSimKTR::OnHeater,
      &CScrSimKTR::OnTemperature,     &CScrSimKTR::OnValveSet,
      &CScrSimKTR::OnUnused12,        &CScrSimKTR::OnMeasureOutgas,
      &CScrSimKTR::OnZeroCalibration, &CScrSimKTR::OnServoCalibration};
  if (opcode <= kLastOpcode) (this->*kHandlers[opcode])(length, data);
}
