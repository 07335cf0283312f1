// libFuzzer target: arbitrary messages of the analyzer on the device channel (and the others) to the
// program's device front end with every answer slot armed.
#include <cstdint>

#include "LinkFuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  NFuzz::LinkRig rig;
  rig.SendMessages(data, size);
  return 0;
}
