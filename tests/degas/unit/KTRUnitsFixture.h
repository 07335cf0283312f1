// The fixture of the degas-unit start-up tests: a main window with a menu bar, the units' command menu and
// the degas menu base, the chain, the file manager, a fake log and the firmware image of the link start-up;
// Settings writes the profile of the units (demonstration serials start in-process, the others over TCP).
#pragma once

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/FakeLogUI.h"
#include "common/RunProgram.h"
#include "common/TempFolder.h"
#include "common/TestDefaults.h"
#include "degas/unit/InstrumentSystemQ41.h"
#include "degas/unit/KestrovaChain.h"
#include "degas/unit/KTRStartup.h"
#include "foundation/messages/UserMessage.h"
#include "instrument/helpers/DemoUnitsFixture.h"
#include "instrument/helpers/LinkTestSupport.h"
#include "instrument/link/AnalyzerLayouts.h"
#include "instrument/units/InstrumentOperation.h"
#include "instrument/units/UnitRegistry.h"
#include "persistence/files/FileManager.h"
#include "platform/win/menus/Menus.h"
#include "ui/fields/Menu.h"

namespace ktrunits {

struct SUnit {
  std::string serial;
  std::string address;  // "TCPAddr"
};

class CKTRUnitsRig {
 public:
  explicit CKTRUnitsRig(const char* name, testsupport::PeerProcess* peer = nullptr)
      : folder(name), defaults(folder.Path() / "aldrane.ini"), driver(clock, peer) {
    s.Reset();
    ResetUserMessagesForTest();
    main = demounits::CreateUnitsMainWindow(nullptr, bar);
    CInstConfigBase::SetCommandMenu(&menu);
    CUnitRegistry::SetMenuBase(1, CKestrovaChain::kMenuUnit);
    CreateFileManager(u"Aldrane K618");
    fake = InstallFakeLog(record);
    demounits::WriteFirmwareImage(folder.Path() / "Hardware", "App 1.0");
  }
  ~CKTRUnitsRig() {
    CUnitRegistry::ShutDownAllUnits();
    driver.Run(200);
    CKestrovaChain::Release();
    FreeInstrumentOperationCount();
    CUnitRegistry::SetMenuBase(1, 0);
    CInstConfigBase::SetCommandMenu(nullptr);
    DestroyFileManager();
    ResetUserMessagesForTest();
    s.Reset();
  }

  void Settings(const std::vector<SUnit>& units, int count = -1) {
    std::ofstream ini(folder.Path() / "aldrane.ini");
    ini << "[private]\nKestrovas=" << (count < 0 ? static_cast<int>(units.size()) : count) << "\nPCIP=127.0.0.1\n";
    for (size_t i = 0; i < units.size(); ++i)
      ini << "[Kestrova " << i + 1 << "]\nSerial=" << units[i].serial << "\nTCPAddr=" << units[i].address << "\n";
  }
  // The chain made, all configured units started; true when the start-up chain has ended within the time.
  bool StartAll(uint32_t maxMs = 90000) {
    CKestrovaChain::GetChain();
    StartAllKTRUnits();
    return driver.RunUntil([] { return !IsInstrumentOperationActive(); }, maxMs);
  }
  static CInstrumentSystemQ41* Unit(int slot) { return CInstrumentSystemQ41::GetDegasSystem(slot); }
  // The texts of the chain popup's items.
  std::vector<std::string> PopupItems() const {
    std::vector<std::string> items;
    const platform::win::Hmenu popup =
        CKestrovaChain::Existing() ? CKestrovaChain::Existing()->GetPopup() : platform::win::kNoMenu;
    for (int i = 0; i < platform::win::GetMenuItemCount(popup); ++i)
      items.push_back(
          CStr(platform::win::GetMenuString(popup, static_cast<unsigned>(i), platform::win::MF_BYPOSITION)).ToUtf8());
    return items;
  }
  // Whether a user message of that text was given (to the log or still queued).
  bool Told(const std::string& text) const {
    for (const auto& item : GetQueuedMessages())
      if (item.text.ToUtf8() == text) return true;
    for (const auto& item : record->added)
      if (item.text.ToUtf8() == text) return true;
    return false;
  }
  std::string InstLog(const std::string& serial) const {
    return testsupport::RunProgram({testsupport::kSystemPython,
                                    ALDRANE_SOURCE_DIR "/tests/instrument/data/instlog_read.py",
                                    (folder.Path() / "Hardware" / (serial + ".log")).string()})
        .output;
  }

  platform::win::WindowSystem& s = platform::win::System();
  platform::win::Hwnd main = platform::win::kNoWindow;
  platform::win::Hmenu bar = platform::win::kNoMenu;
  CHVMenu menu;
  testsupport::TempFolder folder;
  testsupport::CTestDefaults defaults;
  platform::clock::FakeClock clock{1000, 1706702400};
  testsupport::LinkDriver driver;
  std::shared_ptr<SFakeLogRecord> record;
  CFakeLogUI* fake = nullptr;
};

}  // namespace ktrunits
