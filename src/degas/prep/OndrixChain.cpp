/*
 * Runs the units that share one link: a single unit over TCP, or up to ten addresses on a serial
 * line. Start creates the link, then the units with their files, menu items and channels, and then
 * the watchdog. Signs of life from the units restart the watchdog; when it runs out, the link is
 * rebuilt and the same units are attached to it again, until too many periods in a row have passed
 * and the user is told. The units' channels and menu bindings hold plain pointers, so units must
 * be unbound before they are destroyed and detached before the link is.
 */
#include "degas/prep/OndrixChain.h"

#include "app/settings/Defaults.h"
#include "degas/prep/OndrixSample.h"
#include "degas/prep/SimpleComTransports.h"
#include "foundation/messages/UserMessage.h"
#include "foundation/text/Format.h"
#include "instrument/model/InstConfigBase.h"
#include "platform/win/menus/Menus.h"
#include "platform/win/WindowSystem.h"
#include "ui/fields/EventServer.h"
#include "ui/fields/Menu.h"

namespace win = platform::win;

namespace {
constexpr uint32_t kStrChainMenu = 8372;
constexpr uint32_t kStrStatusItem = 8373;
constexpr uint32_t kStrStartItem = 8374;
constexpr uint32_t kStrInfoItem = 8375;
constexpr uint32_t kStrUnitPopup = 8376;
constexpr uint32_t kStrNoAnswer = 8362;
constexpr int kMaxSerialUnits = 10;

CStr WithSlash(const CStr& path) {
  // An empty path stays empty, as adding a slash would turn it into the root folder.
  if (path.IsEmpty() || path.Text().back() == u'/') return path;
  return path + CStr(u"/");
}
}  // namespace

COndrixChain::COndrixChain(int32_t commandBase, uint16_t unitNumber, uint16_t port, const CStr& address)
    : m_tcp(true),
      m_port(port),
      m_address(address),
      m_firstCommandId(commandBase),
      m_unitNumber(unitNumber),
      m_unitCount(1) {
  m_watchdog.SetCallback([this] { OnWatchdog(); });
}

// On a serial chain m_unitNumber holds the number of the serial port, which the units share; their
// addresses tell them apart.
COndrixChain::COndrixChain(int32_t commandBase, uint16_t serialPort, uint16_t unitCount, const std::string& device)
    : m_tcp(false),
      m_port(0),
      m_device(device),
      m_firstCommandId(commandBase),
      m_unitNumber(serialPort),
      m_unitCount(unitCount) {
  m_watchdog.SetCallback([this] { OnWatchdog(); });
}

COndrixChain::~COndrixChain() {
  m_watchdog.Stop();
  // The bindings capture raw unit pointers and are looked up through m_units, so they are removed
  // before the list is cleared. The units go before the link because their channels use it.
  UnbindCommands();
  m_units.clear();
  m_link.reset();
  if (m_chainMenu != 0) {
    const win::Hwnd main = win::System().GetMainWindow();
    const win::Hmenu bar = main != win::kNoWindow ? win::System().GetMenu(main) : win::kNoMenu;
    if (bar != win::kNoMenu) {
      // Counted downwards because deleting an item moves the later ones up. Deleting it also
      // destroys its popup; without a menu bar the popup has to be destroyed directly.
      for (int i = win::GetMenuItemCount(bar) - 1; i >= 0; --i)
        if (win::PopupId(win::GetSubMenu(bar, i)) == m_chainMenu)
          win::DeleteMenu(bar, static_cast<unsigned>(i), win::MF_BYPOSITION);
      win::DrawMenuBar(main);
    } else {
      win::DestroyMenu(win::PopupHmenu(m_chainMenu));
    }
  }
}

void COndrixChain::Start() {
  // The link has to exist first: AddUnit attaches a channel only if there is one. If it cannot be
  // made the units are still built, but the watchdog is not started.
  CreateLink();
  BuildUnits();
  // Until a unit is identified once, the link is rebuilt silently at every period (a unit switched on
  // later is found).
  if (m_link) m_watchdog.Start(kWatchdogMs);
}

CFileSpec COndrixChain::GetUnitFolder() const {
  const CDefaults* defaults = CDefaults::Get();
  const CStr settings = defaults ? WithSlash(defaults->GetSettingsDirectory().GetFullPath()) : CStr();
  return CFileSpec(settings + (m_subFolder.IsEmpty() ? CStr(u"Hardware/") : WithSlash(m_subFolder)));
}

// Leaves m_link null if the settings are unusable or opening fails, so callers test it afterwards.
void COndrixChain::CreateLink() {
  m_link.reset();
  if (m_tcp) {
    m_link = std::make_unique<CSimpleComTCP>(m_unitNumber, m_address, m_port);
  } else {
    // A serial link needs a port number or a device name, and 1 to 10 units.
    if ((m_unitNumber == 0 && m_device.empty()) || m_unitCount == 0 || m_unitCount > kMaxSerialUnits) return;
    if (m_device.empty())
      m_link = std::make_unique<CSimpleComRS232>(static_cast<int32_t>(m_unitNumber));
    else
      m_link = std::make_unique<CSimpleComRS232>(m_device, static_cast<int32_t>(m_unitNumber));
  }
  if (m_link->GetState() >= CSimpleCom::kOpenFailed) {
    m_link->ReportOpenError();
    m_link.reset();
  }
}

void COndrixChain::BuildUnits() {
  if (m_tcp) {
    AddUnit(m_unitNumber, 0, true);
    return;
  }
  if (m_unitCount == 0 || m_unitCount > kMaxSerialUnits) return;
  const win::Hwnd main = win::System().GetMainWindow();
  const win::Hmenu bar = main != win::kNoWindow ? win::System().GetMenu(main) : win::kNoMenu;
  if (bar != win::kNoMenu) {
    const win::Hmenu popup = win::CreatePopupMenu();
    // The chain's popup is remembered by its id, for AddUnit to fill and for the destructor to
    // find again. With no menu bar the id stays 0 and no unit popups are made.
    m_chainMenu = win::PopupId(popup);
    win::InsertMenu(bar, 1, win::MF_BYPOSITION | win::MF_POPUP, m_chainMenu, CStr::CStrFromId(kStrChainMenu).Text());
  }
  for (int32_t a = 0; a < m_unitCount; ++a) AddUnit(m_unitNumber, a, false);
  if (main != win::kNoWindow) win::DrawMenuBar(main);
}

void COndrixChain::AddUnit(uint16_t number, int32_t address, bool single) {
  CFileSpec file = GetUnitFolder();
  // The numbers in file names count from 1: number 2 gives OndrixUnit3.OX for a single unit, and
  // with address 1 on a serial chain OndrixUnit3-2.OX.
  CStr name = CStr(u"OndrixUnit") + CStr::FromUtf8(std::to_string(number + 1));
  // Every unit of a serial chain has its own file.
  if (!single) name += CStr(u"-") + CStr::FromUtf8(std::to_string(address + 1));
  file = CFileSpec(file.GetFullPath() + name + CStr(u".OX"));
  // Each address has its own block of command ids. The first three are used, for status, start and
  // information, matching offsets 0 to 2 in IsCommandEnabled.
  const int32_t id = m_firstCommandId + kCommandsPerSerialUnit * address;
  auto unit = std::make_shared<COndrix>(this, id, number, address, file);
  if (!single && m_chainMenu != 0) {
    const win::Hmenu popup = win::CreatePopupMenu();
    win::AppendMenu(popup, win::MF_STRING, static_cast<uintptr_t>(id), CStr::CStrFromId(kStrStatusItem).Text());
    win::AppendMenu(popup, win::MF_STRING, static_cast<uintptr_t>(id + 1), CStr::CStrFromId(kStrStartItem).Text());
    win::AppendMenu(popup, win::MF_STRING, static_cast<uintptr_t>(id + 2), CStr::CStrFromId(kStrInfoItem).Text());
    win::AppendMenu(win::PopupHmenu(m_chainMenu), win::MF_POPUP, win::PopupId(popup),
                    FormatId(kStrUnitPopup, address + 1).Text());
  }
  if (CHVMenu* menu = CInstConfigBase::GetCommandMenu()) {
    COndrix* raw = unit.get();
    const auto first = static_cast<unsigned>(id);
    CEventServer& server = menu->GetEventServer();
    // The unit itself is the key of its bindings, which is how UnbindCommands removes them.
    server.AddBinding(raw, kEventMenuCommand, first, first, [raw](zEvent*) {
      raw->ShowStatusWindow();
      return 1;
    });
    server.AddBinding(raw, kEventMenuCommand, first + 1, first + 1, [raw](zEvent*) {
      raw->StartRun();
      return 1;
    });
    server.AddBinding(raw, kEventMenuCommand, first + 2, first + 2, [raw](zEvent*) {
      raw->ShowInformation();
      return 1;
    });
    // Enable states are worked out when the menu is initialised, because they change with the
    // ports' phases.
    server.AddBinding(raw, kEventMenuInit, first, first + 2, [raw, first](zEvent*) {
      const win::Hwnd main = win::System().GetMainWindow();
      const win::Hmenu bar = main != win::kNoWindow ? win::System().GetMenu(main) : win::kNoMenu;
      if (bar == win::kNoMenu) return 0;
      for (unsigned i = 0; i < 3; ++i)
        win::EnableMenuItem(
            bar, first + i,
            win::MF_BYCOMMAND | (raw->IsCommandEnabled(static_cast<int>(i)) ? win::MF_ENABLED : win::MF_GRAYED));
      return 0;
    });
  }
  if (m_link) unit->AttachChannel(m_link.get(), true);
  m_units.push_back(std::move(unit));
}

void COndrixChain::UnbindCommands() {
  CHVMenu* menu = CInstConfigBase::GetCommandMenu();
  if (!menu) return;
  for (const auto& unit : m_units) {
    menu->GetEventServer().RemoveBindings(unit.get(), kEventMenuCommand);
    menu->GetEventServer().RemoveBindings(unit.get(), kEventMenuInit);
  }
}

// Called with true when a unit shows signs of life and with false when the period has run out.
// Once the chain has given up, neither has any effect.
void COndrixChain::Watchdog(bool alive) {
  if (m_givenUp) return;
  if (alive) {
    // A sign of life clears the count, so only periods that expire in a row lead to giving up.
    m_expiries = 0;
    m_watchdog.Start(kWatchdogMs);
    return;
  }
  bool anyIdentified = false;
  for (const auto& unit : m_units) anyIdentified = anyIdentified || unit->WasIdentifiedOnce();
  if (!anyIdentified) {
    // Nothing was ever found: try again, without counting and without a word.
    Rebuild();
    if (m_link) m_watchdog.Start(kWatchdogMs);
    return;
  }
  ++m_expiries;
  // Set before the rebuild so that calls arriving meanwhile are ignored, and taken back only if a
  // link came up. If none did, the chain stays given up without showing the message below.
  m_givenUp = true;
  // With a limit of n, expiries 1 to n - 1 rebuild the link and the nth closes the windows and
  // reports.
  if (m_expiries < kGiveUpAfter) {
    Rebuild();
    if (m_link) {
      m_givenUp = false;
      m_watchdog.Start(kWatchdogMs);
    }
    return;
  }
  CStr list;
  for (const auto& unit : m_units) {
    unit->CloseStatusWindow();
    // Only units whose channel reported a loss are listed.
    if (!unit->IsCommunicationLost()) continue;
    list += list.IsEmpty() ? CStr::FromUtf8(std::to_string(unit->GetUnitNumber()))
                           : CStr::FromUtf8(", " + std::to_string(unit->GetUnitNumber()));
  }
  ShowMessageBox(FormatId(kStrNoAnswer, list), nullptr, kSeverityNormal);
}

void COndrixChain::Rebuild() {
  // All channels are detached before the link they use is destroyed. Attaching with false keeps
  // the port states, so runs in progress are still followed.
  for (const auto& unit : m_units) unit->DetachChannel();
  m_link.reset();
  CreateLink();
  if (m_link)
    for (const auto& unit : m_units) unit->AttachChannel(m_link.get(), false);
}

void COndrixChain::OnWatchdog() {
  // Stopped first so that one expiry is handled once; Watchdog starts the timer again if the chain
  // carries on.
  m_watchdog.Stop();
  Watchdog(false);
}

// ---- the chain of gas-adsorption samples

CGasAdsOndrixChain::CGasAdsOndrixChain(int32_t commandBase, uint16_t unitNumber, uint16_t port, const CStr& address)
    : COndrixChain(commandBase, unitNumber, port, address) {
  // Called here and not in the base constructor, because units built there could not yet reach
  // this class's NewSample.
  Start();
}

CGasAdsOndrixChain::CGasAdsOndrixChain(int32_t commandBase, uint16_t serialPort, uint16_t unitCount,
                                       const std::string& device)
    : COndrixChain(commandBase, serialPort, unitCount, device) {
  Start();
}

CGasAdsOndrixChain::~CGasAdsOndrixChain() = default;

std::shared_ptr<COndrixSample> CGasAdsOndrixChain::NewSample() { return std::make_shared<COndrixSampleGas>(); }
