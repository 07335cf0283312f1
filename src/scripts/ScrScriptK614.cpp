/*
 * Builds compiled scripts in a buffer whose size is fixed at construction. The emitters lay out a
 * zeroed payload, low byte first, and pass it to AppendRecord, which alone writes the buffer and
 * advances the offset. A refused record leaves the overflow flag set for good, so a caller may
 * emit a whole series and ask HasOverflowed once at the end.
 */
#include "scripts/ScrScriptK614.h"

#include <cstring>

namespace {
void Put16(uint8_t* p, uint16_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
}
void Put32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}
}  // namespace

// The whole capacity is allocated and zeroed here; GetSize tells how much of it holds records.
CScrScriptBase::CScrScriptBase(uint32_t capacity) : m_buffer(capacity, 0) {}

bool CScrScriptBase::AppendRecord(uint32_t type, const uint8_t* payload, uint32_t length) {
  // Rounds up to a multiple of 8, so 12 bytes become 16 and 0 stays 0. The sum is done in 64 bits
  // because a length near the 32-bit limit would wrap to a small one.
  const uint64_t padded = (static_cast<uint64_t>(length) + 7) / 8 * 8;
  // After one refusal even a shorter record that would fit is refused, so the script has no gap in
  // its sequence.
  if (m_overflow || padded > 0xFFFFFFFFu || m_offset + 8 + padded > m_buffer.size()) {
    m_overflow = true;
    return false;
  }
  uint8_t* at = m_buffer.data() + m_offset;
  Put32(at, type);
  Put32(at + 4, static_cast<uint32_t>(padded));
  std::memset(at + 8, 0, static_cast<size_t>(padded));
  if (length != 0 && payload != nullptr) std::memcpy(at + 8, payload, length);
  m_offset += static_cast<uint32_t>(8 + padded);
  return true;
}

bool CScrScriptBase::EmitU16(uint32_t type, uint16_t value) {
  uint8_t p[8] = {};
  Put16(p, value);
  return AppendRecord(type, p, sizeof p);
}

bool CScrScriptBase::EmitBlockChannels(uint16_t block, uint16_t channels) {
  uint8_t p[8] = {};
  Put16(p, block);
  Put16(p + 2, channels);
  return AppendRecord(kBlockChannels, p, sizeof p);
}

bool CScrScriptBase::EmitRepeatUntil(uint16_t maximum, uint16_t kind, const uint8_t* condition, uint32_t length) {
  if (length > GetCapacity()) {
    return AppendRecord(kRepeatUntil, nullptr, length + 8);  // cannot fit: sets the overflow flag
  }
  // The condition starts at byte 8, after maximum, kind and four zero bytes; 12 condition bytes
  // give a payload of 20, padded to 24.
  std::vector<uint8_t> p(8 + length, 0);
  Put16(p.data(), maximum);
  Put16(p.data() + 2, kind);
  if (length != 0) std::memcpy(p.data() + 8, condition, length);
  return AppendRecord(kRepeatUntil, p.data(), static_cast<uint32_t>(p.size()));
}

namespace {

// Block, count, the optional interval, the codes; a count no record could hold cannot fit either.
std::vector<uint8_t> RecordingPayload(uint16_t block, const uint32_t* intervalMs, const std::vector<uint16_t>& codes) {
  // Three codes take 8 + 6 = 14 bytes with an interval and 4 + 6 = 10 without. Both are padded to
  // 16, so only the count field tells codes from padding.
  const size_t head = intervalMs ? 8 : 4;
  std::vector<uint8_t> p(head + 2 * codes.size(), 0);
  Put16(p.data(), block);
  Put16(p.data() + 2, static_cast<uint16_t>(codes.size()));
  if (intervalMs) Put32(p.data() + 4, *intervalMs);
  for (size_t i = 0; i < codes.size(); ++i) Put16(p.data() + head + 2 * i, codes[i]);
  return p;
}

}  // namespace

bool CScrScriptBase::EmitRecordContinuous(uint16_t block, uint32_t intervalMs, const std::vector<uint16_t>& codes) {
  // The count field has 16 bits. A length one above the capacity makes AppendRecord set the
  // overflow flag before it looks at the null payload.
  if (codes.size() > 0xFFFF) return AppendRecord(kRecordContinuous, nullptr, GetCapacity() + 1);
  const std::vector<uint8_t> p = RecordingPayload(block, &intervalMs, codes);
  return AppendRecord(kRecordContinuous, p.data(), static_cast<uint32_t>(p.size()));
}

bool CScrScriptBase::EmitStoreRecord(uint16_t block, const std::vector<uint16_t>& codes) {
  if (codes.size() > 0xFFFF) return AppendRecord(kStoreRecord, nullptr, GetCapacity() + 1);
  const std::vector<uint8_t> p = RecordingPayload(block, nullptr, codes);
  return AppendRecord(kStoreRecord, p.data(), static_cast<uint32_t>(p.size()));
}

// The array parameter is only a pointer, so the caller must supply 8 readable bytes.
bool CScrScriptK614::EmitZeroCalibration(const uint8_t block[8], uint32_t value) {
  uint8_t p[16] = {};
  std::memcpy(p, block, 8);
  Put32(p + 8, value);
  return AppendRecord(8, p, sizeof p);
}

bool CScrScriptK614::EmitMatchCalibration(const uint8_t block[8], uint32_t value, uint8_t flag) {
  uint8_t p[24] = {};
  std::memcpy(p, block, 8);
  Put32(p + 8, value);
  p[16] = flag;
  return AppendRecord(10, p, sizeof p);
}

bool CScrScriptK614::EmitServoCalibration(uint32_t value, uint8_t flag) {
  uint8_t p[16] = {};
  Put32(p, value);
  p[8] = flag;
  return AppendRecord(11, p, sizeof p);
}

bool CScrScriptK614::EmitPortVolumeCalibration(uint16_t port, uint8_t flag) {
  uint8_t p[16] = {};
  Put16(p, port);
  p[8] = flag;
  return AppendRecord(12, p, sizeof p);
}

// Each value starts its own 8-byte slot, at 0, 8, 16 and 24, whatever its width.
bool CScrScriptK614::EmitVolumeCalibration(uint16_t a, uint16_t b, uint32_t c, uint32_t d) {
  uint8_t p[32] = {};
  Put16(p, a);
  Put16(p + 8, b);
  Put32(p + 16, c);
  Put32(p + 24, d);
  return AppendRecord(13, p, sizeof p);
}

// Three records of 16 bytes use 48 of the 1024 bytes, so the results of the emitters need no
// check.
CScrScriptK614 CScrScriptK614::MakeStartScript(uint16_t mask) {
  CScrScriptK614 script(kStartScriptCapacity);
  script.EmitStartPorts(mask);
  script.EmitStepMark(1);
  script.EmitCheckPortsIdle(mask);
  return script;
}
