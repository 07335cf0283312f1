// The process-wide table of the running units' instrument systems by start-up type (0 analyzers, 1 degas
// units), a slot per unit; the table deletes the systems it holds.
#pragma once

#include <cstdint>

class CInstrumentSystemBase;

class CUnitRegistry {
 public:
  static constexpr int kTypes = 2;
  static constexpr int kSlots = 4;
  static constexpr uint32_t kTextUnitClosed = 2533;

  // Enters the system in the slot of the start-up type (a system already there is shut down first) and
  // inserts its unit menu: analyzers after the units before them (one further while an MDI child is
  // maximized), degas units at their slot.
  static void AddSystemAtBase(int typeIndex, int slot, CInstrumentSystemBase* system);
  // The menu resource of unit 1 of the type; unit n uses base + n - 1 (0: no menus).
  static void SetMenuBase(int typeIndex, uint32_t base);
  static uint32_t GetMenuBase(int typeIndex);
  static CInstrumentSystemBase* GetSystem(int typeIndex, int slot);
  static int CountSystems();
  static int CountSystems(int typeIndex);
  // Takes the system out of its slot and off the menu bar at once and deletes it from a posted task (also
  // one that was never entered).
  static void RemoveSystem(CInstrumentSystemBase* system, bool closeMainWhenNone);
  // A closing event in each system's instrument log, then every system is deleted and the operation count
  // freed.
  static void ShutDownAllUnits();
};

inline void RemoveSystem(CInstrumentSystemBase* system, bool closeMainWhenNone) {
  CUnitRegistry::RemoveSystem(system, closeMainWhenNone);
}
