/*
 * Reads and writes single log records, with the fields in the same fixed order both ways. Writing
 * uses the current version, while reading also accepts the older text forms.
 */
#include "security/instlog/InstLogRecord.h"

#include <istream>
#include <ostream>
#include <string>

namespace NInstLog {

namespace {

bool ReadU16(std::istream& in, uint16_t& value) {
  unsigned char b[2];
  if (!in.read(reinterpret_cast<char*>(b), 2)) return false;
  // The low byte comes first: bytes 0x34 0x12 give 0x1234.
  value = static_cast<uint16_t>(b[0] | (b[1] << 8));
  return true;
}

void WriteU16(std::ostream& out, uint16_t value) {
  const char b[2] = {static_cast<char>(value & 0xFF), static_cast<char>(value >> 8)};
  out.write(b, 2);
}

}  // namespace

EReadResult ReadInstLogRecord(std::istream& in, SInstLogRecord& record) {
  // Peeking tells a clean end between records from a record that is cut short, which is Bad.
  if (!in.good() || in.peek() == std::char_traits<char>::eof()) return in.bad() ? EReadResult::Bad : EReadResult::End;
  uint16_t version = 0;
  if (!ReadU16(in, version) || version > kRecordVersion) return EReadResult::Bad;
  // Callers reuse one record for many reads, so the previous text has to go first.
  record.text.Empty();
  if (version == 1) {
    uint16_t count = 0;
    if (!ReadU16(in, count)) return EReadResult::Bad;
    record.text.ReadNarrowChars(in, count);
  } else {
    if (!CStr::PeekWideMarker(in) && !CStr::PeekNarrowMarker(in)) return EReadResult::Bad;
    record.text.ReadBinary(in);
  }
  if (!in.good() || !ReadU16(in, record.code) || !record.time.ReadBinary(in) || !in.good()) return EReadResult::Bad;
  return EReadResult::Record;
}

bool WriteInstLogRecord(std::ostream& out, uint16_t code, const CStr& text, const CDateTime& time) {
  WriteU16(out, kRecordVersion);
  text.WriteBinary(out);
  WriteU16(out, code);
  time.WriteBinary(out);
  return static_cast<bool>(out);
}

}  // namespace NInstLog
