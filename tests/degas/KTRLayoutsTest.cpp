// The degas records filled field by field against struct fixtures packed from the protocol's tables: a field
// out of place or of the wrong type changes the bytes.
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "degas/helpers/KTRTestSupport.h"
#include "degas/KTRLayouts.h"

namespace {

// Loaded on the first call and kept for the run; callers share the one map by reference.
const std::map<std::string, std::vector<uint8_t>>& Records() {
  static const auto fixtures = testsupport::LoadByteFixtures(ALDRANE_TEST_DATA_DIR "/ktr_records.py");
  return fixtures;
}

using ktrtest::Bytes;

// Fills a port program with values that depend on k, so that two programs in one record cannot be
// swapped unnoticed. With k = 1, step index 2 gets ramp rate 13, target 212 and soak 33.
SKTRPortProgram Program(int k) {
  SKTRPortProgram p{};
  p.rampRate = 1.5f + k;
  p.evacRate = 2.5f + k;
  p.tempTarget = 300u + k;
  p.unresEvac = 3.5f + k;
  p.vacuumLevel = 0.25f + k;
  p.evacMinutes = 60u + k;
  // Stays at 3 whatever k is; the loop below fills the step arrays to their full length regardless
  // of this count.
  p.stepCount = 3;
  p.holdPressure = 7u + k;
  p.optionA = 1;
  p.optionB = k % 2;
  for (int i = 0; i < kKTRHeatingSteps; ++i) {
    p.stepRampRate[i] = 10.0f + k + i;
    p.stepTarget[i] = 200u + 10 * k + i;
    p.stepSoak[i] = 30u + k + i;
  }
  return p;
}

TEST(KTRLayouts, RecordsMatchTheProtocolTables) {
  SKTRUnitReply reply{7, -8};

  // Values run from 100 to 117 in the order of the assignments, and float fields get an extra .5,
  // so a swapped pair or an integer stored as a float shows up in the bytes.
  SKTRCalRecord numbered{};
  numbered.pressureZeroTime = 100;
  numbered.pressureScaleTime = 101;
  numbered.pressureZeroOffset = 102.5f;
  numbered.pressureScaleFactor = 103.5f;
  numbered.vacuumLevelTime = 104;
  numbered.vacuumLevelTime2 = 105;
  numbered.vacuumGaugeA = 106.5f;
  numbered.vacuumGaugeB = 107.5f;
  numbered.vacuumLevel = 108.5f;
  numbered.vacuumReference = 109.5f;
  numbered.servoTime = 110;
  numbered.servoTime2 = 111;
  numbered.servoA = 112.5f;
  numbered.servoB = 113.5f;
  numbered.servoC = 114.5f;
  numbered.servoD = 115.5f;
  numbered.selector = 116;
  numbered.reserved = 117;

  SKTRCalValue value{2.5f, 1700000000u};

  SKTRStatus status{};
  // Port 0 gets 1, 2, 3, 4, 10, 0 and port 1 gets 2, 3, 4, 5, 11, 0, so a wrong port stride is
  // visible too.
  for (int p = 0; p < kKTRPortCount; ++p) status.ports[p] = {1.0f + p, 2.0f + p, 3.0f + p, 4.0f + p, 10 + p, 0};
  status.unitStatus = 0x55;

  SKTRDegasProgram degas{};
  degas.count = 2;
  // Ports are listed out of numerical order: programs[0] belongs to port 4, the first one listed,
  // and not to port 0.
  degas.ports[0] = 4;
  degas.ports[1] = 1;
  degas.programs[0] = Program(0);
  degas.programs[1] = Program(1);

  SKTREvacuate evacuate{};
  evacuate.count = 3;
  evacuate.ports[0] = 5;
  evacuate.ports[1] = 3;
  evacuate.ports[2] = 1;
  evacuate.evacRate = 12.5f;
  evacuate.unresEvac = 5.0f;
  evacuate.vacuumLevel = 0.01f;

  SKTRBackfill backfill{};
  backfill.servoTarget = 760.0f;
  backfill.count = 2;
  backfill.ports[0] = 2;
  backfill.ports[1] = 5;

  SKTRManualStatus manual{};
  manual.valve8 = 1;
  manual.valve6 = 1;
  manual.servoMode = 1;
  manual.stopRequest = 1;
  manual.manifoldPressure = 759.12f;
  manual.vacuumPressure = 759.1234f;
  manual.servoSetpoint = 760.0f;
  // Index 0 stays zero, which fixes the place of this flag within the array.
  manual.unitFlags[1] = 1;
  for (int p = 0; p < kKTRPortCount; ++p)
    manual.ports[p] = {p % 2, 1, p == 3 ? 1 : 0, 280.0f + p, 281.0f + p, 10.0f + p};

  // The keys must be names in the fixture file. Records there that are not listed here go
  // unchecked.
  const std::map<std::string, std::vector<uint8_t>> built{
      {"unit_reply", Bytes(reply)},      {"cal_default", Bytes(KTRDefaultCalRecord())},
      {"cal_numbered", Bytes(numbered)}, {"cal_value", Bytes(value)},
      {"status", Bytes(status)},         {"degas_program", Bytes(degas)},
      {"evacuate", Bytes(evacuate)},     {"backfill", Bytes(backfill)},
      {"manual_status", Bytes(manual)}};
  for (const auto& [name, bytes] : built) {
    // Stops before at(), which would throw on a missing name.
    ASSERT_TRUE(Records().count(name)) << name;
    EXPECT_EQ(bytes, Records().at(name)) << name;
  }
}

}  // namespace
