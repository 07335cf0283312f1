// A degas unit's calibration at its start-up over TCP against the unit's side: the unit's record newer in
// every item is taken over and nothing is sent back (2706); a host copy newer in one item is merged and sent
// back (2705), as the peer's log shows; a demonstration unit shows neither.
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "degas/calib/CalDataQ41.h"
#include "degas/unit/CalSystemKTR.h"
#include "degas/unit/InstConfigQ41.h"
#include "degas/unit/KTRUnitsFixture.h"

namespace calsystemktr_test {

using ktrunits::CKTRUnitsRig;

// Two lower-case digits per byte, high half first and in memory order, so a byte 0x3A gives "3a".
// Records can then be compared with the peer's log as plain strings.
std::string Hex(const void* data, size_t size) {
  std::ostringstream out;
  const auto* bytes = static_cast<const uint8_t*>(data);
  for (size_t i = 0; i < size; ++i) out << "0123456789abcdef"[bytes[i] >> 4] << "0123456789abcdef"[bytes[i] & 15];
  return out.str();
}

// Default values with all five item times set to the one date, so a case can make a single item
// newer by changing just that time.
SKTRCalRecord Dated(uint32_t date) {
  SKTRCalRecord r = KTRDefaultCalRecord();
  r.pressureZeroTime = r.pressureScaleTime = r.vacuumLevelTime = r.servoTime = r.servoTime2 = date;
  return r;
}

struct SCase {
  const char* name;
  SKTRCalRecord host;
  SKTRCalRecord unit;
  // The message expected from the start-up: the host's copy newer, the unit's newer, or neither
  // when both are false.
  bool hostNewer, unitNewer;
  bool sent;
};

// Both sides' records must be in place before StartAll, because the comparison happens during the
// start-up. The function returns void, as the ASSERT macros need.
void RunCase(const SCase& c) {
  SCOPED_TRACE(c.name);
  testsupport::PeerProcess peer({"--address", "127.0.0.2"}, "tools/degas-peer.py");
  CKTRUnitsRig rig("calsystemktr", &peer);
  rig.Settings({{"K77", "127.0.0.2"}});
  {
    // Settings has to come first: this configuration of unit 1 names the file in which the host's
    // copy is stored. The block releases both objects before the unit starts.
    auto config = std::make_shared<CInstConfigQ41>(1);
    CCalDataQ41 stored(config->GetCalibrationFile(), config);
    stored.SetRecord(c.host);
    ASSERT_TRUE(stored.Save());
  }
  // The record travels as 128 hex digits for 64 bytes. Waiting for "done" keeps the unit from
  // connecting before the peer has taken it.
  peer.Command(R"({"cmd": "set", "calibration": ")" + Hex(&c.unit, 64) + R"("})");
  ASSERT_TRUE(peer.WaitFor("done"));
  ASSERT_TRUE(rig.StartAll());
  ASSERT_NE(nullptr, CKTRUnitsRig::Unit(0));
  rig.driver.Run(1000);
  EXPECT_EQ(c.hostNewer, rig.Told("The calibration of Kestrova 1 (K77) kept on this computer is newer than the unit's; "
                                  "it was sent to the unit."));
  EXPECT_EQ(c.unitNewer, rig.Told("The unit Kestrova 1 (K77) holds a newer calibration; it was taken over."));
  const auto sent = peer.Events("calibration_set");
  // Fatal on a wrong count, since sent[0] is read below.
  ASSERT_EQ(c.sent ? 1u : 0u, sent.size());
  const SKTRCalRecord& kept = CKTRUnitsRig::Unit(0)->GetCalSystem()->GetRecord().GetRecord();
  if (c.sent) {
    // The merged record with the start-up's selector 0.
    SKTRCalRecord merged = kept;
    // Changed in a copy, so the record held by the running unit stays as it is.
    merged.selector = 0;
    merged.reserved = 0;
    EXPECT_EQ(Hex(&merged, sizeof merged), sent[0].Get("hex"));
  }
  // With the host newer in one item these bytes hold 1700000000 and 1800000000; in the other cases
  // both dates are 1700000000.
  EXPECT_EQ(0, std::memcmp(&kept, &(c.hostNewer ? c.host : c.unit), 8)) << "the offset and scale dates";
}

TEST(CalSystemKTR, StartupMergeAgainstTheUnit) {
  // Four dates equal the unit's and only the scale date is later. The factor changes with it, so
  // the merge has a value to carry over as well as a date.
  SKTRCalRecord hostOne = Dated(1700000000);
  hostOne.pressureScaleTime = 1800000000;
  hostOne.pressureScaleFactor = 5e-06F;
  const SCase cases[] = {
      {"unit newer in every item", KTRDefaultCalRecord(), Dated(1700000000), false, true, false},
      {"host newer in one item", hostOne, Dated(1700000000), true, false, true},
      {"the same record", Dated(1700000000), Dated(1700000000), false, false, false},
  };
  for (const SCase& c : cases) EXPECT_TRUE(testsupport::RunInNetNamespace([&c] { RunCase(c); }));
}

TEST(CalSystemKTR, ADemonstrationUnitShowsNeither) {
  CKTRUnitsRig rig("calsystemktr");
  rig.Settings({{"DEM1", ""}});
  {
    auto config = std::make_shared<CInstConfigQ41>(1);
    CCalDataQ41 stored(config->GetCalibrationFile(), config);
    // Later than every date in the cases above, so a comparison with a unit's record would have
    // produced a message.
    stored.SetRecord(Dated(1900000000));
    ASSERT_TRUE(stored.Save());
  }
  ASSERT_TRUE(rig.StartAll());
  EXPECT_FALSE(rig.Told(
      "The calibration of Kestrova 1 (DEM1) kept on this computer is newer than the unit's; it was sent to the unit."));
  EXPECT_FALSE(rig.Told("The unit Kestrova 1 (DEM1) holds a newer calibration; it was taken over."));
  // The printout of the stored record, section by section.
  CStr report;
  CKTRUnitsRig::Unit(0)->GetCalSystem()->WriteCalibrationReport(report);
  const std::string text = report.ToUtf8();
  for (const char* heading : {"Vacuum Gauge:", "Pressure Offset:", "Pressure Scale:", "Servo Valve:"})
    EXPECT_NE(std::string::npos, text.find(heading)) << text;
}

}  // namespace calsystemktr_test
