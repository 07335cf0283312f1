#include "instrument/units/UnitRegistry.h"

#include <array>
#include <set>

#include "foundation/runtime/DateTime.h"
#include "foundation/text/Format.h"
#include "instrument/model/InstLog.h"
#include "instrument/units/InstrumentOperation.h"
#include "instrument/units/InstrumentSystemBase.h"

namespace {

using Table = std::array<std::array<CInstrumentSystemBase*, CUnitRegistry::kSlots>, CUnitRegistry::kTypes>;

Table& Systems() {
  static Table table{};
  return table;
}

bool Take(CInstrumentSystemBase* system) {
  for (auto& type : Systems())
    for (auto& slot : type)
      if (slot == system) {
        slot = nullptr;
        return true;
      }
  return false;
}

}  // namespace

void CUnitRegistry::AddSystemAtBase(int typeIndex, int slot, CInstrumentSystemBase* system) {
  if (typeIndex < 0 || typeIndex >= kTypes || slot < 0 || slot >= kSlots) return;
  CInstrumentSystemBase*& entry = Systems()[typeIndex][slot];
  if (entry != nullptr && entry != system) entry->ShutDownUnit(false, false);
  entry = system;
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

void CUnitRegistry::RemoveSystem(CInstrumentSystemBase* system, bool) {
  if (system == nullptr) return;
  static std::set<CInstrumentSystemBase*> pending;
  Take(system);
  if (!pending.insert(system).second) return;
  PostUnitTask([system] {
    pending.erase(system);
    delete system;
  });
}

void CUnitRegistry::ShutDownAllUnits() {
  for (auto& type : Systems()) {
    for (auto& slot : type) {
      CInstrumentSystemBase* system = slot;
      if (system == nullptr) continue;
      slot = nullptr;
      if (auto log = system->GetInstLog())
        log->LogSystemEvent(CDateTime(), FormatId(kTextUnitClosed, system->GetUnitName()), true);
      delete system;
    }
  }
  FreeInstrumentOperationCount();
}
