// The analyzer's log items (script channel message 12): u16 total length, u16, u32 time offset (ms), u16
// message number, u16 flags, u16 class, u16, then single-precision values up to the length, bounded by
// the bytes received. The text comes from the item's class and message number.
#pragma once

#include <cstdint>
#include <vector>

#include "foundation/text/Str.h"

class CInstConfigK614;

struct SLogItem {
  static constexpr uint32_t kHeaderSize = 16;
  static constexpr uint16_t kFlagNotify = 0x08;
  static constexpr uint16_t kFlagSystemEvent = 0x10;
  static constexpr uint16_t kSampleLogMask = 0x07;
  uint32_t timeOffsetMs = 0;
  uint16_t message = 0;
  uint16_t flags = 0;
  uint16_t itemClass = 0;
  std::vector<float> values;
};

// False for fewer bytes than the header. The values are those the length names and the bytes hold.
bool ParseLogItem(const uint8_t* data, uint32_t size, SLogItem& item);
// Class 0: string 30365 + message with nine values (the missing ones 0); class 1: the status text of
// string 30249 + message; message 0 of class 0 and other classes: empty.
CStr FormatLogItem(const SLogItem& item);
