// CKestrovaChain: the process's keeper of the degas units on the user-interface side: the "Kestrova" popup of
// the main menu with Add and Remove, each unit's entry there (its own menu while connected, a connect entry
// when its start-up failed), the add and remove dialogs, the compaction of the unit sections, the start-up
// flags of the units whose start-up runs, and the start of all configured units after the program's start.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "degas/unit/KestrovaSlots.h"
#include "foundation/text/Str.h"
#include "platform/win/WindowTypes.h"

class CModelessOwner;

class CKestrovaChain {
 public:
  static constexpr uint32_t kTextTitle = 8410;
  static constexpr uint32_t kTextAdd = 8411;
  static constexpr uint32_t kTextRemove = 8412;
  static constexpr uint32_t kTextUnitMenu = 8620;
  static constexpr uint32_t kTextRemoveRow = 8539;
  static constexpr uint32_t kTextInUse = 8417;
  static constexpr uint32_t kCmdAdd = 3005;
  static constexpr uint32_t kCmdRemove = 3006;
  static constexpr uint32_t kCmdConnect = 3010;   // + unit number
  static constexpr uint32_t kMenuConnect = 3006;  // + unit number
  static constexpr uint32_t kMenuUnit = 3001;     // + slot index
  static constexpr uint32_t kAddTemplate = 5078;
  static constexpr uint32_t kRemoveTemplate = 5079;
  static constexpr int kSerialField = 100;
  static constexpr int kListField = 100;

  // The chain, built on first call; Release ends it (the program's end).
  static std::shared_ptr<CKestrovaChain> GetChain();
  static CKestrovaChain* Existing();
  static void Release();

  CKestrovaChain();
  ~CKestrovaChain();
  CKestrovaChain(const CKestrovaChain&) = delete;
  CKestrovaChain& operator=(const CKestrovaChain&) = delete;

  int Compact(bool move);
  int GetCount() const { return m_count; }
  std::vector<int> ListConfiguredSlots() const;
  // Removes the unit of the slot index (0-based) completely: its system, its section, the count.
  void RemoveUnit(int slot);
  // Deletes unit n's entry (its own menu or its connect entry).
  void DeleteUnitEntry(int unitNumber);
  int CountEntriesBefore(int slots) const;
  bool IsBusy() const;
  void SetStarting(int unitNumber, bool starting);
  bool IsStarting(int unitNumber) const;
  // The connect entry of a unit whose start-up was given up.
  void InsertConnectEntry(int unitNumber);
  bool HasConnectEntry(int unitNumber) const;
  platform::win::Hmenu GetPopup() const { return m_popup; }

  // Add and Remove (grayed while busy, at four units, with none).
  bool CanAdd() const;
  bool CanRemove() const;
  void OpenAddDialog();
  void OpenRemoveDialog();
  // The add dialog's OK with the serial text: false keeps the dialog open.
  bool AddSerial(const CStr& serial);
  // The remove dialog's rows: slot index and row text of each configured unit that is not in use.
  std::vector<std::pair<int, CStr>> RemovableRows() const;
  void RemoveSlot(int slot);
  // The connect entry's command: the unit starts alone.
  void ConnectCommand(int unitNumber);
  // The serial numbers of the maker's other applications, collected when the add dialog opens; false when
  // the applications cannot be listed.
  bool CollectSerials();

 private:
  struct SConnectMenu {
    uint16_t unit = 0;
    uint8_t inserted = 0;
  };
  void BindCommands();
  void UnbindCommands();

  platform::win::Hmenu m_popup = platform::win::kNoMenu;
  std::shared_ptr<CModelessOwner> m_addDialog;
  std::shared_ptr<CModelessOwner> m_removeDialog;
  int m_count = 0;
  std::array<uint8_t, kKTRSlots> m_starting{};
  std::array<SConnectMenu, kKTRSlots> m_connect{};
  std::vector<SOtherSerial> m_otherSerials;
};

// The settings file of the program (empty without defaults).
CFileSpec KTRSettingsFile();
// The start-up of the degas units after the program's start: the chain, then the start of the configured
// units posted to the main window.
void StartKestrovaChain();
