/*
 * Keeps the named record blocks of a script with a use count each. Every lookup goes through
 * IndexOfEntry, a linear search that answers the first match.
 */
#include "scripts/library/ScrDataList.h"

#include <algorithm>
#include <utility>

SScrDataEntry* CScrDataList::FindEntry(const CStr& name) {
  return const_cast<SScrDataEntry*>(std::as_const(*this).FindEntry(name));
}

const SScrDataEntry* CScrDataList::FindEntry(const CStr& name) const {
  const int index = IndexOfEntry(name);
  return index < 0 ? nullptr : &m_entries[static_cast<size_t>(index)];
}

// Names are not compared here, so a caller sharing a block looks it up first. The answered
// reference holds only until the list next changes.
SScrDataEntry& CScrDataList::AddEntry(const CStr& name, std::vector<uint16_t> channels) {
  m_entries.push_back(SScrDataEntry{name, std::move(channels), 1});
  return m_entries.back();
}

int CScrDataList::IndexOfEntry(const CStr& name) const {
  const auto it = std::find_if(m_entries.begin(), m_entries.end(),
                               [&name](const SScrDataEntry& e) { return e.name.IsEqual(name); });
  return it == m_entries.end() ? -1 : static_cast<int>(it - m_entries.begin());
}

void CScrDataList::ReleaseEntry(const CStr& name) {
  const int index = IndexOfEntry(name);
  if (index < 0) return;
  SScrDataEntry& entry = m_entries[static_cast<size_t>(index)];
  if (entry.useCount > 1) {
    --entry.useCount;
    return;
  }
  // Later entries move down one place, so block numbers taken before this are stale: after erasing
  // entry 1, entry 2 becomes 1.
  m_entries.erase(m_entries.begin() + index);
}
