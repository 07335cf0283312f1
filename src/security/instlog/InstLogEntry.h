// One instrument log event: its description, text, formatted values and local time.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/runtime/DateTime.h"
#include "security/instlog/EventDesc.h"

namespace NInstLog {

// An event value with the converter that formats it and the text it gave.
struct SFormattedValue {
  double value = 0;
  std::shared_ptr<const CFmtNum::CExpandType> converter;
  CStr text;
};

struct SInstLogEntry {
  SInstLogEntry() { time.Clear(); }

  TEventDescPtr desc = EmptyEventDesc();
  CStr text;
  std::vector<SFormattedValue> values;  // only entries made by a writer carry values
  CDateTime time;
  // The category as stored in the file, also when it has no description; -1 for entries not read.
  int32_t storedCode = -1;

  // The category: the event code of the description.
  int32_t GetCategory() const { return desc ? desc->eventCode : 0; }
  // The code a record of this entry carries: the stored one, else the description's.
  int32_t GetCode() const { return storedCode >= 0 ? storedCode : GetCategory(); }
};

}  // namespace NInstLog
