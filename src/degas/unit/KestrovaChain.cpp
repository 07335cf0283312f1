/*
 * Keeps one chain object for the process, which joins the main menu's popup, the add and remove
 * dialogs and the unit sections of the settings file. Menu commands arrive through event bindings
 * and open the dialogs; their OK goes back to the chain through Existing(), and the chain changes
 * the settings and starts or removes the unit. Start flags and open dialogs make the chain busy,
 * which blocks adding, removing and connecting. Menu positions are found by counting unit entries,
 * so these must stay in unit order ahead of Add and Remove.
 */
#include "degas/unit/KestrovaChain.h"

#include <algorithm>

#include "app/settings/Defaults.h"
#include "degas/unit/InstConfigQ41.h"
#include "degas/unit/KTRStartup.h"
#include "foundation/messages/UserMessage.h"
#include "foundation/text/Format.h"
#include "instrument/model/InstConfigBase.h"
#include "instrument/model/UnitAddresses.h"
#include "instrument/units/InstrumentSystemBase.h"
#include "instrument/units/UnitRegistry.h"
#include "persistence/files/FileManager.h"
#include "platform/win/menus/Menus.h"
#include "platform/win/WindowSystem.h"
#include "ui/dialogs/FormDialog.h"
#include "ui/dialogs/ModelessOwner.h"
#include "ui/fields/Menu.h"
#include "ui/lists/ListBoxField.h"

namespace win = platform::win;

namespace {

constexpr int kDegasType = 1;
constexpr int32_t kSeverity = 2;
constexpr uint32_t kTextCannotList = 8413;
constexpr uint16_t kFamilyType = 1620;
constexpr uint16_t kApplicationFileType = 300;

std::shared_ptr<CKestrovaChain>& Holder() {
  static std::shared_ptr<CKestrovaChain> chain;
  return chain;
}

win::Hmenu MainMenuBar() {
  win::WindowSystem& s = win::System();
  const win::Hwnd main = s.GetMainWindow();
  return main != win::kNoWindow ? s.GetMenu(main) : win::kNoMenu;
}

void RedrawMenuBar() {
  const win::Hwnd main = win::System().GetMainWindow();
  if (main != win::kNoWindow) win::DrawMenuBar(main);
}

bool HasSystem(int slot) { return CUnitRegistry::GetSystem(kDegasType, slot) != nullptr; }

// An owner can remain after its dialog has gone. It then counts as closed, so closing a dialog
// needs no reset of the chain's pointer.
bool IsOpen(const std::shared_ptr<CModelessOwner>& owner) { return owner && owner->GetDialog() != nullptr; }

class CAddKTRDialog : public CHVFormDialog {
 public:
  explicit CAddKTRDialog(win::Hwnd parent) : CHVFormDialog(parent, CKestrovaChain::kAddTemplate) {}

 protected:
  bool OnInitDialog(const win::MessageCall& call) override {
    CKestrovaChain* chain = CKestrovaChain::Existing();
    if (chain && !chain->CollectSerials()) ShowMessageBox(CStr::CStrFromId(kTextCannotList), nullptr, kSeverity);
    return CHVFormDialog::OnInitDialog(call);
  }
  // AddSerial decides whether the dialog closes. Without a chain it simply closes, and a missing
  // field reads as an empty serial number.
  bool CanOk() override {
    win::WindowSystem& s = win::System();
    const win::Hwnd field = s.GetDlgItem(GetEditorWindow(), CKestrovaChain::kSerialField);
    const CStr serial(field != win::kNoWindow ? s.GetWindowText(field) : std::u16string());
    CKestrovaChain* chain = CKestrovaChain::Existing();
    return !chain || chain->AddSerial(serial);
  }
};

class CRemoveKTRDialog : public CHVFormDialog {
 public:
  explicit CRemoveKTRDialog(win::Hwnd parent) : CHVFormDialog(parent, CKestrovaChain::kRemoveTemplate) {
    m_list = Add(std::make_unique<CHVListBoxField>(CKestrovaChain::kListField));
  }

 protected:
  bool AttachFields() override {
    const bool attached = CHVFormDialog::AttachFields();
    // Each row carries its slot index as the item value. With slots 0 and 2 listed, row 1 stands
    // for slot 2, so CanOk must pass the value and not the row.
    if (CKestrovaChain* chain = CKestrovaChain::Existing())
      for (const auto& [slot, text] : chain->RemovableRows()) m_list->AddItem(text, slot, false);
    if (m_list->GetItemCount() > 0) m_list->SetSelection(0, true);
    return attached;
  }
  bool CanOk() override {
    const int row = m_list->GetSelection();
    CKestrovaChain* chain = CKestrovaChain::Existing();
    if (row >= 0 && chain) chain->RemoveSlot(m_list->GetItemValue(row));
    return true;
  }

 private:
  CHVListBoxField* m_list = nullptr;
};

// Brings an open dialog to the top, or makes a new one over the main window.
template <class Dialog>
void OpenDialog(std::shared_ptr<CModelessOwner>& owner) {
  win::WindowSystem& s = win::System();
  if (IsOpen(owner)) {
    s.SetActiveWindow(owner->GetWindow());
    return;
  }
  const win::Hwnd main = s.GetMainWindow();
  auto* dialog = new Dialog(main);
  owner = MakeModelessOwner(dialog);
  // On failure the dialog is deleted here, after the owner has been let go, so the chain keeps no
  // owner of a deleted dialog.
  if (!owner->CreateDialog(main)) {
    owner.reset();
    delete dialog;
    return;
  }
  dialog->ShowCentredOver(main);
}

}  // namespace

CFileSpec KTRSettingsFile() {
  const CDefaults* defaults = CDefaults::Get();
  return defaults ? defaults->GetIniFileSpec() : CFileSpec();
}

std::shared_ptr<CKestrovaChain> CKestrovaChain::GetChain() {
  // The holder is filled only after the constructor has returned, so Existing() still gives null
  // while the chain is being built.
  if (!Holder()) Holder() = std::make_shared<CKestrovaChain>();
  return Holder();
}

CKestrovaChain* CKestrovaChain::Existing() { return Holder().get(); }

// Drops the holder's share only: a caller that still keeps a pointer from GetChain delays the
// destructor, while Existing() gives null at once.
void CKestrovaChain::Release() { Holder().reset(); }

CKestrovaChain::CKestrovaChain() {
  for (int i = 0; i < kKTRSlots; ++i) m_connect[static_cast<size_t>(i)].unit = static_cast<uint16_t>(i + 1);
  const win::Hmenu bar = MainMenuBar();
  if (bar != win::kNoMenu) {
    m_popup = win::CreatePopupMenu();
    win::AppendMenu(m_popup, win::MF_STRING, kCmdAdd, CStr::CStrFromId(kTextAdd).Text());
    win::AppendMenu(m_popup, win::MF_STRING, kCmdRemove, CStr::CStrFromId(kTextRemove).Text());
    win::InsertMenu(bar, 1, win::MF_BYPOSITION | win::MF_POPUP, win::PopupId(m_popup),
                    CStr::CStrFromId(kTextTitle).Text());
    RedrawMenuBar();
  }
  BindCommands();
  // The handler gets a unit number from 1, the chain works with slots from 0. It looks the chain
  // up at each call instead of capturing this, so it does nothing once the chain has been
  // released.
  SetKTRRemoveHandler([](int unitNumber) {
    if (CKestrovaChain* chain = CKestrovaChain::Existing()) chain->RemoveSlot(unitNumber - 1);
  });
  // Gaps between the unit sections are closed here, before StartKestrovaChain posts the start of
  // the units. Moving sections changes unit numbers, which is why RemoveUnit compacts without
  // moving.
  Compact(true);
  // The unit's product among the program families, its files listed with the program's own.
  if (CFileManager* files = CFileManager::GetFileManager()) {
    files->AddFamilyName(kFamilyType, CStr(u"Kestrova"));
    files->ReopenApplicationFile(kApplicationFileType);
    std::vector<SFAttrEntry> filter = files->GetListingFilter();
    filter.push_back({0, CStr(u"Kestrova"), 3});
    files->SetListingFilter(filter);
  }
}

CKestrovaChain::~CKestrovaChain() {
  // The handler and the bindings go first: the bound functions hold this and use m_popup, so none
  // may run while the members are torn down.
  SetKTRRemoveHandler(nullptr);
  UnbindCommands();
  m_addDialog.reset();
  m_removeDialog.reset();
  const win::Hmenu bar = MainMenuBar();
  if (m_popup != win::kNoMenu) {
    // The popup is found by its handle among the bar's items.
    bool deleted = false;
    for (int i = 0; bar != win::kNoMenu && i < win::GetMenuItemCount(bar) && !deleted; ++i)
      if (win::GetSubMenu(bar, i) == m_popup)
        deleted = win::DeleteMenu(bar, static_cast<unsigned>(i), win::MF_BYPOSITION);
    // DeleteMenu also destroys the submenu of the item it deletes. The popup is therefore
    // destroyed directly only when it was not deleted through the bar; doing both would destroy it
    // twice.
    if (!deleted) win::DestroyMenu(m_popup);
    RedrawMenuBar();
  }
}

void CKestrovaChain::BindCommands() {
  CHVMenu* menu = CInstConfigBase::GetCommandMenu();
  if (!menu) return;
  CEventServer& server = menu->GetEventServer();
  // The item states are worked out afresh at each menu-init event, so a change of the busy state
  // or the count needs no menu update of its own.
  server.AddBinding(this, kEventMenuInit, kTextAdd, kTextAdd, [this](zEvent*) {
    win::EnableMenuItem(m_popup, kCmdAdd, win::MF_BYCOMMAND | (CanAdd() ? win::MF_ENABLED : win::MF_GRAYED));
    win::EnableMenuItem(m_popup, kCmdRemove, win::MF_BYCOMMAND | (CanRemove() ? win::MF_ENABLED : win::MF_GRAYED));
    for (int n = 1; n <= kKTRSlots; ++n)
      win::EnableMenuItem(m_popup, kCmdConnect + static_cast<unsigned>(n),
                          win::MF_BYCOMMAND | (IsBusy() ? win::MF_GRAYED : win::MF_ENABLED));
    return 0;
  });
  server.AddBinding(this, kEventMenuCommand, kCmdAdd, kCmdAdd, [this](zEvent*) {
    // Asked again because the state may have changed since the item was last enabled.
    if (CanAdd()) OpenAddDialog();
    return 1;
  });
  server.AddBinding(this, kEventMenuCommand, kCmdRemove, kCmdRemove, [this](zEvent*) {
    if (CanRemove()) OpenRemoveDialog();
    return 1;
  });
  // Unit n has command 3010 + n, so 3012 connects unit 2.
  server.AddBinding(this, kEventMenuCommand, kCmdConnect + 1, kCmdConnect + kKTRSlots, [this](zEvent* e) {
    ConnectCommand(e->id - static_cast<int>(kCmdConnect));
    return 1;
  });
}

void CKestrovaChain::UnbindCommands() {
  if (CHVMenu* menu = CInstConfigBase::GetCommandMenu()) {
    menu->GetEventServer().RemoveBindings(this, kEventMenuInit);
    menu->GetEventServer().RemoveBindings(this, kEventMenuCommand);
  }
}

int CKestrovaChain::Compact(bool move) {
  m_count = CompactKTRSlots(KTRSettingsFile(), move);
  return m_count;
}

std::vector<int> CKestrovaChain::ListConfiguredSlots() const { return ::ListConfiguredSlots(KTRSettingsFile()); }

// Counts the units among the first slots that have an entry in the popup, either their own menu or
// a connect entry; a unit counts once even if both hold. The result serves as a menu position:
// with entries for units 1 and 3, a call with 3 gives 2, so unit 3 sits at position 1.
int CKestrovaChain::CountEntriesBefore(int slots) const {
  int count = 0;
  for (int i = 0; i < std::min(slots, kKTRSlots); ++i) {
    const CInstrumentSystemBase* system = CUnitRegistry::GetSystem(kDegasType, i);
    count += (system && system->HasUnitMenu()) || m_connect[static_cast<size_t>(i)].inserted != 0 ? 1 : 0;
  }
  return count;
}

void CKestrovaChain::DeleteUnitEntry(int unitNumber) {
  if (unitNumber < 1 || unitNumber > kKTRSlots) return;
  SConnectMenu& entry = m_connect[static_cast<size_t>(unitNumber - 1)];
  // Only an entry of this unit goes: counting alone would take a lower unit's entry when this one has none.
  if (entry.inserted == 0) return;
  // Counted before the flag is cleared, so the entry itself is included and lies at c - 1.
  // Clearing first would point at the entry before it.
  const int c = CountEntriesBefore(unitNumber);
  entry.inserted = 0;
  if (c == 0 || m_popup == win::kNoMenu) return;
  win::DeleteMenu(m_popup, static_cast<unsigned>(c - 1), win::MF_BYPOSITION);
  RedrawMenuBar();
}

void CKestrovaChain::InsertConnectEntry(int unitNumber) {
  if (unitNumber < 1 || unitNumber > kKTRSlots || m_popup == win::kNoMenu) return;
  SConnectMenu& entry = m_connect[static_cast<size_t>(unitNumber - 1)];
  if (entry.inserted != 0) return;
  const win::Hmenu loaded = win::LoadMenu(kMenuConnect + static_cast<uint32_t>(unitNumber));
  const win::Hmenu popup = loaded != win::kNoMenu ? win::GetSubMenu(loaded, 0) : win::kNoMenu;
  if (popup == win::kNoMenu) {
    if (loaded != win::kNoMenu) win::DestroyMenu(loaded);
    return;
  }
  // DestroyMenu takes submenus with it, so the popup is detached from the loaded menu first. From
  // then on it belongs to the menu it is inserted in.
  win::RemoveMenu(loaded, 0, win::MF_BYPOSITION);
  win::DestroyMenu(loaded);
  // This unit's connect entry is not counted yet, so the count gives the place behind the lower
  // units: with only unit 1 shown, unit 3 goes to position 1, ahead of Add and Remove.
  win::InsertMenu(m_popup, static_cast<unsigned>(CountEntriesBefore(unitNumber)), win::MF_BYPOSITION | win::MF_POPUP,
                  win::PopupId(popup), FormatId(kTextUnitMenu, unitNumber).Text());
  entry.inserted = 1;
  RedrawMenuBar();
}

bool CKestrovaChain::HasConnectEntry(int unitNumber) const {
  return unitNumber >= 1 && unitNumber <= kKTRSlots && m_connect[static_cast<size_t>(unitNumber - 1)].inserted != 0;
}

// Unit numbers run from 1 and the flags from 0. A number out of range is ignored here and reads as
// not starting in IsStarting.
void CKestrovaChain::SetStarting(int unitNumber, bool starting) {
  if (unitNumber >= 1 && unitNumber <= kKTRSlots) m_starting[static_cast<size_t>(unitNumber - 1)] = starting ? 1 : 0;
}

bool CKestrovaChain::IsStarting(int unitNumber) const {
  return unitNumber >= 1 && unitNumber <= kKTRSlots && m_starting[static_cast<size_t>(unitNumber - 1)] != 0;
}

// One starting unit is enough to make the whole chain busy, as is either dialog while it is open.
bool CKestrovaChain::IsBusy() const {
  return std::any_of(m_starting.begin(), m_starting.end(), [](uint8_t f) { return f != 0; }) || IsOpen(m_addDialog) ||
         IsOpen(m_removeDialog);
}

bool CKestrovaChain::CanAdd() const { return !IsBusy() && m_count < kKTRMaxUnits; }
bool CKestrovaChain::CanRemove() const { return !IsBusy() && m_count > 0; }

void CKestrovaChain::OpenAddDialog() { OpenDialog<CAddKTRDialog>(m_addDialog); }
void CKestrovaChain::OpenRemoveDialog() { OpenDialog<CRemoveKTRDialog>(m_removeDialog); }

bool CKestrovaChain::CollectSerials() {
  // The list is rebuilt each time the add dialog opens, and AddSerial checks against this snapshot
  // until the next opening.
  m_otherSerials.clear();
  const std::vector<CFileSpec> files = ListInstalledSettingsFiles();
  m_otherSerials = CollectOtherSerials(files, KTRSettingsFile());
  return true;
}

// A result can carry a message and still close the dialog; only keepOpen returns false. A unit
// number other than 0 means the settings have been written and the unit can be started.
bool CKestrovaChain::AddSerial(const CStr& serial) {
  const CFileSpec settings = KTRSettingsFile();
  const SKTRAddResult result = AddKTRUnit(serial, settings, m_otherSerials, ListInstalledSettingsFiles());
  if (result.message != 0) ShowMessageBox(result.text, nullptr, kSeverity);
  if (result.keepOpen) return false;
  if (result.unitNumber != 0) {
    // AddKTRUnit has already updated the stored count, so the member is read back from the
    // settings.
    m_count = ReadKTRCount(settings);
    ConnectKTRUnit(result.unitNumber);
    WriteProgramRegistryValue(settings);
  }
  return true;
}

std::vector<std::pair<int, CStr>> CKestrovaChain::RemovableRows() const {
  std::vector<std::pair<int, CStr>> rows;
  const CFileSpec settings = KTRSettingsFile();
  for (int slot = 0; slot < kKTRMaxUnits; ++slot) {
    const CStr serial = KTRSerialOf(settings, slot + 1);
    if (serial.IsEmpty()) continue;
    // A configured unit without a system, such as one whose start was given up, is listed too;
    // only a unit in use is left out.
    const CInstrumentSystemBase* system = CUnitRegistry::GetSystem(kDegasType, slot);
    if (system && system->GetConfiguration() && system->GetConfiguration()->IsBusy()) continue;
    rows.emplace_back(slot, FormatId(kTextRemoveRow, slot + 1, serial));
  }
  return rows;
}

void CKestrovaChain::RemoveSlot(int slot) {
  if (slot < 0 || slot >= kKTRSlots) return;
  CInstrumentSystemBase* system = CUnitRegistry::GetSystem(kDegasType, slot);
  if (system) {
    // A unit in use keeps running: removing it would end its operations unseen.
    if (system->GetConfiguration() && system->GetConfiguration()->IsBusy()) {
      ShowMessageBox(FormatId(kTextInUse, system->GetConfiguration()->GetSerialNumber()), nullptr, kSeverity);
      return;
    }
  } else {
    // Without a system the unit may still have a connect entry, and RemoveUnit does not take that
    // out of the popup.
    DeleteUnitEntry(slot + 1);
  }
  RemoveUnit(slot);
}

// Does not ask whether the unit is in use; RemoveSlot does that before it calls this.
void CKestrovaChain::RemoveUnit(int slot) {
  if (slot < 0 || slot >= kKTRSlots) return;
  if (CInstrumentSystemBase* system = CUnitRegistry::GetSystem(kDegasType, slot))
    CUnitRegistry::RemoveSystem(system, false);
  KTRSettingsFile().ClearSection(KTRSectionName(slot + 1));
  // Only the count is renewed. After slot 0 of three units is removed, units 2 and 3 keep their
  // numbers and the count is 2; the gap is closed when a chain is next built.
  Compact(false);
}

void CKestrovaChain::ConnectCommand(int unitNumber) {
  if (IsBusy() || !HasConnectEntry(unitNumber) || HasSystem(unitNumber - 1)) return;
  // The entry goes before the start, because InsertConnectEntry refuses a unit whose entry is
  // still marked and could not put it back after a failed start.
  DeleteUnitEntry(unitNumber);
  ConnectKTRUnit(unitNumber);
}
