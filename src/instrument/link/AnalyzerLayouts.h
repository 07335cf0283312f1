// Byte layouts of the analyzer's records (little-endian): the status block of message 100 with its
// manual and port parts, the 61-word calibration record with its defaults, the analysis block of
// request 16 and the answers 103 to 108. Shared by the device, the demonstration analyzer, the
// calibration record and the block builder.
#pragma once

#include <cstdint>
#include <cstring>

namespace NAnalyzer {

// Little-endian access.
inline uint16_t Get16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
inline uint32_t Get32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0] | (p[1] << 8) | (p[2] << 16)) | (static_cast<uint32_t>(p[3]) << 24);
}
inline float GetF32(const uint8_t* p) {
  const uint32_t bits = Get32(p);
  float f;
  std::memcpy(&f, &bits, sizeof f);
  return f;
}
inline void Put16(uint8_t* p, uint16_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
}
inline void Put32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}
inline void PutF32(uint8_t* p, float f) {
  uint32_t bits;
  std::memcpy(&bits, &f, sizeof bits);
  Put32(p, bits);
}

constexpr int kPortCount = 3;

// ---- status block (message 100)
constexpr uint32_t kStatusSize = 524;
namespace NStatus {
constexpr uint32_t kValveWord = 0;
constexpr uint32_t kManifoldTemperature = 4;
constexpr uint32_t kPressures = 8;  // 6 x f32
constexpr uint32_t kTemperature2 = 32;
constexpr uint32_t kPressures2 = 40;  // 6 x f32
constexpr uint32_t kServoTarget = 72;
constexpr uint32_t kServoMode = 76;  // u16
constexpr uint32_t kServoOn = 78;    // u16
constexpr uint32_t kElevator = 80;   // raised, lowered, raising, lowering
constexpr uint32_t kCalibration = 84;
constexpr uint32_t kPortPart = 328;
}  // namespace NStatus

// ---- port part (offsets in the status block)
namespace NPort {
constexpr uint32_t kOutgasRate = NStatus::kPortPart + 0;
constexpr uint32_t kBlockSize = 52;
constexpr uint32_t Block(int p) { return NStatus::kPortPart + 4 + kBlockSize * static_cast<uint32_t>(p); }
constexpr uint32_t FreeSpaceMarks(int p) { return NStatus::kPortPart + 160 + 4 * static_cast<uint32_t>(p); }
constexpr uint32_t PoMarks(int p) { return NStatus::kPortPart + 172 + 4 * static_cast<uint32_t>(p); }
constexpr uint32_t PointMarks(int p) { return NStatus::kPortPart + 184 + 4 * static_cast<uint32_t>(p); }
// Within a port block.
constexpr uint32_t kActive = 0;
constexpr uint32_t kFailed = 1;
constexpr uint32_t kStepShown = 2;
constexpr uint32_t kPressureValid = 3;
constexpr uint32_t kQuantityValid = 4;
constexpr uint32_t kPoValid = 5;
constexpr uint32_t kMessage = 6;
constexpr uint32_t kMessageFormat = 7;
constexpr uint32_t kMessageParameters = 8;
constexpr uint32_t kStepA = 24;
constexpr uint32_t kStepB = 26;
constexpr uint32_t kPressure = 28;
constexpr uint32_t kRelativePressure = 32;
constexpr uint32_t kQuantity = 36;
constexpr uint32_t kPo = 40;
constexpr uint32_t kElapsed = 44;  // u16 seconds
constexpr uint32_t kSealPrompt = 46;
constexpr uint32_t kRunState = 47;
constexpr uint32_t kProgress = 48;  // u32
}  // namespace NPort

// ---- calibration record (61 words)
constexpr uint32_t kCalibrationWords = 61;
constexpr uint32_t kCalibrationSize = 4 * kCalibrationWords;
namespace NCalibration {
constexpr uint32_t kLowPressureFlagWord = 57;
constexpr uint32_t kPortVolumeWord = 58;
constexpr uint32_t kDateWord = 21;
constexpr uint32_t kValueWord = 39;
}  // namespace NCalibration

// The default record: nominal offsets and factors, no dates, no low-pressure transducer.
inline void FillDefaultCalibration(uint8_t record[kCalibrationSize]) {
  std::memset(record, 0, kCalibrationSize);
  for (int i = 0; i < 5; ++i) Put32(record + 4 * i, 268435456u);
  Put32(record + 20, 1422000u);
  for (int i = 6; i < 11; ++i) PutF32(record + 4 * i, 5.1e-6f);
  PutF32(record + 44, 2.536e-8f);
  Put32(record + 48, 10800000u);
  PutF32(record + 52, 2.398509968770668e-05f);
  PutF32(record + 56, -74410.0f);
  PutF32(record + 60, 3530.0f);
  PutF32(record + 64, 50.0f);
  PutF32(record + 68, 760.0f);
  PutF32(record + 72, 19.0f);
  PutF32(record + 76, 7.0f);
  PutF32(record + 80, 50.0f);
}

// ---- analysis block (request 16)
constexpr uint32_t kAnalysisBlockSize = 170392;
namespace NBlock {
constexpr uint32_t kPort = 0;                     // u16
constexpr uint32_t kGasValve = 2;                 // u16
constexpr uint32_t kSampleMass = 4;               // f32
constexpr uint32_t kManifoldPressure = 8;         // f32
constexpr uint32_t kPrepValue1 = 12;              // f32
constexpr uint32_t kPrepValue2 = 16;              // f32
constexpr uint32_t kVacuumSetpoint = 20;          // f32
constexpr uint32_t kPrepValue3 = 24;              // f32
constexpr uint32_t kPrepFlag1 = 28;               // byte
constexpr uint32_t kPrepFlag2 = 29;               // byte
constexpr uint32_t kPrepNumber = 30;              // u16
constexpr uint32_t kFreeSpaceValve = 32;          // byte
constexpr uint32_t kFreeSpaceMeasured = 33;       // byte
constexpr uint32_t kFreeSpaceFlag1 = 34;          // byte
constexpr uint32_t kFreeSpaceFlag2 = 35;          // byte
constexpr uint32_t kConstant5 = 36;               // u16
constexpr uint32_t kOutgasDuration = 38;          // i16
constexpr uint32_t kFreeSpaceFactor = 40;         // f32
constexpr uint32_t kWarmFreeSpace = 44;           // f32
constexpr uint32_t kColdFreeSpace = 48;           // f32
constexpr uint32_t kEvacuationTime = 52;          // f32
constexpr uint32_t kPurgeInterval = 56;           // u32
constexpr uint32_t kPurgeTime = 60;               // u32
constexpr uint32_t kPoMode = 64;                  // byte
constexpr uint32_t kPoValve = 65;                 // byte
constexpr uint32_t kPo = 68;                      // f32
constexpr uint32_t kBathTemperature = 72;         // f32
constexpr uint32_t kPsatPressures = 76;           // 10 x f32
constexpr uint32_t kPsatTemperatures = 116;       // 10 x f32
constexpr uint32_t kPsatCount = 156;              // u32
constexpr uint32_t kPoOptionValue = 160;          // f32
constexpr uint32_t kEquilCount = 164;             // u16
constexpr uint32_t kEquilNumber = 166;            // u16
constexpr uint32_t kEquilNumbers = 168;           // 10 x u16
constexpr uint32_t kEquilValues = 188;            // 10 x f32
constexpr uint32_t kBackfillValve = 228;          // byte
constexpr uint32_t kBackfillFlag1 = 229;          // byte
constexpr uint32_t kBackfillFlag2 = 230;          // byte
constexpr uint32_t kSealPromptEnabled = 231;      // byte
constexpr uint32_t kPressureTargets = 232;        // byte
constexpr uint32_t kFreeSpaceAnalysis = 233;      // byte
constexpr uint32_t kTargetCount = 236;            // u16, at most kMaxTargets
constexpr uint32_t kSplitIndex = 238;             // u16
constexpr uint32_t kTargets = 240;                // kMaxTargets x f32
constexpr uint32_t kPointValues = 8240;           // per-point u32 words after the targets
constexpr uint32_t kPressureOptions = 16240;      // flag, value, flag, value, value 4, value 3, flag, 5, 6, 7
constexpr uint32_t kDoseSummary = 236;            // u32 (dosing layout)
constexpr uint32_t kDoseCount = 240;              // u32
constexpr uint32_t kDoseByAmount = 244;           // 10 x u32
constexpr uint32_t kDoseAmounts = 284;            // 10 x f32
constexpr uint32_t kDosePressures = 324;          // 10 x f32
constexpr uint32_t kDoseValue = 364;              // i32
constexpr uint32_t kDoseValues = 368;             // 3 x f32
constexpr uint32_t kGasManifoldPressure = 16280;  // f32
constexpr uint32_t kNonIdealityFactor = 16284;    // f32
constexpr uint32_t kGasPsatPressures = 16288;     // 10 x f32
constexpr uint32_t kGasPsatTemperatures = 16328;  // 10 x f32
constexpr uint32_t kGasPsatCount = 16368;         // u32
constexpr uint32_t kGasMode = 16372;              // u32
constexpr uint32_t kConstantNonIdeality = 16376;  // u32
constexpr uint32_t kCompressibility = 16384;      // 154,008 bytes
constexpr uint32_t kMaxTargets = 2000;
constexpr uint32_t kMaxListEntries = 10;
}  // namespace NBlock

// ---- answers 103 to 108 (sizes as the analyzer sends them)
namespace NAnswer {
constexpr uint32_t kFreeSpaceSize = 16;  // 103: u32 port; u16 warm count; u16 cold count; f32 warm; f32 cold
constexpr uint32_t kPoValueSize = 12;    // 104: i16 port; 2 bytes; f32 value; u16 count; 2 bytes
constexpr uint32_t kPoValueValue = 4;
constexpr uint32_t kPoValueCount = 8;
constexpr uint32_t kPoListSize = 16004;     // 105: i16 port; u16 n; 2000 x (f32 value, u16 number, 2 bytes)
constexpr uint32_t kPoReadingSize = 12;     // 106: i16 port; u16 index; f32 value; u16 number; 2 bytes
constexpr uint32_t kPointListSize = 32008;  // 107: i16 port; u16 n; u16 completed; 2 bytes; 2000 x 16 bytes
constexpr uint32_t kPointSize = 20;         // 108: i16 port; u16 index; f32; f32; u16 number; 6 bytes
constexpr uint32_t kListEntries = 2000;
}  // namespace NAnswer

}  // namespace NAnalyzer
