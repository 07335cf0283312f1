// The directory record of a subset file: the entry table and, in "02" files, the free list.
#pragma once

#include <set>
#include <vector>

#include "persistence/subsetfile/FreeList.h"
#include "persistence/subsetfile/SubsetFileFormat.h"

class CDirectoryData : public CDataContainer {
 public:
  explicit CDirectoryData(bool legacyLayout = false);

  void SetDefaults() override;
  uint8_t GetVersion() const override { return 2; }
  void SerializeMembers(CDataArchive& archive, uint8_t version) override;

  bool IsLegacyLayout() const { return m_legacyLayout; }
  void SetLegacyLayout(bool legacy) { m_legacyLayout = legacy; }

  uint16_t GetCount() const { return static_cast<uint16_t>(m_entries.size()); }
  const std::vector<NSubsetFile::SDirEntry>& GetEntries() const { return m_entries; }
  // The entry of a type, or null.
  const NSubsetFile::SDirEntry* Find(uint16_t type) const;
  // Sets the entry of a type, adding it when missing; false when the table is full.
  bool SetEntry(uint16_t type, uint32_t offset, uint32_t length);
  // Removes the entry; the last entry moves into its slot.
  bool Remove(uint16_t type);
  std::set<uint16_t> ListTypes() const;
  // The first dynamic number without an entry, or 0 when all are taken.
  uint16_t NextDynamicType() const;

  CFreeList& GetFreeList() { return m_freeList; }
  const CFreeList& GetFreeList() const { return m_freeList; }

 private:
  bool m_legacyLayout;
  std::vector<NSubsetFile::SDirEntry> m_entries;  // the entries in use, in slot order
  CFreeList m_freeList;
};
