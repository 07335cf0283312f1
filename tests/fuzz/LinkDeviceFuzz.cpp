// libFuzzer target: arbitrary messages of the analyzer on the device channel (and the others) to the
// program's device front end with every answer slot armed; then the same bytes as the device's terminal
// stream, in two blocks.
#include <cstdint>

#include "LinkFuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  NFuzz::LinkRig rig;
  rig.SendMessages(data, size);
  const size_t half = size / 2;
  rig.device.OnTerminalData(data, static_cast<uint32_t>(half));
  rig.device.OnTerminalData(data + half, static_cast<uint32_t>(size - half));
  NFuzz::LinkRig::Pump();
  return 0;
}
