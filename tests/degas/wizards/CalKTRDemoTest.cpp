// The calibration dialogs of a demonstration degas unit, without their windows, on the unit's own front end:
// the unit menu offers them in service mode only, a reading asked for comes from the unit, and OK sends the
// calibration, reads the unit's record again and reports the calibration in the unit's log and a message.
#include <string>

#include <gtest/gtest.h>

#include "common/RunProgram.h"
#include "degas/unit/CalSystemKTR.h"
#include "degas/unit/InstConfigQ41.h"
#include "degas/unit/InstrumentKTR.h"
#include "degas/unit/KTRUnitsFixture.h"
#include "degas/wizards/CalKTRDialogs.h"
#include "foundation/numbers/TypedNumberDefs.h"

namespace calktrdemo_test {

namespace win = platform::win;
using ktrunits::CKTRUnitsRig;

// The vacuum-level date and value of the unit's calibration file, read by the subset-file reader and the
// record's table (its date at 16, the level at 32).
std::string StoredVacuumLevel(const CFileSpec& file) {
  const std::string program =
      "import struct, sys\nsys.path.insert(0, '" ALDRANE_SOURCE_DIR
      "/tests/journeys/lib')\nfrom subset_file import read_container\n"
      "p = read_container(open(sys.argv[1], 'rb').read())['payloads'][3]\nassert p[0] == 1 and len(p) == 65\n"
      "print(struct.unpack_from('<I', p, 1 + 16)[0], repr(struct.unpack_from('<f', p, 1 + 32)[0]))";
  return testsupport::RunProgram({testsupport::kSystemPython, "-c", program, file.GetFullPath().ToUtf8()}).output;
}

TEST(CalKTRDemo, TheDialogsOnADemonstrationUnit) {
  CKTRUnitsRig rig("calktrdemo");
  rig.Settings({{"DEM1", ""}});
  ASSERT_TRUE(rig.StartAll());
  CInstrumentSystemQ41* unit = CKTRUnitsRig::Unit(0);
  ASSERT_NE(nullptr, unit);
  CCalSystemKTR& system = *unit->GetCalSystem();
  CInstrumentKTR& instrument = *unit->GetInstrument();
  const std::shared_ptr<CInstConfigQ41>& config = instrument.GetConfig();
  const std::string title = config->GetTitle().ToUtf8();

  // Both commands greyed outside service mode and while the unit is in use.
  const auto grayed = [&](unsigned offset) {
    win::Hmenu bar = win::System().GetMenu(rig.main);
    const auto first = static_cast<unsigned>(config->GetFirstCommandId());
    rig.menu.DispatchMenuInit(nullptr, first, &bar);
    const unsigned state = win::GetMenuState(bar, first + offset, win::MF_BYCOMMAND);
    EXPECT_NE(0xFFFFFFFFu, state) << "the unit menu holds the command " << first + offset;
    return (state & win::MF_GRAYED) != 0;
  };
  const struct {
    bool service, busy, grayed;
  } states[] = {{false, false, true}, {true, false, false}, {true, true, true}};
  for (const auto& s : states) {
    rig.defaults.serviceMode = s.service;
    if (s.busy) config->BeginBusy();
    for (unsigned offset : {CCalKTRCommands::kVacuumLevelOffset, CCalKTRCommands::kPressureScaleOffset})
      EXPECT_EQ(s.grayed, grayed(offset)) << offset << " service " << s.service << " busy " << s.busy;
    if (s.busy) config->EndBusy();
  }

  // The pressure scale opens at 760 mmHg in mode 1 and takes the unit's reading (800 mmHg).
  {
    CCalKTRPressScale scale(system, instrument.GetOperationFE(), config->GetTitle());
    EXPECT_EQ(1u, scale.m_mode);
    EXPECT_DOUBLE_EQ(760.0, scale.m_pressure.GetValue());
    scale.RequestReading();
    EXPECT_TRUE(rig.driver.RunUntil([&] { return scale.m_pressure.GetValue() == 800.0; }, 5000));
    // Mode 0: the reset to nominal is pending until the unit's record comes back.
    scale.m_mode = 0;
    scale.OnOK();
    EXPECT_EQ(CCalSystemKTR::kPressureReset, system.GetPending());
    ASSERT_TRUE(rig.driver.RunUntil([&] { return system.GetPending() == CCalSystemKTR::kNone; }, 5000));
  }
  EXPECT_TRUE(rig.Told("The pressure calibration of " + title + " was reset to nominal."));
  EXPECT_NE(std::string::npos, rig.InstLog("DEM1").find("1|The pressure calibration was reset to nominal.|"))
      << rig.InstLog("DEM1");

  // The vacuum level goes to the unit, which keeps it: the record read again holds it with the time it was sent.
  const std::string now = std::to_string(rig.clock.WallTime());
  {
    CCalKTRVacLevel vacuum(system, instrument.GetOperationFE(), config->GetTitle());
    vacuum.m_level.SetValue(0.0125);
    vacuum.OnOK();
    ASSERT_TRUE(rig.driver.RunUntil([&] { return system.GetPending() == CCalSystemKTR::kNone; }, 5000));
  }
  EXPECT_EQ(now + " 0.012500000186264515\n", StoredVacuumLevel(config->GetCalibrationFile()));
  // The level in the user's pressure unit.
  const DKTRCalVacuum shown(0.0125);
  const std::string level = shown.FormatValue().ToUtf8() + " " + shown.GetUnitLabel().ToUtf8();
  EXPECT_TRUE(rig.Told("The vacuum level of " + title + " was set at " + level + "."));
  EXPECT_NE(std::string::npos, rig.InstLog("DEM1").find("1|Vacuum level set at " + level + ".|"))
      << rig.InstLog("DEM1");
}

}  // namespace calktrdemo_test
