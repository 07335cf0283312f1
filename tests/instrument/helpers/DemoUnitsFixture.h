// The fixture of tests that start the in-process demonstration analyzers under a main window with a menu
// bar: the window layer reset, the units' command menu and menu base, the file manager and a fake log;
// StartUnits writes the profile of the serials and the demonstration firmware image, starts the units and
// waits until every one is up.
#pragma once

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/StartupServices.h"
#include "common/FakeLogUI.h"
#include "common/TempFolder.h"
#include "common/TestDefaults.h"
#include "instrument/helpers/LinkTestSupport.h"
#include "instrument/link/AnalyzerLayouts.h"
#include "instrument/units/InstInitK614.h"
#include "instrument/units/InstrumentOperation.h"
#include "instrument/units/UnitRegistry.h"
#include "persistence/files/FileManager.h"
#include "platform/win/menus/Menus.h"
#include "ui/fields/Menu.h"

namespace demounits {

// The layer's main window (with the handler) and its menu bar holding File, as the units' menus need it.
inline platform::win::Hwnd CreateUnitsMainWindow(platform::win::WindowHandler* handler, platform::win::Hmenu& bar) {
  platform::win::WindowSystem& s = platform::win::System();
  platform::win::CreateParams p;
  p.className = platform::win::kPlainWindowClass;
  p.style = platform::win::WS_OVERLAPPEDWINDOW | platform::win::WS_VISIBLE;
  p.rect = {0, 0, 1200, 900};
  p.handler = handler;
  const platform::win::Hwnd main = s.CreateWindowEx(p);
  s.SetMainWindow(main);
  bar = platform::win::CreateMenu();
  platform::win::AppendMenu(bar, platform::win::MF_POPUP, platform::win::PopupId(platform::win::CreatePopupMenu()),
                            u"&File");
  s.SetMenu(main, bar);
  return main;
}

// The firmware image of the link start-up in the hardware folder, with its version text.
inline void WriteFirmwareImage(const std::filesystem::path& hardware, const std::string& text) {
  std::filesystem::create_directories(hardware);
  std::vector<uint8_t> image(4096, 0x5A);
  NAnalyzer::Put32(image.data() + 8, 0x3E00000 + 64);
  std::fill(image.begin() + 64, image.begin() + 96, 0);
  std::copy(text.begin(), text.end(), image.begin() + 64);
  std::ofstream(hardware / "aldrane.BIN", std::ios::binary)
      .write(reinterpret_cast<const char*>(image.data()), static_cast<std::streamsize>(image.size()));
}

class CDemoUnitsTest : public ::testing::Test {
 protected:
  explicit CDemoUnitsTest(const char* folderName) : folder(folderName) {}

  // The main window's handler; none by default.
  virtual platform::win::WindowHandler* MainHandler() { return nullptr; }

  void SetUp() override {
    s.Reset();
    ResetUserMessagesForTest();
    main = CreateUnitsMainWindow(MainHandler(), bar);
    CInstConfigBase::SetCommandMenu(&menu);
    CUnitRegistry::SetMenuBase(0, 1020);
    CreateFileManager(u"Aldrane K618");
    fake = InstallFakeLog(record);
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

  // Units of the serials (unit 1 first) on the demonstration firmware, started; fails unless all are up.
  void StartUnits(const std::vector<std::string>& serials) {
    std::ofstream ini(folder.Path() / "aldrane.ini");
    ini << "[private]\nUnits=" << serials.size() << "\n";
    for (size_t i = 0; i < serials.size(); ++i) ini << "[Unit " << i + 1 << "]\nSerial=" << serials[i] << "\n";
    ini.close();
    WriteFirmwareImage(hardware, "Demo Application");
    StartAnalyzerUnits();
    ASSERT_TRUE(driver.RunUntil(
        [&] {
          return CUnitRegistry::CountSystems() == static_cast<int>(serials.size()) && !IsInstrumentOperationActive();
        },
        20000));
  }

  platform::win::WindowSystem& s = platform::win::System();
  platform::win::Hwnd main = platform::win::kNoWindow;
  platform::win::Hmenu bar = platform::win::kNoMenu;
  CHVMenu menu;
  testsupport::TempFolder folder;
  std::filesystem::path hardware = folder.Path() / "Hardware";
  testsupport::CTestDefaults defaults{folder.Path() / "aldrane.ini"};
  // 31 January 2024, 12:00 UTC.
  platform::clock::FakeClock clock{1000, 1706702400};
  testsupport::LinkDriver driver{clock, nullptr};
  std::shared_ptr<SFakeLogRecord> record;
  CFakeLogUI* fake = nullptr;
};

}  // namespace demounits
