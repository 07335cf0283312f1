// The analyzer units' start-up chain with the in-process demonstration analyzer: the instrument system
// registered with its instrument polling, the restart registration held for the chain, the started
// event in the unit's instrument log, and the units one after another.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/RunProgram.h"
#include "common/TempFolder.h"
#include "common/TestDefaults.h"
#include "instrument/helpers/LinkTestSupport.h"
#include "instrument/link/AnalyzerLayouts.h"
#include "instrument/model/Instrument.h"
#include "instrument/units/InstInitK614.h"
#include "instrument/units/InstrumentOperation.h"
#include "instrument/units/InstrumentSystemK614.h"
#include "instrument/units/UnitRegistry.h"
#include "persistence/files/FileManager.h"

namespace unitstart_test {

namespace fs = std::filesystem;

class UnitStartTest : public ::testing::Test {
 protected:
  void Configure(int units, const std::vector<std::string>& serials) {
    std::ofstream ini(m_ini);
    ini << "[private]\nUnits=" << units << "\n";
    for (size_t i = 0; i < serials.size(); ++i)
      ini << "[Unit " << i + 1 << "]\nSerial=" << serials[i] << "\nModel=K618\n";
    ini.close();
    fs::create_directories(m_folder.Path() / "Hardware");
    std::vector<uint8_t> image(4096, 0x5A);
    NAnalyzer::Put32(image.data() + 8, 0x3E00000 + 64);
    const std::string text = "Demo Application";
    std::fill(image.begin() + 64, image.begin() + 96, 0);
    std::copy(text.begin(), text.end(), image.begin() + 64);
    std::ofstream(m_folder.Path() / "Hardware" / "aldrane.BIN", std::ios::binary)
        .write(reinterpret_cast<const char*>(image.data()), static_cast<std::streamsize>(image.size()));
  }
  void SetUp() override {
    CreateFileManager(u"Aldrane K618");
    m_previousHook = SetRestartRegistrationHook([this](bool on) { m_hook.push_back(on); });
  }
  void TearDown() override {
    CUnitRegistry::ShutDownAllUnits();
    m_driver.Run(200);
    FreeInstrumentOperationCount();
    SetRestartRegistrationHook(std::move(m_previousHook));
    DestroyFileManager();
  }
  CInstrumentSystemK614* Unit(int slot) const {
    return static_cast<CInstrumentSystemK614*>(CUnitRegistry::GetSystem(0, slot));
  }
  std::vector<std::string> LogLines(const std::string& serial) const {
    const auto result = testsupport::RunProgram({testsupport::kSystemPython, ALDRANE_TEST_DATA_DIR "/instlog_read.py",
                                                 (m_folder.Path() / "Hardware" / (serial + ".log")).string()});
    std::vector<std::string> lines;
    std::istringstream in(result.output);
    for (std::string line; std::getline(in, line);) lines.push_back(line.substr(0, line.rfind('|')));
    return lines;
  }

  testsupport::TempFolder m_folder{"unitstart"};
  fs::path m_ini = m_folder.Path() / "aldrane.ini";
  testsupport::CTestDefaults m_defaults{m_ini};
  platform::clock::FakeClock m_clock{1000, 1700000555};
  testsupport::LinkDriver m_driver{m_clock, nullptr};
  std::vector<bool> m_hook;
  RestartRegistrationHook m_previousHook;
};

TEST_F(UnitStartTest, DemoUnitStartsAndPolls) {
  Configure(1, {"DEM1"});
  StartAnalyzerUnits();
  EXPECT_EQ(std::vector<bool>{true}, m_hook);
  ASSERT_TRUE(
      m_driver.RunUntil([&] { return Unit(0) && Unit(0)->GetInstrument() && !IsInstrumentOperationActive(); }, 10000));
  CInstrument* instrument = Unit(0)->GetInstrument();
  EXPECT_TRUE(instrument->IsPolling());
  EXPECT_TRUE(Unit(0)->IsScriptLogMonitorStarted());
  // The chain's operation ended after the last unit: the registration is withdrawn.
  EXPECT_EQ((std::vector<bool>{true, false}), m_hook);
  // The default calibration was written, the session number kept.
  EXPECT_TRUE(fs::exists(m_folder.Path() / "Hardware" / "calDEM1.dat"));
  m_driver.Run(2000);
  EXPECT_EQ(0u, instrument->GetMissedCount());
  const auto lines = LogLines("DEM1");
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ("2|Unit 1 (DEM1) started.", lines.back());
  // A log item for the instrument log (flag 0x10) becomes a system event of the unit.
  std::vector<uint8_t> logItem(16);
  NAnalyzer::Put16(logItem.data(), 16);
  NAnalyzer::Put16(logItem.data() + 10, 0x10);
  NAnalyzer::Put16(logItem.data() + 12, 7);
  const size_t entries = LogLines("DEM1").size();
  Unit(0)->OnLogItem(logItem.data(), static_cast<uint32_t>(logItem.size()));
  EXPECT_EQ(entries + 1, LogLines("DEM1").size());
  CUnitRegistry::ShutDownAllUnits();
  EXPECT_EQ(0, CUnitRegistry::CountSystems());
  EXPECT_EQ("2|Unit 1 (DEM1) stopped.", LogLines("DEM1").back());
}

TEST_F(UnitStartTest, ConfiguredCountDecidesWhichUnitsStart) {
  const struct {
    int units;
    std::vector<std::string> serials;
    int started;
  } cases[] = {{0, {"DEM1"}, 0}, {2, {"DEM1", "DEM2"}, 2}, {9, {"DEM1", "DEM2", "DEM3", "DEM4", "DEM5"}, 4}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.units);
    m_hook.clear();
    Configure(c.units, c.serials);
    StartAnalyzerUnits();
    ASSERT_TRUE(m_driver.RunUntil([&] { return !IsInstrumentOperationActive(); }, 20000));
    EXPECT_EQ(c.started, CUnitRegistry::CountSystems());
    // One registration for the whole chain, withdrawn after the last unit; none without units.
    EXPECT_EQ((c.units == 0 ? std::vector<bool>{} : std::vector<bool>{true, false}), m_hook);
    CUnitRegistry::ShutDownAllUnits();
    m_driver.Run(200);
  }
}

// Without a firmware file each unit is abandoned, the next starts, and the chain ends after the last.
TEST_F(UnitStartTest, AbandonedUnitsLetTheNextStart) {
  Configure(2, {"DEM1", "DEM2"});
  fs::remove(m_folder.Path() / "Hardware" / "aldrane.BIN");
  StartAnalyzerUnits();
  ASSERT_TRUE(m_driver.RunUntil([&] { return !IsInstrumentOperationActive(); }, 20000));
  EXPECT_EQ(0, CUnitRegistry::CountSystems());
  EXPECT_EQ((std::vector<bool>{true, false}), m_hook);
  m_driver.Run(200);
}

}  // namespace unitstart_test
