// The calibration wizards in a running demonstration unit: Unit 1 > Calibrate > Pressure Zero opens the
// wizard's window, and its run goes to the unit's analyzer and ends with the completion message.
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include <gtest/gtest.h>

#include "app/StartupServices.h"
#include "common/FakeLogUI.h"
#include "common/RunProgram.h"
#include "common/TempFolder.h"
#include "common/TestDefaults.h"
#include "instrument/calib/CalPortVolumes.h"
#include "instrument/calib/CalSystem.h"
#include "instrument/helpers/DemoUnitsFixture.h"
#include "instrument/helpers/LinkTestSupport.h"
#include "instrument/link/AnalyzerLayouts.h"
#include "instrument/model/InstConfigK614.h"
#include "instrument/model/Instrument.h"
#include "instrument/units/InstInitK614.h"
#include "instrument/units/InstrumentOperation.h"
#include "instrument/units/InstrumentSystemFrame.h"
#include "instrument/units/InstrumentSystemK614.h"
#include "instrument/units/UnitRegistry.h"
#include "persistence/files/FileManager.h"
#include "platform/win/menus/Menus.h"
#include "ui/fields/Menu.h"

namespace calwizunit_test {

namespace fs = std::filesystem;
namespace win = platform::win;

class CalWizardUnitTest : public demounits::CDemoUnitsTest {
 protected:
  CalWizardUnitTest() : CDemoUnitsTest("calwizunit") {}
  void Start() { StartUnits({"DEM1"}); }
};

TEST_F(CalWizardUnitTest, CalibrateOpensTheWizardWindowAndItsRunEnds) {
  Start();
  CInstrumentSystemK614* unit = CInstrumentSystemK614::GetAnalyzerSystem(0);
  ASSERT_NE(nullptr, unit);
  CCalSystem* cal = unit->GetCalSystem();  // made at start-up with the unit's calibration file
  ASSERT_NE(nullptr, cal);
  // Unit 1's commands are 4000 + the offset: the wizards' are bound.
  for (unsigned offset : {37u, 38u, 39u, 40u, 46u})
    EXPECT_TRUE(menu.GetEventServer().HasBinding(kEventMenuCommand, 4000 + offset));
  menu.DispatchCommand(nullptr, 4037);
  CCalPressZero* zero = cal->GetPressZero();
  ASSERT_NE(nullptr, zero->GetFrame());
  EXPECT_EQ(u"Pressure Zero Calibration - " + unit->GetConfiguration()->GetDisplayName().Text(),
            s.GetWindowText(zero->GetFrame()->GetSafeHwnd()));
  CCalWizardBase* wizard = zero->GetCalWizard();
  EXPECT_EQ(1u, wizard->GetPhase());
  wizard->OnButton(0);
  ASSERT_TRUE(driver.RunUntil([&] { return wizard->GetPhase() == 0; }, 20000));
  const CStr done = FormatId(CCalPressZeroWizard::kTextDone, unit->GetConfiguration()->GetDisplayName());
  int shown = 0;
  for (const auto& item : record->added) shown += item.text == done ? 1 : 0;
  EXPECT_EQ(1, shown);
}

// The dialog calibrations against the demonstration analyzer: its scale result reports once, into the
// unit's log; its reference pressure reaches the dialog whose range holds it; the menu rule of each command.
TEST_F(CalWizardUnitTest, TheDialogCalibrationsOnTheDemo) {
  Start();
  CInstrumentSystemK614* unit = CInstrumentSystemK614::GetAnalyzerSystem(0);
  ASSERT_NE(nullptr, unit);
  CCalSystem* cal = unit->GetCalSystem();
  ASSERT_NE(nullptr, cal);
  std::shared_ptr<CInstConfigK614> config = std::dynamic_pointer_cast<CInstConfigK614>(unit->GetConfiguration());
  ASSERT_NE(nullptr, config);
  CManualSrc* manual = unit->GetInstrument()->GetManualSource();

  // Checks 105 and 109: request 8 with 0x18; the demo's message 110 reports the calibration once.
  CCalPressScale& scale = cal->GetPressureScale();
  scale.Send(0x18, 760.0);
  ASSERT_TRUE(driver.RunUntil([&] { return scale.GetPendingTime() == 0; }, 5000));
  const CStr done = FormatId(CCalPressScale::kTextDone, config->GetDisplayName());
  int shown = 0;
  for (const auto& item : record->added) shown += item.text == done ? 1 : 0;
  EXPECT_EQ(1, shown);
  const auto log = testsupport::RunProgram({testsupport::kSystemPython, ALDRANE_TEST_DATA_DIR "/instlog_read.py",
                                            (folder.Path() / "Hardware" / "DEM1.log").string()});
  EXPECT_NE(std::string::npos, log.output.find("1|" + done.ToUtf8() + "|")) << log.output;
  EXPECT_EQ(log.output.find("1|" + done.ToUtf8() + "|"), log.output.rfind("1|" + done.ToUtf8() + "|"));

  // Button 110 asks the analyzer for its reference pressure (the demo's 735): the scale dialog takes it, the
  // 10 mmHg dialog, whose range it is outside, keeps its 9.
  CCalPressScaleDlg scaleDialog(main, CCalPressScale::kTemplate, config, manual);
  CCalPress10TorrDlg lowDialog(main, CCalPress10Torr::kTemplate, config, manual);
  manual->SendRequest27();
  ASSERT_TRUE(driver.RunUntil([&] { return scaleDialog.GetPressure().GetValue() == 735.0; }, 5000));
  EXPECT_DOUBLE_EQ(9.0, lowDialog.GetPressure().GetValue());

  // The enabling of the dialog calibrations (34 to 36) and the reset (44) by busy state and service mode.
  const auto grayed = [&](unsigned offset) {
    win::Hmenu handle = unit->GetUnitMenu();
    menu.DispatchMenuInit(nullptr, kEventMenuInit, &handle);
    return (win::GetMenuState(handle, 4000 + offset, 0) & win::MF_GRAYED) != 0;
  };
  struct Case {
    bool service, busy, lowPressure;
    bool expected[4];  // 34, 35, 36, 44 grayed
  };
  const Case cases[] = {
      {false, false, false, {true, true, true, true}},
      {true, false, false, {false, false, true, false}},
      {true, false, true, {false, false, false, false}},
      {true, true, true, {true, true, true, true}},
  };
  for (const Case& c : cases) {
    defaults.serviceMode = c.service;
    config->SetLowPressureTransducer(c.lowPressure);
    if (c.busy) config->BeginBusy();
    const unsigned offsets[4] = {34, 35, 36, 44};
    for (int i = 0; i < 4; ++i)
      EXPECT_EQ(c.expected[i], grayed(offsets[i]))
          << "offset " << offsets[i] << " service " << c.service << " busy " << c.busy;
    if (c.busy) config->EndBusy();
  }
  defaults.serviceMode = false;
}

// A port-volume run on the demonstration unit: the means written by request 12 come back in the analyzer's
// calibration record, which the unit keeps in "cal<S>.dat": words 58 to 60 (read by the layout's reader).
TEST_F(CalWizardUnitTest, PortVolumesReachTheUnitsCalibrationFile) {
  Start();
  CInstrumentSystemK614* unit = CInstrumentSystemK614::GetAnalyzerSystem(0);
  ASSERT_NE(nullptr, unit);
  CCalPortVolumes* ports = unit->GetCalSystem()->GetPortVolumes();
  defaults.serviceMode = true;  // the port-volume calibration is offered in service mode only
  menu.DispatchCommand(nullptr, 4039);
  auto* wizard = static_cast<CCalPortVolumesWizard*>(ports->GetCalWizard());
  ASSERT_EQ(1u, wizard->GetPhase());
  wizard->OnButton(0);
  ASSERT_TRUE(driver.RunUntil([&] { return wizard->GetPhase() == CCalPortVolumesWizard::kResultsPhase; }, 30000));
  wizard->OnButton(0);
  const std::string file = unit->GetConfiguration()->GetCalibrationFile().GetFullPath().ToUtf8();
  const auto stats =
      testsupport::RunProgram({testsupport::kSystemPython, ALDRANE_TEST_DATA_DIR "/cal_wizards.py", "port_stats"});
  std::istringstream numbers(stats.output);
  double means[3] = {};
  numbers >> means[0] >> means[1] >> means[2];
  const auto words = [&] {
    const auto payload =
        testsupport::RunProgram({testsupport::kSystemPython, ALDRANE_TEST_DATA_DIR "/cal_file.py", "payload", file});
    std::vector<float> out;
    // The payload: the version byte, then the record's 32-bit words.
    for (int w = 58; w <= 60; ++w) {
      const std::string hex = payload.output.substr(2 + 8 * static_cast<size_t>(w), 8);
      uint32_t bits = 0;
      for (int b = 3; b >= 0; --b)
        bits = (bits << 8) | static_cast<uint32_t>(std::stoul(hex.substr(2 * static_cast<size_t>(b), 2), nullptr, 16));
      float f;
      std::memcpy(&f, &bits, sizeof f);
      out.push_back(f);
    }
    return out;
  };
  ASSERT_TRUE(driver.RunUntil([&] { return words()[0] == static_cast<float>(means[0]); }, 10000)) << words()[0];
  const std::vector<float> stored = words();
  for (int p = 0; p < 3; ++p) EXPECT_EQ(static_cast<float>(means[p]), stored[static_cast<size_t>(p)]) << p;
  defaults.serviceMode = false;
}

}  // namespace calwizunit_test
