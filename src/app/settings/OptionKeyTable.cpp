/*
 * Holds the flags in a fixed array that starts at zero and guards reading and setting with the
 * same range check.
 */
#include "app/settings/OptionKeyTable.h"

COptionKeyTable::COptionKeyTable() { Install(this); }

COptionKeyTable::~COptionKeyTable() { Uninstall(this); }

uint16_t COptionKeyTable::GetFlag(int flag) const { return flag >= 0 && flag < kFlagCount ? m_flags[flag] : 0; }

void COptionKeyTable::SetFlag(int flag, uint16_t value) {
  if (flag < 0 || flag >= kFlagCount) return;
  // Stored before the announcement, so a listener that reads the flag back gets the new value.
  m_flags[flag] = value;
  COptionKeyListener::NotifyAll(flag, value);
}
