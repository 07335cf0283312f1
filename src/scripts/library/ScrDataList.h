// The recorded-data list of a script: one entry per named record block, with the channels it records and
// the number of steps that share it. The position of an entry is its block number in the compiled script.
#pragma once

#include <cstdint>
#include <vector>

#include "foundation/text/Str.h"

struct SScrDataEntry {
  CStr name;
  std::vector<uint16_t> channels;
  uint32_t useCount = 1;
};

class CScrDataList {
 public:
  // Kind of the list, sent with the block selection (0 for the scripts of this program).
  explicit CScrDataList(uint16_t kind = 0) : m_kind(kind) {}

  SScrDataEntry* FindEntry(const CStr& name);
  const SScrDataEntry* FindEntry(const CStr& name) const;
  // Adds an entry with use count 1; answers it.
  SScrDataEntry& AddEntry(const CStr& name, std::vector<uint16_t> channels);
  // The entry's position, -1 when there is none of that name.
  int IndexOfEntry(const CStr& name) const;
  // Lowers the use count; an entry no step uses any more goes.
  void ReleaseEntry(const CStr& name);
  uint16_t GetKind() const { return m_kind; }
  size_t GetCount() const { return m_entries.size(); }
  const std::vector<SScrDataEntry>& GetEntries() const { return m_entries; }
  void Clear() { m_entries.clear(); }

 private:
  uint16_t m_kind;
  std::vector<SScrDataEntry> m_entries;
};
