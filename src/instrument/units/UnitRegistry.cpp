/*
 * Keeps the process-wide table of running instrument systems and controls how they enter, leave
 * and are destroyed. Entering fills a slot and inserts the unit menu, so the menu base of the type
 * must be set before. Removal empties the slot at once but leaves the delete to a posted task,
 * which waits further while the link owner of the system still has a question open.
 * ShutDownAllUnits instead deletes straight from the table. The table, the menu bases and the
 * pending set are static and have no locking here.
 */
#include "instrument/units/UnitRegistry.h"

#include <array>
#include <set>
#include <utility>
#include <vector>

#include "foundation/runtime/DateTime.h"
#include "foundation/runtime/TickTimer.h"
#include "foundation/text/Format.h"
#include "instrument/model/InstLog.h"
#include "instrument/units/InstrumentOperation.h"
#include "instrument/units/InstrumentSystemBase.h"
#include "platform/win/mdi/MdiClient.h"
#include "platform/win/WindowSystem.h"

namespace win = platform::win;

namespace {

using Table = std::array<std::array<CInstrumentSystemBase*, CUnitRegistry::kSlots>, CUnitRegistry::kTypes>;

Table& Systems() {
  static Table table{};
  return table;
}

std::array<uint32_t, CUnitRegistry::kTypes>& MenuBases() {
  static std::array<uint32_t, CUnitRegistry::kTypes> bases{};
  return bases;
}

// Where the unit menu of the slot stands on the menu bar.
int MenuPosition(int typeIndex, int slot) {
  if (typeIndex != 0) return slot;
  // Each occupied lower slot moves the menu one place on: with slots 0 and 1 filled, slot 2 stands
  // at 1 + 2 = 3.
  int position = 1;
  for (int i = 0; i < slot; ++i) position += Systems()[0][static_cast<size_t>(i)] != nullptr ? 1 : 0;
  win::WindowSystem& s = win::System();
  if (const win::Hwnd client = win::mdi::ClientOf(s.GetMainWindow()); client != win::kNoWindow) {
    // A maximized MDI child puts its own system menu first on the menu bar, which shifts the unit
    // menus by one.
    const win::Hwnd active = win::mdi::GetActive(client);
    if (active != win::kNoWindow && s.IsZoomed(active)) ++position;
  }
  return position;
}

bool Take(CInstrumentSystemBase* system) {
  for (int type = 0; type < CUnitRegistry::kTypes; ++type)
    for (int slot = 0; slot < CUnitRegistry::kSlots; ++slot) {
      CInstrumentSystemBase*& entry = Systems()[static_cast<size_t>(type)][static_cast<size_t>(slot)];
      if (entry == system) {
        const int position = MenuPosition(type, slot);
        system->RemoveUnitMenu(position);
        entry = nullptr;
        return true;
      }
    }
  // The system holds no slot, so there is no position to work out and -1 is passed instead.
  system->RemoveUnitMenu(-1);
  return false;
}

}  // namespace

void CUnitRegistry::AddSystemAtBase(int typeIndex, int slot, CInstrumentSystemBase* system) {
  if (typeIndex < 0 || typeIndex >= kTypes || slot < 0 || slot >= kSlots) return;
  // The reference stays bound to the slot through the shutdown of the old system, so the new one
  // is entered whatever that shutdown did to the slot. A null system just empties the slot.
  CInstrumentSystemBase*& entry = Systems()[typeIndex][slot];
  if (entry != nullptr && entry != system) entry->ShutDownUnit(false, false);
  entry = system;
  if (system && MenuBases()[static_cast<size_t>(typeIndex)] != 0)
    system->InsertUnitMenu(static_cast<uint16_t>(slot + 1), MenuPosition(typeIndex, slot),
                           MenuBases()[static_cast<size_t>(typeIndex)] + static_cast<uint32_t>(slot));
}

void CUnitRegistry::SetMenuBase(int typeIndex, uint32_t base) {
  if (typeIndex >= 0 && typeIndex < kTypes) MenuBases()[static_cast<size_t>(typeIndex)] = base;
}

uint32_t CUnitRegistry::GetMenuBase(int typeIndex) {
  return typeIndex >= 0 && typeIndex < kTypes ? MenuBases()[static_cast<size_t>(typeIndex)] : 0;
}

CInstrumentSystemBase* CUnitRegistry::GetSystem(int typeIndex, int slot) {
  if (typeIndex < 0 || typeIndex >= kTypes || slot < 0 || slot >= kSlots) return nullptr;
  return Systems()[typeIndex][slot];
}

int CUnitRegistry::CountSystems() {
  int count = 0;
  for (const auto& type : Systems())
    for (const auto* slot : type) count += slot != nullptr ? 1 : 0;
  return count;
}

int CUnitRegistry::CountSystems(int typeIndex) {
  int count = 0;
  if (typeIndex >= 0 && typeIndex < kTypes)
    for (const auto* slot : Systems()[typeIndex]) count += slot != nullptr ? 1 : 0;
  return count;
}

namespace {

constexpr int32_t kRetryUnaskedMs = 100;

std::set<CInstrumentSystemBase*>& PendingRemovals() {
  static std::set<CInstrumentSystemBase*> pending;
  return pending;
}

void DeleteWhenUnasked(CInstrumentSystemBase* system);

// The systems that wait for their questions to unwind. They are looked at again a tick later: a task due at
// once would run again in the same pass of the timers, inside the question's own modal loop, for ever.
void RetryWhenUnasked(CInstrumentSystemBase* system) {
  static std::vector<CInstrumentSystemBase*> waiting;
  static CTickTimer timer;
  waiting.push_back(system);
  // The list is emptied before the loop, since DeleteWhenUnasked can put a system back into it
  // while the loop runs; growing the vector being walked would invalidate its iterators.
  timer.SetCallback([] {
    for (CInstrumentSystemBase* s : std::exchange(waiting, {})) DeleteWhenUnasked(s);
  });
  if (!timer.IsActive()) timer.Start(kRetryUnaskedMs);
}

// A question of the unit still open is ended first: the system goes once its modal loop has unwound.
void DeleteWhenUnasked(CInstrumentSystemBase* system) {
  CInstrumentComBase* owner = system->GetLinkOwner();
  if (owner != nullptr && owner->IsAsking()) {
    owner->EndQuestions();
    RetryWhenUnasked(system);
    return;
  }
  // Erased before the delete: a later system could be allocated at the same address, and a stale
  // entry would make RemoveSystem take it for one already pending.
  PendingRemovals().erase(system);
  delete system;
}

}  // namespace

void CUnitRegistry::RemoveSystem(CInstrumentSystemBase* system, bool) {
  if (system == nullptr) return;
  Take(system);
  if (CInstrumentComBase* owner = system->GetLinkOwner()) {
    owner->SetLeaving();
    owner->EndQuestions();
  }
  // A repeated removal of a system still pending stops here, so one delete task is posted for it
  // and not two.
  if (!PendingRemovals().insert(system).second) return;
  // The delete is posted so that callers further up the stack, which may be running in the system
  // itself, can return first.
  PostUnitTask([system] { DeleteWhenUnasked(system); });
}

// Systems already given to RemoveSystem have left the table, so this loop does not delete them a
// second time; their posted task still does.
void CUnitRegistry::ShutDownAllUnits() {
  for (auto& type : Systems()) {
    for (auto& slot : type) {
      CInstrumentSystemBase* system = slot;
      if (system == nullptr) continue;
      // The slot is emptied first, so a lookup made during the destruction finds no half-destroyed
      // system. The log entry needs the unit name and so comes before the delete.
      slot = nullptr;
      system->RemoveUnitMenu(-1);
      if (auto log = system->GetInstLog())
        log->LogSystemEvent(CDateTime(), FormatId(kTextUnitClosed, system->GetUnitName()), true);
      delete system;
    }
  }
  FreeInstrumentOperationCount();
}
