/*
 * Builds the records of a compiled script, one per Add call. Most methods fill a zeroed CPayload
 * at fixed byte offsets and pass it to Add, which checks the room and appends it under its opcode.
 * Each returns whether its record went in, and a script that has overflowed takes no more through
 * Add. The offsets and the argument types together form the record layout, so neither can change
 * alone.
 */
#include "degas/link/ScrScriptKTR.h"

#include <algorithm>
#include <cstring>

namespace {

// Payload builder: little-endian words as the records take them.
class CPayload {
 public:
  // Zeroed so that bytes no Put reaches go out as 0.
  explicit CPayload(uint32_t length) : m_bytes(length, 0) {}
  template <class T>
  CPayload& Put(uint32_t offset, T value) {
    // The type of value decides how many bytes are written: 4 for a float, 8 for a double. The
    // offset is not checked, so offset plus size must stay within the length given to the
    // constructor.
    std::memcpy(m_bytes.data() + offset, &value, sizeof value);
    return *this;
  }
  const uint8_t* Data() const { return m_bytes.data(); }
  uint32_t Length() const { return static_cast<uint32_t>(m_bytes.size()); }

 private:
  std::vector<uint8_t> m_bytes;
};

void PutList(CPayload& p, uint32_t offset, const std::vector<int32_t>& valves, int32_t fill) {
  const size_t n = std::min<size_t>(valves.size(), CScrKTRTypes::kListLength);
  // The valves {3, 7} become 3, 7, fill, then zeros. A list of kListLength valves or more fills
  // every place, leaving no room for the fill value, and the surplus is cut off.
  for (size_t i = 0; i < CScrKTRTypes::kListLength; ++i)
    p.Put(offset + 4 * static_cast<uint32_t>(i), i < n ? valves[i] : (i == n ? fill : 0));
}

}  // namespace

bool CScrScriptKTR::Add(uint32_t opcode, const void* payload, uint32_t length) {
  // A record needs its payload plus 8 bytes, and must leave at least one byte free: with capacity
  // 200 and an 8-byte payload, size 183 passes and 184 does not. The capacity is compared first
  // because the unsigned subtraction would wrap for a capacity below 8 + length.
  if (HasOverflowed() || GetCapacity() < 8 + length || GetSize() >= GetCapacity() - (8 + length)) {
    // The overflow mark also refuses later, smaller records, so a script cannot go on with a gap
    // in the middle.
    SetOverflow();
    return false;
  }
  return AppendRecord(opcode, static_cast<const uint8_t*>(payload), length);
}

bool CScrScriptKTR::AddWaitTime(uint32_t milliseconds) {
  // Bytes 4 to 7 carry nothing; they are written as 0.
  CPayload p(8);
  p.Put(0, milliseconds);
  return Add(kWaitTime, p.Data(), p.Length());
}

bool CScrScriptKTR::AddWaitPrompt(uint32_t prompt) {
  CPayload p(8);
  // The prompt goes in the second word; the first stays 0.
  p.Put(4, prompt);
  return Add(kWaitPrompt, p.Data(), p.Length());
}

bool CScrScriptKTR::AddWaitPressure(double pressure, uint32_t timeLimitMs, uint32_t timed, uint32_t variant,
                                    uint32_t sensor) {
  CPayload p(24);
  // The pressure is a double and fills bytes 0 to 7, so the next field starts at 8. The other
  // waits begin with a 4-byte float and continue at 4.
  p.Put(0, pressure).Put(8, timeLimitMs).Put(12, timed).Put(16, variant).Put(20, sensor);
  return Add(kWaitPressure, p.Data(), p.Length());
}

bool CScrScriptKTR::AddWaitPressureSlope(float slope, uint32_t ms, uint32_t timed, uint32_t sensor) {
  CPayload p(16);
  p.Put(0, slope).Put(4, ms).Put(8, timed).Put(12, sensor);
  return Add(kWaitPressureSlope, p.Data(), p.Length());
}

bool CScrScriptKTR::AddWaitTemperature(float temperature, uint32_t ms, uint32_t timed, uint32_t mantle) {
  CPayload p(16);
  p.Put(0, temperature).Put(4, ms).Put(8, timed).Put(12, mantle);
  return Add(kWaitTemperature, p.Data(), p.Length());
}

bool CScrScriptKTR::AddWaitTemperatureSlope(float slope, uint32_t ms, uint32_t timed, uint32_t mantle) {
  CPayload p(16);
  p.Put(0, slope).Put(4, ms).Put(8, timed).Put(12, mantle);
  return Add(kWaitTemperatureSlope, p.Data(), p.Length());
}

bool CScrScriptKTR::AddValveLists(const std::vector<int32_t>& open, const std::vector<int32_t>& close,
                                  const std::vector<int32_t>& alternate) {
  // Three lists of 40 bytes each. All are written every time; an empty one is kListEnd followed by
  // zeros.
  CPayload p(120);
  PutList(p, 0, open, kListEnd);
  PutList(p, 40, close, kListEnd);
  PutList(p, 80, alternate, kListEnd);
  return Add(kValveLists, p.Data(), p.Length());
}

bool CScrScriptKTR::AddServo(float target, int32_t mode) {
  CPayload p(8);
  p.Put(0, target).Put(4, mode);
  return Add(kServo, p.Data(), p.Length());
}

bool CScrScriptKTR::AddServoControlled(float target, float evacuationRate, uint32_t timeLimitMs) {
  CPayload p(16);
  // The last word is always 1. Its type is spelled out because Put takes the width from it.
  p.Put(0, target).Put(4, evacuationRate).Put(8, timeLimitMs).Put(12, uint32_t{1});
  return Add(kServoControlled, p.Data(), p.Length());
}

bool CScrScriptKTR::AddHeater(float target, float rampRate, int32_t on, int32_t port) {
  CPayload p(16);
  p.Put(0, target).Put(4, rampRate).Put(8, on).Put(12, port);
  return Add(kHeater, p.Data(), p.Length());
}

// The struct's bytes are the payload as they lie in memory, so reordering or resizing a field of
// STemperature changes the record.
bool CScrScriptKTR::AddTemperature(const STemperature& record) { return Add(kTemperature, &record, sizeof record); }

bool CScrScriptKTR::AddValveSet(const std::vector<int32_t>& valves) {
  CPayload p(40);
  // Filled with 0 instead of kListEnd, so this record carries no end mark: 0, 2, 6, 8 is followed
  // by zeros only.
  PutList(p, 0, valves, 0);
  return Add(kValveSet, p.Data(), p.Length());
}

bool CScrScriptKTR::AddMeasureOutgas(uint32_t option, uint32_t sensor, uint32_t durationMs, uint32_t block) {
  CPayload p(16);
  p.Put(0, option).Put(4, sensor).Put(8, durationMs).Put(12, block);
  return Add(kMeasureOutgas, p.Data(), p.Length());
}

bool CScrScriptKTR::AddRepeatUntil(uint16_t maximum, uint16_t kind, const SRepeatCondition& condition) {
  // The condition is handed on as raw bytes, so its memory layout matters just as that of
  // STemperature does.
  return EmitRepeatUntil(maximum, kind, reinterpret_cast<const uint8_t*>(&condition), sizeof condition);
}
