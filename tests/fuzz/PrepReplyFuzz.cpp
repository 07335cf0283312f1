// The preparation unit's replies: serial number, identity and status of the six ports.
#include <cstddef>
#include <cstdint>
#include <string>

#include "degas/prep/OndrixReply.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string reply(reinterpret_cast<const char*>(data), size);
  std::string serial, first, model;
  NOndrix::ParseSerialReply(reply, 0, serial);
  NOndrix::ParseIdentityReply(reply, first, model);
  NOndrix::StatusTable table;
  NOndrix::ParseStatusReply(reply, table);
  return 0;
}
