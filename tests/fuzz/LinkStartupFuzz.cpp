// libFuzzer target: arbitrary start-up messages of the instrument (block requests included) while a file
// is being sent.
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "LinkFuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string file = NFuzz::WriteTempFile("firmware.bin", std::string(5000, 'f'));
  NFuzz::LinkRig rig;
  rig.startup.SendFile(CStr::FromUtf8(file), 1);
  NFuzz::LinkRig::Pump();
  // Every message goes to channel 0.
  std::vector<uint8_t> input(data, data + size);
  for (size_t at = 0; at + 4 <= input.size();) {
    input[at] = 0;
    at += 4 + static_cast<size_t>(input[at + 2] | (input[at + 3] << 8));
  }
  rig.SendMessages(input.data(), input.size());
  return 0;
}
