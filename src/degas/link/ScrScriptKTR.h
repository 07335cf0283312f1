// Compiled scripts of the degas unit: the records {int32 opcode, int32 payload length, payload} of opcodes 0
// to 15, on the compiled-script buffer, and the conditional repeat start of the degas repeat step. A record is
// refused unless it ends before the capacity (one that would end exactly at it is refused too); the buffer is
// then full and takes nothing more.
#pragma once

#include <cstdint>
#include <vector>

#include "scripts/ScrScriptK614.h"

class CScrKTRTypes {
 public:
  enum EOpcode : uint32_t {
    kWaitTime = 0,
    kWaitPrompt = 1,
    kWaitPressure = 2,
    kWaitPressureSlope = 3,
    kWaitTemperature = 4,
    kWaitTemperatureSlope = 5,
    kValveLists = 6,
    kServo = 7,
    kServoControlled = 8,
    kHeater = 9,
    kTemperature = 10,
    kValveSet = 11,
    kUnused12 = 12,
    kMeasureOutgas = 13,
    kZeroCalibration = 14,
    kServoCalibration = 15,
    kLastOpcode = 15
  };
  static constexpr int kListLength = 10;  // valve numbers of a list of opcodes 6 and 11
  static constexpr int32_t kListEnd = 255;
  static constexpr uint32_t kManualCapacity = 1024;

  // One mantle of opcode 10.
  struct SMantle {
    float temperature;
    float rampRate;
    uint32_t selected;
    uint32_t heaterOn;
  };
  struct STemperature {
    SMantle mantles[6];
    uint32_t option;
    uint32_t zero;
  };
  static_assert(sizeof(STemperature) == 104);
  // The condition block of the conditional repeat start (0x7FF5).
  struct SRepeatCondition {
    float slope;
    uint32_t interval;
    uint32_t stablePoints;
    uint32_t zero;
  };
  static_assert(sizeof(SRepeatCondition) == 16);
};

class CScrScriptKTR : public CScrScriptBase, public CScrKTRTypes {
 public:
  explicit CScrScriptKTR(uint32_t capacity) : CScrScriptBase(capacity) {}

  bool AddWaitTime(uint32_t milliseconds);
  bool AddWaitPrompt(uint32_t prompt);
  bool AddWaitPressure(double pressure, uint32_t timeLimitMs, uint32_t timed, uint32_t variant, uint32_t sensor);
  bool AddWaitPressureSlope(float slope, uint32_t ms, uint32_t timed, uint32_t sensor);
  bool AddWaitTemperature(float temperature, uint32_t ms, uint32_t timed, uint32_t mantle);
  bool AddWaitTemperatureSlope(float slope, uint32_t ms, uint32_t timed, uint32_t mantle);
  // Lists of at most 10 valve numbers (more are not written); a shorter list ends with 255.
  bool AddValveLists(const std::vector<int32_t>& open, const std::vector<int32_t>& close,
                     const std::vector<int32_t>& alternate);
  bool AddServo(float target, int32_t mode);
  bool AddServoControlled(float target, float evacuationRate, uint32_t timeLimitMs);
  bool AddHeater(float target, float rampRate, int32_t on, int32_t port);
  bool AddTemperature(const STemperature& record);
  // At most 10 valve numbers; the entries after them 0.
  bool AddValveSet(const std::vector<int32_t>& valves);
  bool AddMeasureOutgas(uint32_t option, uint32_t sensor, uint32_t durationMs, uint32_t block);
  bool AddZeroCalibration() { return Add(kZeroCalibration, nullptr, 0); }
  bool AddServoCalibration() { return Add(kServoCalibration, nullptr, 0); }
  // The conditional repeat start with the stability criterion of kind 0 or of kind 1.
  bool AddRepeatUntilStable(uint16_t maximum, const SRepeatCondition& condition) {
    return AddRepeatUntil(maximum, 0, condition);
  }
  bool AddRepeatUntilStableVariant(uint16_t maximum, const SRepeatCondition& condition) {
    return AddRepeatUntil(maximum, 1, condition);
  }

 private:
  bool Add(uint32_t opcode, const void* payload, uint32_t length);
  bool AddRepeatUntil(uint16_t maximum, uint16_t kind, const SRepeatCondition& condition);
};
