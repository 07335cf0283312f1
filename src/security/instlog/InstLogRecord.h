// One record of an instrument log file (little-endian): a 16-bit version (2 written; 0 to 2 read), the
// text (versions 0 and 2 in the CStr binary form, version 1 as a 16-bit count and narrow characters), the
// 16-bit category and the 18-byte local time.
#pragma once

#include <cstdint>
#include <iosfwd>

#include "foundation/runtime/DateTime.h"

namespace NInstLog {

inline constexpr uint16_t kRecordVersion = 2;

struct SInstLogRecord {
  SInstLogRecord() { time.Clear(); }
  uint16_t code = 0;
  CStr text;
  CDateTime time;
};

enum class EReadResult {
  Record,  // a whole record was read
  End,     // the stream ended where a record would begin
  Bad,     // a newer version, a cut record or a text in no binary form: reading stops
};

EReadResult ReadInstLogRecord(std::istream& in, SInstLogRecord& record);
// False when the stream failed.
bool WriteInstLogRecord(std::ostream& out, uint16_t code, const CStr& text, const CDateTime& time);

}  // namespace NInstLog
