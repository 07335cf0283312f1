// A degas unit's configuration: its section, commands and title, demonstration serial numbers, the free-port
// rule and the port listeners.
#include <fstream>
#include <vector>

#include <gtest/gtest.h>

#include "common/TempFolder.h"
#include "common/TestDefaults.h"
#include "degas/unit/InstConfigQ41.h"

namespace instconfigq41_test {

TEST(InstConfigQ41, SectionTitleAndDemoSerials) {
  testsupport::TempFolder folder("instconfigq41");
  const struct {
    // The first two serials begin with "dem" in differing case and count as demonstration units.
    // "7demo" has it further in, and "DE" is too short.
    const char* serial;
    bool demo;
  } cases[] = {{"Dem42", true}, {"DEMO1", true}, {"7demo", false}, {"K1234", false}, {"DE", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.serial);
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // defaults are set up from it.
    std::ofstream(folder.Path() / "aldrane.ini") << "[Kestrova 2]\nSerial=" << c.serial << "\n";
    testsupport::CTestDefaults defaults(folder.Path() / "aldrane.ini");
    const CInstConfigQ41 config(2);
    EXPECT_EQ(c.demo, config.IsDemo());
    // No calibration has been marked valid here, so the answer rests on the serial alone.
    EXPECT_EQ(c.demo, config.IsCalibratedOrDemo());
    EXPECT_EQ(std::string("Kestrova 2 (") + c.serial + ")", config.GetTitle().ToUtf8());
    EXPECT_EQ(3200, config.GetFirstCommandId());
  }
}

TEST(InstConfigQ41, FreePortsAndListeners) {
  testsupport::TempFolder folder("instconfigq41");
  std::ofstream(folder.Path() / "aldrane.ini") << "[Kestrova 1]\nSerial=K1\n";
  testsupport::CTestDefaults defaults(folder.Path() / "aldrane.ini");
  CInstConfigQ41 config(1);
  std::vector<int> heard;
  // The listener records the port number of each change, whether the port became busy or free.
  config.AddPortListener([&heard](int port) { heard.push_back(port); });
  EXPECT_TRUE(config.HasFreePort());
  for (int p = 0; p < 6; ++p) config.SetPortBusy(p);
  EXPECT_FALSE(config.HasFreePort());
  config.ClearPortBusy(4);
  EXPECT_TRUE(config.HasFreePort());
  EXPECT_FALSE(config.IsPortBusy(4));
  // Port 4 is free at this point, yet a busy unit offers no free port.
  config.SetUnitBusy(true);
  EXPECT_FALSE(config.HasFreePort());
  // Six entries come from the loop and the last 4 from ClearPortBusy; SetUnitBusy adds none.
  EXPECT_EQ((std::vector<int>{0, 1, 2, 3, 4, 5, 4}), heard);
  config.SetPortBusy(6);  // no such port: nothing
  EXPECT_EQ(7u, heard.size());
  // K1 is no demonstration serial, so the valid calibration alone makes the next check true.
  config.SetCalibrationValid(true);
  EXPECT_TRUE(config.IsCalibratedOrDemo());
}

}  // namespace instconfigq41_test
