// Compiled scripts of the analyzer: a byte buffer of records, each a u32 type, a u32 length (the bytes of
// the payload, padded with zeros to a multiple of 8) and the padded payload. A record that does not fit
// sets the overflow flag instead of being written.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <vector>

class CScrScriptBase {
 public:
  // Control records.
  static constexpr uint32_t kStepMark = 0x7FF1;
  static constexpr uint32_t kRepeatStart = 0x7FF2;
  static constexpr uint32_t kRepeatEnd = 0x7FF3;
  static constexpr uint32_t kRepeatUntil = 0x7FF5;
  static constexpr uint32_t kSelectBlock = 0x7FF8;
  static constexpr uint32_t kBlockChannels = 0x7FF9;
  static constexpr uint32_t kRecordContinuous = 0x7FFA;
  static constexpr uint32_t kRecordStop = 0x7FFB;
  static constexpr uint32_t kStoreRecord = 0x7FFC;

  explicit CScrScriptBase(uint32_t capacity);
  virtual ~CScrScriptBase() = default;

  const uint8_t* GetData() const { return m_buffer.data(); }
  uint32_t GetSize() const { return m_offset; }
  uint32_t GetCapacity() const { return static_cast<uint32_t>(m_buffer.size()); }
  bool HasOverflowed() const { return m_overflow; }

  // Appends a record; the payload is padded to 8. False (and the overflow flag) when it does not fit.
  bool AppendRecord(uint32_t type, const uint8_t* payload, uint32_t length);
  bool EmitStepMark(uint16_t step) { return EmitU16(kStepMark, step); }
  bool EmitSelectBlock(uint16_t block) { return EmitU16(kSelectBlock, block); }
  bool EmitBlockChannels(uint16_t block, uint16_t channels);
  bool EmitRepeatStart(uint16_t count) { return EmitU16(kRepeatStart, count); }
  bool EmitRepeatEnd() { return AppendRecord(kRepeatEnd, nullptr, 0); }
  bool EmitRepeatUntil(uint16_t maximum, uint16_t kind, const uint8_t* condition, uint32_t length);
  // Recording of a data block: u16 block, u16 code count, u32 interval in ms (continuous only), u16 codes.
  bool EmitRecordContinuous(uint16_t block, uint32_t intervalMs, const std::vector<uint16_t>& codes);
  bool EmitRecordStop() { return AppendRecord(kRecordStop, nullptr, 0); }
  bool EmitStoreRecord(uint16_t block, const std::vector<uint16_t>& codes);

 protected:
  bool EmitU16(uint32_t type, uint16_t value);
  // A record was refused by a writer's own rule: nothing more is written.
  void SetOverflow() { m_overflow = true; }

 private:
  std::vector<uint8_t> m_buffer;
  uint32_t m_offset = 0;
  bool m_overflow = false;
};

class CScrScriptK614 : public CScrScriptBase {
 public:
  static constexpr uint32_t kStartPorts = 14;
  static constexpr uint32_t kCheckPortsIdle = 15;
  static constexpr uint32_t kStartScriptCapacity = 1024;

  explicit CScrScriptK614(uint32_t capacity) : CScrScriptBase(capacity) {}

  bool EmitStartPorts(uint16_t mask) { return EmitU16(kStartPorts, mask); }
  bool EmitCheckPortsIdle(uint16_t mask) { return EmitU16(kCheckPortsIdle, mask); }
  bool EmitZeroCalibration(const uint8_t block[8], uint32_t value);
  bool EmitMatchCalibration(const uint8_t block[8], uint32_t value, uint8_t flag);
  bool EmitServoCalibration(uint32_t value, uint8_t flag);
  bool EmitPortVolumeCalibration(uint16_t port, uint8_t flag);
  bool EmitVolumeCalibration(uint16_t a, uint16_t b, uint32_t c, uint32_t d);

  // The start script of a run: start the ports, a step mark, wait until they are idle.
  static CScrScriptK614 MakeStartScript(uint16_t mask);
};
