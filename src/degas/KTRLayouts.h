// The records of a degas unit's link (little-endian, 32-bit fields, floats single precision): the answers and
// requests of the operation channel, the manual status of the manual channel. Every field is 4 bytes wide, so
// the structures have no padding and are copied to and from the wire as they stand.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

static_assert(std::endian::native == std::endian::little, "the degas records are copied as they stand");

constexpr int kKTRPortCount = 6;

// Answer 100: two words the host does not interpret.
struct SKTRUnitReply {
  int32_t word0;
  int32_t word1;
};

// The calibration as exchanged with the unit (request 2, answer 101); the first 64 bytes are the stored record.
struct SKTRCalRecord {
  uint32_t pressureZeroTime;
  uint32_t pressureScaleTime;
  float pressureZeroOffset;
  float pressureScaleFactor;
  uint32_t vacuumLevelTime;
  uint32_t vacuumLevelTime2;
  float vacuumGaugeA;
  float vacuumGaugeB;
  float vacuumLevel;
  float vacuumReference;
  uint32_t servoTime;
  uint32_t servoTime2;
  float servoA;
  float servoB;
  float servoC;
  float servoD;
  int32_t selector;
  int32_t reserved;
};

// Requests 4 and 5.
struct SKTRCalValue {
  float value;
  uint32_t time;
};

struct SKTRPortStatus {
  float x1;
  float x2;
  float x3;
  float x4;
  int32_t code;
  int32_t reserved;
};

// Answer 107: the operation status of the whole unit.
struct SKTRStatus {
  SKTRPortStatus ports[kKTRPortCount];
  int32_t unitStatus;
  int32_t reserved;
};

constexpr int kKTRHeatingSteps = 6;

struct SKTRPortProgram {
  float rampRate;
  float evacRate;
  uint32_t tempTarget;
  float unresEvac;
  float vacuumLevel;
  uint32_t evacMinutes;
  uint32_t stepCount;
  uint32_t holdPressure;
  uint32_t optionA;
  uint32_t optionB;
  float stepRampRate[kKTRHeatingSteps];
  uint32_t stepTarget[kKTRHeatingSteps];
  uint32_t stepSoak[kKTRHeatingSteps];
};

// Request 10.
struct SKTRDegasProgram {
  int32_t count;
  int32_t zero;
  int32_t ports[kKTRPortCount];
  SKTRPortProgram programs[kKTRPortCount];
};

// Request 11.
struct SKTREvacuate {
  int32_t count;
  int32_t zero;
  int32_t ports[kKTRPortCount];
  float evacRate;
  float unresEvac;
  float vacuumLevel;
  int32_t reserved;
};

// Request 12.
struct SKTRBackfill {
  float servoTarget;
  int32_t count;
  int32_t ports[kKTRPortCount];
};

struct SKTRManualPort {
  int32_t valveOpen;
  int32_t heaterOn;
  int32_t selected;
  float temperature;
  float targetTemperature;
  float rampRate;
};

// Answer 100 of the manual channel.
struct SKTRManualStatus {
  int32_t valve8;
  int32_t valve7;
  int32_t valve6;
  int32_t servoMode;
  int32_t startRequest;
  int32_t stopRequest;
  float manifoldPressure;
  float vacuumPressure;
  float servoSetpoint;
  int32_t unitFlags[3];
  SKTRManualPort ports[kKTRPortCount];
};

static_assert(sizeof(SKTRUnitReply) == 8);
static_assert(sizeof(SKTRCalRecord) == 72 && offsetof(SKTRCalRecord, vacuumLevelTime) == 16 &&
              offsetof(SKTRCalRecord, servoTime) == 40 && offsetof(SKTRCalRecord, selector) == 64);
static_assert(sizeof(SKTRCalValue) == 8);
static_assert(sizeof(SKTRPortStatus) == 24 && offsetof(SKTRPortStatus, code) == 16);
static_assert(sizeof(SKTRStatus) == 152 && offsetof(SKTRStatus, unitStatus) == 144);
static_assert(sizeof(SKTRPortProgram) == 112 && offsetof(SKTRPortProgram, stepRampRate) == 40 &&
              offsetof(SKTRPortProgram, stepTarget) == 64 && offsetof(SKTRPortProgram, stepSoak) == 88);
static_assert(sizeof(SKTRDegasProgram) == 704 && offsetof(SKTRDegasProgram, programs) == 32);
static_assert(sizeof(SKTREvacuate) == 48 && offsetof(SKTREvacuate, evacRate) == 32);
static_assert(sizeof(SKTRBackfill) == 32 && offsetof(SKTRBackfill, ports) == 8);
static_assert(sizeof(SKTRManualPort) == 24);
static_assert(sizeof(SKTRManualStatus) == 192 && offsetof(SKTRManualStatus, manifoldPressure) == 24 &&
              offsetof(SKTRManualStatus, unitFlags) == 36 && offsetof(SKTRManualStatus, ports) == 48);

// A record or word read from bytes as they stand.
template <class T>
T KTRRead(const uint8_t* p) {
  T value;
  std::memcpy(&value, p, sizeof value);
  return value;
}

// The calibration a unit holds before any calibration: the nominal values, every time 0, selector 0.
SKTRCalRecord KTRDefaultCalRecord();
