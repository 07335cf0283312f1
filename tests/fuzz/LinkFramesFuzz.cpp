// libFuzzer target: arbitrary frame bodies (reserved word, control word, payload) from the instrument into
// the program's data link and its channels.
#include <cstdint>

#include "LinkFuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  NFuzz::LinkRig rig;
  // The input as frames: a length byte, then that many bytes (a frame longer than the ring's room is cut).
  size_t at = 0;
  while (at < size) {
    const size_t n = std::min<size_t>(data[at], size - at - 1);
    rig.local.Receive(data + at + 1, static_cast<uint16_t>(n), nullptr, 0, nullptr, 0);
    at += 1 + n;
    NFuzz::LinkRig::Pump();
  }
  return 0;
}
