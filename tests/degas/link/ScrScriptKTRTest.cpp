// The degas script records against struct fixtures of the record table, the strict capacity rule, and the
// manual commands as the unit receives them on the manual channel.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "degas/helpers/KTRTestSupport.h"
#include "degas/link/ManualKTRSrc.h"
#include "degas/link/ScrScriptKTR.h"
#include "instrument/link/CommPhysicalLocal.h"

namespace {

using ktrtest::Fixture;

// Copies only the bytes written so far, not the whole capacity, so a script can be compared
// directly with a fixture of one record.
std::vector<uint8_t> Written(const CScrScriptKTR& s) { return {s.GetData(), s.GetData() + s.GetSize()}; }

TEST(ScrScriptKTR, EachWriterAppendsTheRecordOfItsOpcode) {
  CScrKTRTypes::STemperature temperature{};
  // Each mantle gets its own numbers, 100 and 5 for the first up to 105 and 10 for the sixth, with
  // a flag that alternates. Mantles or fields written in the wrong order therefore show up in the
  // bytes.
  for (int m = 0; m < 6; ++m) temperature.mantles[m] = {100.0f + m, 5.0f + m, uint32_t(m % 2), 1};
  temperature.option = 1;
  std::vector<int32_t> ten;
  // Ten different values, so their order in the record can be seen as well as their number.
  for (int v = 0; v < 10; ++v) ten.push_back(v);
  // The name is both the key of the fixture and the label of a failure, so it has to match the
  // name in the fixture file exactly.
  const std::vector<std::pair<const char*, std::function<bool(CScrScriptKTR&)>>> cases = {
      {"wait_time", [](CScrScriptKTR& s) { return s.AddWaitTime(1500); }},
      {"wait_prompt", [](CScrScriptKTR& s) { return s.AddWaitPrompt(7); }},
      {"wait_pressure", [](CScrScriptKTR& s) { return s.AddWaitPressure(0.125, 60000, 1, 0, 1); }},
      {"wait_pressure_slope", [](CScrScriptKTR& s) { return s.AddWaitPressureSlope(0.5f, 1000, 1, 0); }},
      {"wait_temperature", [](CScrScriptKTR& s) { return s.AddWaitTemperature(150.0f, 2000, 0, 3); }},
      {"wait_temperature_slope", [](CScrScriptKTR& s) { return s.AddWaitTemperatureSlope(1.5f, 3000, 1, 5); }},
      {"valve_lists",
       [](CScrScriptKTR& s) {
         return s.AddValveLists({3}, {0, 2}, {});
       }},
      {"valve_lists_ten", [&ten](CScrScriptKTR& s) { return s.AddValveLists(ten, {}, {}); }},
      {"servo", [](CScrScriptKTR& s) { return s.AddServo(760.0f, 1); }},
      {"servo_controlled", [](CScrScriptKTR& s) { return s.AddServoControlled(500.0f, 12.5f, 90000); }},
      {"heater", [](CScrScriptKTR& s) { return s.AddHeater(300.0f, 10.0f, 1, 4); }},
      {"temperature", [&temperature](CScrScriptKTR& s) { return s.AddTemperature(temperature); }},
      {"valve_set",
       [](CScrScriptKTR& s) {
         return s.AddValveSet({5, 1, 6});
       }},
      {"measure_outgas", [](CScrScriptKTR& s) { return s.AddMeasureOutgas(1, 0, 600000, 2); }},
      {"zero_calibration", [](CScrScriptKTR& s) { return s.AddZeroCalibration(); }},
      {"servo_calibration", [](CScrScriptKTR& s) { return s.AddServoCalibration(); }},
      {"repeat_until_stable",
       [](CScrScriptKTR& s) {
         return s.AddRepeatUntilStable(12, {0.125f, 30, 4, 0});
       }},
      {"repeat_until_stable_variant",
       [](CScrScriptKTR& s) {
         return s.AddRepeatUntilStableVariant(65535, {-2.5f, 600, 99, 0});
       }},
  };
  for (const auto& [name, write] : cases) {
    // A new script for each case, as writers append and the comparison expects exactly one record.
    CScrScriptKTR script(1024);
    // An unknown name gives an empty fixture. Without this check a writer that wrote nothing would
    // compare equal to it.
    ASSERT_FALSE(Fixture("ktr_scripts.py", name).empty()) << name;
    EXPECT_TRUE(write(script)) << name;
    EXPECT_EQ(Fixture("ktr_scripts.py", name), Written(script)) << name;
  }
}

TEST(ScrScriptKTR, ARecordThatWouldEndAtTheCapacityIsRefusedAndNothingFollows) {
  CScrScriptKTR script(1024);
  // Each of these records takes 128 bytes, so seven end at 896. The eighth would end at 1024,
  // which is the capacity itself and already too far: a record has to end below it.
  for (int i = 0; i < 7; ++i) ASSERT_TRUE(script.AddValveLists({i}, {}, {})) << i;
  EXPECT_EQ(896u, script.GetSize());
  EXPECT_FALSE(script.HasOverflowed());
  EXPECT_FALSE(script.AddValveLists({1}, {}, {}));
  // The refusal is remembered by the script, so a caller can add many records and ask once at the
  // end.
  EXPECT_TRUE(script.HasOverflowed());
  // A record that would still fit is not written after the refused one: the script has no hole.
  EXPECT_FALSE(script.AddZeroCalibration());
  // Still 896: the small record would have ended at 904, well within the capacity, and was refused
  // all the same.
  EXPECT_EQ(896u, script.GetSize());

  // The same limit in small numbers: the first record of 8 bytes ends at 8, the second would end
  // at 16 and is refused.
  CScrScriptKTR exact(16);
  EXPECT_TRUE(exact.AddZeroCalibration());
  EXPECT_FALSE(exact.AddZeroCalibration());  // would end at 16
  EXPECT_EQ(8u, exact.GetSize());
  CScrScriptKTR tiny(4);
  EXPECT_FALSE(tiny.AddServoCalibration());
  // A refused record leaves nothing behind, not even a part of its beginning.
  EXPECT_EQ(0u, tiny.GetSize());
}

TEST(ManualKTRSrc, EachCommandSendsItsOneRecordScript) {
  CCommPhysicalLocal local;
  CCommDataLink link(&local);
  CComKTRManFE fe(&link);
  ktrtest::KTRUnitEnd unit(&local.GetInstrumentLink(), CComKTRManTypes::kChannel);
  ktrtest::Pump();
  // The source starts from an all-zero status and, unlike in the tests of its listeners, has a
  // front end, as its commands go out through the manual channel.
  CManualKTRSrc source(SKTRManualStatus{}, &fe);
  const std::vector<std::pair<const char*, std::function<void()>>> cases = {
      {"open_valve_3", [&] { source.OpenValve(3); }},
      {"close_valve_1", [&] { source.CloseValve(1); }},
      {"alternate_valve_8", [&] { source.AlternateValve(8); }},
      {"valve_set_0_2_stop",
       [&] {
         // The last two arguments are the start and the stop flag. Here only stop is set, and the
         // case after this one sets only start.
         source.SetValveSet({0, 2}, false, true);
       }},
      {"valve_set_1_start", [&] { source.SetValveSet({1}, true, false); }},
      {"heater_2_on", [&] { source.SetHeater(2, true, 150.0, 5.0); }},
      {"heater_2_off", [&] { source.SetHeater(2, false, 150.0, 5.0); }},
      {"servo_alternate", [&] { source.SetServo(1, -10.0); }},
  };
  for (const auto& [name, command] : cases) {
    // Emptied before each command, so the count of one below proves that a command is a single
    // message and not one per valve.
    unit.got.clear();
    command();
    ktrtest::Pump();
    ASSERT_EQ(1u, unit.got.size()) << name;
    EXPECT_EQ(CComKTRManTypes::kRunManualScript, unit.got[0].type) << name;
    EXPECT_EQ(Fixture("ktr_scripts.py", name), unit.got[0].data) << name;
  }
}

}  // namespace
