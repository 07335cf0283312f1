// The process-wide table of the 17 feature flags (6 service mode, 7 secured mode) as other subsystems
// see it. The option key table of the shell (app/settings/OptionKeyTable.h) implements it and installs itself at
// start-up; before that every flag reads 0 and setting one does nothing. Objects that follow the flags
// derive from COptionKeyListener; the table calls every listener on each set and clear of a flag.
#pragma once

#include <cstdint>

#include "foundation/runtime/ServiceSlot.h"

class COptionKeyNotify : public TServiceSlot<COptionKeyNotify> {
 public:
  enum : int {
    kFlagCount = 17,
    kStandardReports = 0,   // the report types of flag 0
    kMicroporeReports = 1,  // the micropore report types and their summary fields
    kReservedProduct = 2,   // set off by the product; nothing reads it
    kPressureGridMode = 3,  // a mode of the report pressure-table grid
    kServiceMode = 6,
    kSecuredMode = 7,
    kUnitAddressCheck = 11,   // the check of a unit's network address against its settings
    kPrepUnitsAttached = 11,  // the analyzers' preparation units (the same flag)
    kSpcReports = 13,
    kShowCupProperties = 14,
    kShowAsphaltOption = 15,
  };

  COptionKeyNotify(const COptionKeyNotify&) = delete;
  COptionKeyNotify& operator=(const COptionKeyNotify&) = delete;
  virtual ~COptionKeyNotify() = default;

  // The flag's value, 0 when off or out of range.
  virtual uint16_t GetFlag(int flag) const = 0;
  // Stores the flag and announces it to every listener (COptionKeyListener::NotifyAll); out-of-range
  // flags are ignored.
  virtual void SetFlag(int flag, uint16_t value) = 0;

  // The installed table's flag; 0 without a table.
  static uint16_t GetOptionKey(int flag) {
    const COptionKeyNotify* table = Get();
    return table ? table->GetFlag(flag) : 0;
  }
  static void SetOptionKey(int flag, uint16_t value = 1) {
    if (COptionKeyNotify* table = Get()) table->SetFlag(flag, value);
  }
  static void ClearOptionKey(int flag) { SetOptionKey(flag, 0); }

 protected:
  COptionKeyNotify() = default;
};

inline bool IsSecuredMode() { return COptionKeyNotify::GetOptionKey(COptionKeyNotify::kSecuredMode) != 0; }

// A follower of the feature flags. Listeners form a process-wide list, the most recently constructed first;
// a listener leaves it on destruction. A listener may destroy itself from its notification, but must not
// construct or destroy other listeners there.
class COptionKeyListener {
 public:
  COptionKeyListener(const COptionKeyListener&) = delete;
  COptionKeyListener& operator=(const COptionKeyListener&) = delete;
  virtual ~COptionKeyListener() {
    for (COptionKeyListener** link = &Head(); *link; link = &(*link)->m_next) {
      if (*link == this) {
        *link = m_next;
        break;
      }
    }
  }

  // Called with the flag and its new value on every set and clear, also when the value stays.
  virtual void OnOptionKeyChanged(int flag, uint16_t value) = 0;

  // Calls every listener from the head of the list.
  static void NotifyAll(int flag, uint16_t value) {
    for (COptionKeyListener* listener = Head(); listener;) {
      COptionKeyListener* next = listener->m_next;
      listener->OnOptionKeyChanged(flag, value);
      listener = next;
    }
  }

 protected:
  COptionKeyListener() : m_next(Head()) { Head() = this; }

 private:
  static COptionKeyListener*& Head() {
    static COptionKeyListener* head = nullptr;
    return head;
  }

  COptionKeyListener* m_next;
};
