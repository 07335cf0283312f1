// The calibration wizards in a running demonstration unit: Unit 1 > Calibrate > Pressure Zero opens the
// wizard's window, and its run goes to the unit's analyzer and ends with the completion message.
#include <filesystem>
#include <fstream>
#include <vector>

#include <gtest/gtest.h>

#include "app/StartupServices.h"
#include "common/FakeLogUI.h"
#include "common/TempFolder.h"
#include "common/TestDefaults.h"
#include "instrument/calib/CalSystem.h"
#include "instrument/helpers/LinkTestSupport.h"
#include "instrument/link/AnalyzerLayouts.h"
#include "instrument/model/InstConfigK614.h"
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

class CalWizardUnitTest : public ::testing::Test {
 protected:
  void SetUp() override {
    s.Reset();
    ResetUserMessagesForTest();
    win::CreateParams p;
    p.className = win::kPlainWindowClass;
    p.style = win::WS_OVERLAPPEDWINDOW | win::WS_VISIBLE;
    p.rect = {0, 0, 1200, 900};
    main = s.CreateWindowEx(p);
    s.SetMainWindow(main);
    bar = win::CreateMenu();
    win::AppendMenu(bar, win::MF_POPUP, win::PopupId(win::CreatePopupMenu()), u"&File");
    s.SetMenu(main, bar);
    CInstConfigBase::SetCommandMenu(&menu);
    CUnitRegistry::SetMenuBase(0, 1020);
    CreateFileManager(u"Aldrane K618");
    InstallFakeLog(record);
  }
  void TearDown() override {
    CUnitRegistry::ShutDownAllUnits();
    driver.Run(200);
    FreeInstrumentOperationCount();
    CUnitRegistry::SetMenuBase(0, 0);
    CInstConfigBase::SetCommandMenu(nullptr);
    DestroyFileManager();
    ResetUserMessagesForTest();
    s.Reset();
  }
  void Start() {
    std::ofstream(folder.Path() / "aldrane.ini") << "[private]\nUnits=1\n[Unit 1]\nSerial=DEM1\n";
    fs::create_directories(folder.Path() / "Hardware");
    std::vector<uint8_t> image(4096, 0x5A);
    NAnalyzer::Put32(image.data() + 8, 0x3E00000 + 64);
    const std::string text = "Demo Application";
    std::fill(image.begin() + 64, image.begin() + 96, 0);
    std::copy(text.begin(), text.end(), image.begin() + 64);
    std::ofstream(folder.Path() / "Hardware" / "aldrane.BIN", std::ios::binary)
        .write(reinterpret_cast<const char*>(image.data()), static_cast<std::streamsize>(image.size()));
    StartAnalyzerUnits();
    ASSERT_TRUE(
        driver.RunUntil([&] { return CUnitRegistry::CountSystems() == 1 && !IsInstrumentOperationActive(); }, 20000));
  }

  win::WindowSystem& s = win::System();
  win::Hwnd main = win::kNoWindow;
  win::Hmenu bar = win::kNoMenu;
  CHVMenu menu;
  testsupport::TempFolder folder{"calwizunit"};
  testsupport::CTestDefaults defaults{folder.Path() / "aldrane.ini"};
  platform::clock::FakeClock clock{1000, 1706702400};
  testsupport::LinkDriver driver{clock, nullptr};
  std::shared_ptr<SFakeLogRecord> record;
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

}  // namespace calwizunit_test
