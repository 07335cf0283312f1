// The calibration dialogs of a degas unit without their windows, against a bare unit side of the operation
// channel: a reading rounded to the field's decimals or refused, and the record each sends on OK with the
// calibration left pending.
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/FakeLogUI.h"
#include "common/TempFolder.h"
#include "common/TestDefaults.h"
#include "degas/helpers/KTRFilesRig.h"
#include "degas/helpers/KTRTestSupport.h"
#include "degas/link/ComKTROp.h"
#include "degas/unit/CalSystemKTR.h"
#include "degas/unit/InstConfigQ41.h"
#include "degas/wizards/CalKTRDialogs.h"
#include "foundation/messages/UserMessage.h"
#include "instrument/link/CommPhysicalLocal.h"
#include "persistence/files/FileManager.h"

namespace calktrdialogs_test {

using ktrtest::KTRUnitEnd;
using ktrtest::Pump;

// Applies the two calibration dialogs directly and checks what arrives at the unit's end of a
// local link. A dialog hands its calibration to the calibration system and the front-end channel;
// Sent then pumps the messages across and decodes what the unit end collected. The first test
// feeds readings straight into the dialogs, the second presses home a calibration and compares
// both the record sent and the pending state. The channel members are declared in the order in
// which each needs the one before.
struct Rig : ktrtest::CKTRFilesRig {
  CCommPhysicalLocal local;
  CCommDataLink link{&local};
  CComKTROpFE op{&link};
  KTRUnitEnd unit{&local.GetInstrumentLink(), CComKTROpTypes::kChannel};
  std::unique_ptr<CCalSystemKTR> system;
  Rig() : CKTRFilesRig("calktrdialogs") {
    system = std::make_unique<CCalSystemKTR>(config, nullptr);
    Pump();
  }
  ~Rig() { system.reset(); }
  template <class T>
  T Sent(uint8_t type) {
    Pump();
    T value{};
    // The loop runs on after a match, so the newest message of that type wins. The size check
    // keeps the copy within the message, and with no match the caller gets a zeroed value.
    for (const auto& m : unit.got)
      if (m.type == type && m.data.size() == sizeof value) std::memcpy(&value, m.data.data(), sizeof value);
    return value;
  }
};

TEST(CalKTRDialogs, AReadingIsRoundedToTheFieldOrRefused) {
  Rig rig;
  CCalKTRPressScale scale(*rig.system, &rig.op, CStr(u"Kestrova 1"));
  EXPECT_DOUBLE_EQ(760.0, scale.m_pressure.GetValue());
  EXPECT_EQ(1u, scale.m_mode);
  // Rounded to two decimals this is 760.00 again, the opening value; 612.344 below becomes 612.34
  // and shows that a reading does replace it.
  scale.OnPressureReading(759.996F);
  EXPECT_DOUBLE_EQ(760.0, scale.m_pressure.GetValue());
  scale.OnPressureReading(612.344F);
  EXPECT_DOUBLE_EQ(612.34, scale.m_pressure.GetValue());
  scale.OnPressureReading(1012.0F);
  EXPECT_DOUBLE_EQ(612.34, scale.m_pressure.GetValue());
  EXPECT_TRUE(rig.Told("The pressure reading")) << "refused with its message";
  CCalKTRVacLevel vacuum(*rig.system, &rig.op, CStr(u"Kestrova 1"));
  // The level field keeps four decimals, so 0.00123456 becomes 0.0012.
  vacuum.OnVacuumReading(0.00123456F);
  EXPECT_DOUBLE_EQ(0.0012, vacuum.m_level.GetValue());
}

TEST(CalKTRDialogs, OkSendsTheCalibrationAndLeavesItPending) {
  {
    Rig rig;
    CCalKTRPressScale scale(*rig.system, &rig.op, CStr(u"Kestrova 1"));
    // Mode 0 sends a whole calibration record, with one time for both pressure entries and none
    // for the servo; mode 1 below sends a single value.
    scale.m_mode = 0;
    scale.Apply();
    const auto nominal = rig.Sent<SKTRCalRecord>(CComKTROpTypes::kSetCalibration);
    EXPECT_EQ(2, nominal.selector);
    EXPECT_FLOAT_EQ(64424508.0F, nominal.pressureZeroOffset);
    EXPECT_FLOAT_EQ(4.901698e-06F, nominal.pressureScaleFactor);
    EXPECT_NE(0u, nominal.pressureZeroTime);
    EXPECT_EQ(nominal.pressureZeroTime, nominal.pressureScaleTime);
    EXPECT_EQ(0u, nominal.servoTime);
    EXPECT_EQ(CCalSystemKTR::kPressureReset, rig.system->GetPending());
  }
  {
    Rig rig;
    CCalKTRPressScale scale(*rig.system, &rig.op, CStr(u"Kestrova 1"));
    scale.Apply();
    EXPECT_FLOAT_EQ(760.0F, rig.Sent<SKTRCalValue>(CComKTROpTypes::kSetPressureScale).value);
    EXPECT_EQ(CCalSystemKTR::kPressureScale, rig.system->GetPending());
    // Applied while the pressure scale is still pending: the system holds one pending calibration,
    // and the later one replaces it.
    CCalKTRVacLevel vacuum(*rig.system, &rig.op, CStr(u"Kestrova 1"));
    vacuum.Apply();
    EXPECT_FLOAT_EQ(0.01F, rig.Sent<SKTRCalValue>(CComKTROpTypes::kSetVacuumLevel).value);
    EXPECT_EQ(CCalSystemKTR::kVacuumLevel, rig.system->GetPending());
  }
}

}  // namespace calktrdialogs_test
