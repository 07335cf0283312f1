/*
 * Passes each step to the virtual hook for its type number through a table of member pointers,
 * which still reaches overrides in derived classes.
 */
#include "scripts/ScrSimK614.h"

void CScrSimK614::RunStep(uint32_t type, uint32_t length, const uint8_t* data) {
  using Hook = void (CScrSimK614::*)(uint32_t, const uint8_t*);
  // The position is the type number: SetServo, at index 4, receives type 4.
  static constexpr Hook kHooks[16] = {
      &CScrSimK614::Step0,         &CScrSimK614::Step1,
      &CScrSimK614::Step2,         &CScrSimK614::Step3,
      &CScrSimK614::SetServo,      &CScrSimK614::SetElevator,
      &CScrSimK614::SetValves,     &CScrSimK614::Step7,
      &CScrSimK614::Step8,         &CScrSimK614::Step9,
      &CScrSimK614::Step10,        &CScrSimK614::Step11,
      &CScrSimK614::RecordSeries,  &CScrSimK614::RecordQuadruples,
      &CScrSimK614::StartPortRuns, &CScrSimK614::CheckPortsIdle,
  };
  // Larger types, such as the control records from 0x7FF1, are ignored.
  if (type < 16) (this->*kHooks[type])(length, data);
}
