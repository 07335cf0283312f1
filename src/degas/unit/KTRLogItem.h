// A degas unit's log items (script channel): u16 size of the item, u16, 4 bytes of time, u16 message id, u16
// flags (bits 0-5 the ports concerned, 0x1000 shown to the user, 0x2000 written to the instrument log), u16
// kind (0 text message, 1 unit message), u16, then up to eight floats, as many as the size names and the
// bytes hold.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "foundation/text/Str.h"

class CInstConfigBase;
class CScrLogMonitor;

struct SKTRLogItem {
  static constexpr uint32_t kHeaderSize = 16;
  static constexpr size_t kMaxValues = 8;
  static constexpr uint16_t kFlagShow = 0x1000;
  static constexpr uint16_t kFlagInstrumentLog = 0x2000;
  static constexpr uint16_t kPortMask = 0x3F;
  static constexpr uint16_t kPendingValueMessage = 13;
  uint32_t time = 0;
  uint16_t message = 0;
  uint16_t flags = 0;
  uint16_t kind = 0;
  // Kind 0, message 0: the number of the built-in text (the u16 after the header; 0 when the bytes end).
  uint16_t builtIn = 0;
  std::vector<float> values;
};

// False for fewer bytes than the header.
bool ParseKTRLogItem(const uint8_t* data, uint32_t size, SKTRLogItem& item);
// The item's text: kind 0 string 8503 + id with eight values (the missing ones 0), or the monitor's built-in
// text for id 0; kind 1 the unit message 2100 + id; another kind nothing.
CStr FormatKTRLogItem(const SKTRLogItem& item, const CScrLogMonitor& monitor);
// Formats the item and routes its text by its flags. The first value of unit message 13 goes to the
// pending-value sink. Items of a configuration that is not a degas unit's are ignored.
void HandleKTRLogItem(const uint8_t* data, uint32_t size, CScrLogMonitor& monitor, const CInstConfigBase* config,
                      const std::function<void(float)>& pendingValue);
